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

std::string firstLineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// What the adapter behind a tty calls itself: the manufacturer and product of the USB device,
// a few folders above the tty's own device. Built-in ports have none.
std::string descriptionOf(const fs::path& ttyEntry) {
    std::error_code error;
    fs::path folder = fs::canonical(ttyEntry / "device", error);
    if (error)
        return {};
    for (int up = 0; up < 4 && folder.has_relative_path(); ++up, folder = folder.parent_path()) {
        const std::string product = firstLineOf(folder / "product");
        if (product.empty())
            continue;
        const std::string maker = firstLineOf(folder / "manufacturer");
        return maker.empty() || product.starts_with(maker) ? product : maker + " " + product;
    }
    return {};
}

bool isRealPort(const fs::path& entry) {
    std::error_code error;
    if (!fs::exists(entry / "device", error))
        return false;
    return driverOf(entry) != "serial8250" || uartPresent(entry, entry.filename().string());
}

bool lessChoice(const PortChoice& a, const PortChoice& b) {
    return PortNameLess(a.name, b.name);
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
    for (const PortChoice& choice : ListPortChoices({sysClassTty, {}}))
        names.push_back(choice.name);
    return names;
}

std::vector<PortChoice> ListPortChoices(const PortFolders& folders) {
    std::vector<PortChoice> ttys;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folders.ttyClass, error))
        if (isRealPort(entry.path()))
            ttys.push_back(
                {portNameOf(entry.path().filename().string()), descriptionOf(entry.path())});
    std::sort(ttys.begin(), ttys.end(), lessChoice);

    // Each stable name links to its tty; one whose tty is gone is left out.
    std::vector<PortChoice> stable;
    if (!folders.byId.empty()) {
        for (const auto& link : fs::directory_iterator(folders.byId, error)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(link.path(), linkError);
            const fs::path ttyEntry = fs::path(folders.ttyClass) / target.filename();
            if (linkError || target.filename().empty() || !isRealPort(ttyEntry))
                continue;
            stable.push_back({link.path().string(), descriptionOf(ttyEntry)});
        }
    }
    std::sort(stable.begin(), stable.end(), lessChoice);
    stable.insert(stable.end(), ttys.begin(), ttys.end());
    return stable;
}

} // namespace serial
