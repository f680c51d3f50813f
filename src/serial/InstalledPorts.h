#pragma once

#include <string>
#include <vector>

namespace serial {

// The names of the serial ports with a real device, as OpenPort accepts them, sorted as text
// without regard to letter case (COM10 comes between COM1 and COM2). sysClassTty is the folder
// of the tty class (a parameter so that tests can lay out a tree of their own).
std::vector<std::string> ListInstalledPorts(const std::string& sysClassTty = "/sys/class/tty");

// A port the setup dialog offers: the name OpenPort takes and, where the system knows it, what
// the adapter calls itself.
struct PortChoice {
    std::string name;
    std::string description;
    bool operator==(const PortChoice&) const = default;
};

// Where the port choices are looked for (tests lay out trees of their own).
struct PortFolders {
    std::string ttyClass = "/sys/class/tty";
    // The stable names the system gives serial adapters, which survive replugging.
    std::string byId = "/dev/serial/by-id";
};

// The installed ports and, in front of them, the stable names of the adapters (full paths),
// each sorted as ListInstalledPorts sorts, with the adapter's description where the system
// has one.
std::vector<PortChoice> ListPortChoices(const PortFolders& folders = {});

// Sorts port names in the order of the list above.
void SortPortNames(std::vector<std::string>& names);
bool PortNameLess(const std::string& a, const std::string& b);

} // namespace serial
