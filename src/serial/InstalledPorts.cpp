#include "serial/InstalledPorts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace serial {

namespace fs = std::filesystem;

namespace {

std::string driverOf(const fs::path& entry) {
    std::error_code error;
    const fs::path driver = fs::read_symlink(entry / "device" / "driver", error);
    return error ? std::string{} : driver.filename().string();
}

// The legacy 8250 driver lists every port it could have; only those whose UART it found are
// real. The tty class tells the port type; the device itself is asked when that is missing.
bool uartPresent(const fs::path& entry, const std::string& name) {
    std::ifstream typeFile(entry / "type");
    int type = -1;
    if (typeFile >> type)
        return type != PORT_UNKNOWN;
    const int fd = ::open(("/dev/" + name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return present;
}

// ttyS<n> is shown by the name the operators know it by, which OpenPort turns back into it.
std::string portNameOf(const std::string& ttyName) {
    const std::string legacy = "ttyS";
    if (ttyName.size() > legacy.size() && ttyName.compare(0, legacy.size(), legacy) == 0) {
        const std::string digits = ttyName.substr(legacy.size());
        if (digits.size() < 9 && digits.find_first_not_of("0123456789") == std::string::npos)
            return "COM" + std::to_string(std::stoi(digits) + 1);
    }
    return ttyName;
}

} // namespace

std::vector<std::string> ListInstalledPorts(const std::string& sysClassTty) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sysClassTty, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code linkError;
        if (!fs::exists(entry.path() / "device", linkError))
            continue;
        if (driverOf(entry.path()) == "serial8250" && !uartPresent(entry.path(), name))
            continue;
        names.push_back(portNameOf(name));
    }
    SortPortNames(names);
    return names;
}

} // namespace serial
