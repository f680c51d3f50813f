#include "serial/InstalledPorts.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

// A tty class folder of our own: each entry a folder, with a device link (and its driver)
// when the tty has a real device.
class TtyTree {
public:
    TtyTree() {
        fs::create_directories(root() + "drivers/serial8250");
        fs::create_directories(root() + "drivers/ftdi_sio");
    }
    std::string root() const { return dir_.path(); }
    std::string classFolder() const { return root() + "class"; }

    void add(const std::string& name, const char* driver, const char* uartType = nullptr) {
        const fs::path entry = fs::path(classFolder()) / name;
        fs::create_directories(entry);
        if (driver) {
            const fs::path device = fs::path(root()) / "devices" / name;
            fs::create_directories(device);
            fs::create_directory_symlink(fs::path(root()) / "drivers" / driver, device / "driver");
            fs::create_directory_symlink(device, entry / "device");
        }
        if (uartType)
            writeFile((entry / "type").string(), uartType);
    }

private:
    TempDir dir_;
};

TEST(InstalledPorts, OnlyRealDevicesSortedAsText) {
    TtyTree tree;
    tree.add("tty0", nullptr); // a virtual console: no device
    tree.add("console", nullptr);
    tree.add("ttyS0", "serial8250", "4\n");
    tree.add("ttyS1", "serial8250", "0\n"); // listed by the driver, no UART behind it
    tree.add("ttyS9", "serial8250", "4\n");
    tree.add("ttyS2", "serial8250", "4\n");
    tree.add("ttyUSB0", "ftdi_sio");
    tree.add("ttyACM0", "ftdi_sio");
    EXPECT_EQ(serial::ListInstalledPorts(tree.classFolder()),
              (std::vector<std::string>{"COM1", "COM10", "COM3", "ttyACM0", "ttyUSB0"}));
}

TEST(InstalledPorts, MissingFolderGivesAnEmptyList) {
    EXPECT_TRUE(serial::ListInstalledPorts("/nonexistent/class/tty").empty());
}

TEST(InstalledPorts, SortIgnoresCase) {
    std::vector<std::string> names{"COM2", "com10", "COM1", "ttyUSB0", "Com3"};
    serial::SortPortNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "com10", "COM2", "Com3", "ttyUSB0"}));
}

} // namespace
