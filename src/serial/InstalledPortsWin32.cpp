// The installed ports on Windows: the values of the registry key the serial drivers fill.

#include "serial/InstalledPorts.h"

#include <algorithm>
#include <windows.h>

namespace serial {

// The folder argument has no meaning here: the registry is the only source.
std::vector<std::string> ListInstalledPorts(const std::string&) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char valueName[256];
        DWORD nameLength = sizeof valueName;
        BYTE data[256];
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        // Stops at the end and at any value too long for the buffers, keeping what came before.
        if (::RegEnumValueA(key, index, valueName, &nameLength, nullptr, &type, data,
                            &dataLength) != ERROR_SUCCESS)
            break;
        if (type != REG_SZ)
            continue;
        std::string name(reinterpret_cast<const char*>(data), dataLength);
        name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
        if (!name.empty())
            names.push_back(name);
    }
    ::RegCloseKey(key);
    SortPortNames(names);
    return names;
}

// The registry knows no descriptions and no other names.
std::vector<PortChoice> ListPortChoices(const PortFolders&) {
    std::vector<PortChoice> choices;
    for (std::string& name : ListInstalledPorts())
        choices.push_back({std::move(name), {}});
    return choices;
}

} // namespace serial
