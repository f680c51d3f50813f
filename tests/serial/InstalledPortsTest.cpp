#include "serial/InstalledPorts.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace serial {
// Readable failures.
void PrintTo(const PortChoice& choice, std::ostream* out) {
    *out << '{' << choice.name << ", " << choice.description << '}';
}
} // namespace serial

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
        fs::create_directories(root() + "drivers/cdc_acm");
    }
    std::string root() const { return dir_.path(); }
    std::string classFolder() const { return root() + "class"; }
    std::string byIdFolder() const { return root() + "by-id"; }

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

    // A USB adapter: the tty's device sits two folders below the USB device, which names
    // its maker and product (either may be missing).
    void addUsb(const std::string& name, const char* driver, const std::string& manufacturer,
                const std::string& product) {
        const fs::path usbDevice = fs::path(root()) / "devices" / ("usb-" + name) / "1-1";
        const fs::path device = usbDevice / "1-1:1.0" / name;
        fs::create_directories(device);
        if (!manufacturer.empty())
            writeFile((usbDevice / "manufacturer").string(), manufacturer + "\n");
        if (!product.empty())
            writeFile((usbDevice / "product").string(), product + "\n");
        fs::create_directory_symlink(fs::path(root()) / "drivers" / driver, device / "driver");
        const fs::path entry = fs::path(classFolder()) / name;
        fs::create_directories(entry);
        fs::create_directory_symlink(device, entry / "device");
    }

    // A stable name, linked as the system links it (relative, to the device node).
    void link(const std::string& stableName, const std::string& ttyName) {
        fs::create_directories(byIdFolder());
        fs::create_symlink("../../" + ttyName, fs::path(byIdFolder()) / stableName);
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

TEST(InstalledPorts, StableNamesComeFirstAndEveryAdapterWithItsDescription) {
    TtyTree tree;
    tree.add("ttyS0", "serial8250", "4\n");
    tree.addUsb("ttyUSB0", "ftdi_sio", "FTDI", "FT232R USB UART");
    tree.addUsb("ttyUSB1", "ftdi_sio", "Prolific", "Prolific USB-Serial Controller");
    tree.addUsb("ttyACM0", "cdc_acm", "", "Weighing terminal");
    tree.add("ttyUSB2", "ftdi_sio"); // the system knows no description
    tree.link("usb-FTDI_FT232R_USB_UART_A600-if00-port0", "ttyUSB0");
    tree.link("usb-Acme_Scale-if00", "ttyACM0");
    tree.link("usb-Unplugged-if00-port0", "ttyUSB7"); // its tty is gone
    const std::string byId = tree.byIdFolder() + "/";
    const std::vector<serial::PortChoice> expected = {
        {byId + "usb-Acme_Scale-if00", "Weighing terminal"},
        {byId + "usb-FTDI_FT232R_USB_UART_A600-if00-port0", "FTDI FT232R USB UART"},
        {"COM1", ""},
        {"ttyACM0", "Weighing terminal"},
        {"ttyUSB0", "FTDI FT232R USB UART"},
        {"ttyUSB1", "Prolific USB-Serial Controller"},
        {"ttyUSB2", ""},
    };
    EXPECT_EQ(serial::ListPortChoices({tree.classFolder(), tree.byIdFolder()}), expected);
    // Without stable names (no adapter plugged in since boot) the ttys alone.
    EXPECT_EQ(serial::ListPortChoices({tree.classFolder(), tree.root() + "no-by-id"}),
              std::vector<serial::PortChoice>(expected.begin() + 2, expected.end()));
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
