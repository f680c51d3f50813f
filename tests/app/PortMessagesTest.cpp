/*
 * Checks the operator messages that app::PortFailure and app::devicesLostMessage build from serial
 * errors. Each PortFailure case pairs a named TComPort with an EComPort carrying a DeviceFault
 * kind and a system number. The expected text begins with Hungarian lines naming the port's device
 * path and ends with the serial layer's own text. The permission case runs only off Windows,
 * because its text names the owning group that the test reads back with stat. The lost-devices
 * test joins several failures into one message: one line per device, one shared closing line, then
 * each layer text.
 */
#include "app/PortMessages.h"

#include "TempDir.h"
#include "TestLoop.h"
#include "serial/PortBackend.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using serial::DeviceFault;
using serial::EComPort;

// One expected message: the port that failed, the serial error, and the text that should come
// before the layer's own text.
struct FailureCase {
    const char* name;
    serial::TComPort* port;
    EComPort error;
    std::string firstLines;
};

// The operator's line for each kind of failure the station meets, by the kind the serial layer
// gives its error (the same on every platform; the backend decides it from the system's
// number); the device path names where it happened and the layer's text stays last.
TEST(PortMessagesTest, EachFailureSaysWhatItMeansForItsPort) {
    // Two ports with different names. The name decides which device the message talks about.
    testing_support::TestLoop loop;
    serial::TComPort terminal("Terminal", loop);
    serial::TComPort display("Display", loop);
    std::vector<FailureCase> cases;
#ifdef _WIN32
    // Both ports share one port name, so the cases differ only in the port's name and the error.
    terminal.SetPort("COM7");
    display.SetPort("COM7");
    const std::string device = serial::devicePathOf("COM7");
#else
    // An ordinary file in a temporary folder gives a path whose owning group can be read.
    testing_support::TempDir dir;
    const std::string device = dir.file("ttyUSB0");
    testing_support::writeFile(device, "");
    // The device's group, as the operator is told to join it: "dialout" where the test may
    // give the device to it, else whatever group it has.
    if (const group* dialout = ::getgrnam("dialout"))
        (void)::chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid);
    // Reads back the group the file really has, since the chown above may not have succeeded.
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    const group* owner = ::getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string groupName = owner->gr_name;
    terminal.SetPort(device);
    display.SetPort(device);
    // Only this case names a group, so it is built here, where the group name is known.
    cases.push_back({"permission", &terminal,
                     EComPort(serial::CE_OpenFailed, {DeviceFault::NoPermission, 13}),
                     "Nincs jogosultság az UF-300 portjának megnyitásához: " + device +
                         ".\nA felhasználónak tagja kell lennie az eszközt birtokló „" + groupName +
                         "” csoportnak (például: sudo usermod -aG " + groupName +
                         " <felhasználónév>), utána ki kell jelentkeznie, majd újra be."});
#endif
    // The message text turns on the DeviceFault kind and the error code, not on the system number.
    // CE_StoreFailed carries no fault and puts the path in parentheses.
    const FailureCase common[] = {
        {"held by another program", &terminal,
         EComPort(serial::CE_OpenFailed, {DeviceFault::Busy, 16}),
         "Az UF-300 portját egy másik program használja: " + device +
             ".\nZárja be azt a programot (vagy ha a Kijelző és az UF-300 ugyanarra a portra van "
             "állítva, javítsa a „Kommunikációs beállítások” menüben), majd indítsa újra a "
             "kommunikációt a „Kommunikáció indítása” gombbal."},
        {"gone on writing", &display, EComPort(serial::CE_WriteFailed, {DeviceFault::Gone, 5}),
         "A Kijelző eszköz kapcsolata megszakadt: " + device +
             ".\nEllenőrizze a kábelt és az USB-soros átalakítót, majd indítsa újra a "
             "kommunikációt a „Kommunikáció indítása” gombbal."},
        {"no device on opening", &terminal,
         EComPort(serial::CE_OpenFailed, {DeviceFault::NoSuchDevice, 2}),
         "Az UF-300 eszköz nem található: " + device +
             ".\nEllenőrizze, hogy az eszköz, illetve az USB-soros átalakító csatlakoztatva van-e, "
             "és hogy a „Kommunikációs beállítások” menü „Terminál” pontjában a megfelelő port "
             "van-e kiválasztva."},
        {"settings not saved", &terminal, EComPort(serial::CE_StoreFailed),
         "Az UF-300 port (" + device +
             ") beállításait nem sikerült menteni.\nEllenőrizze, hogy a program mappájában a "
             "di300.ini fájl írható és olvasható-e."},
        {"settings the device refuses", &display,
         EComPort(serial::CE_SetStateFailed, {DeviceFault::BadSettings, 22}),
         "A Kijelző portja nem fogadja el a beállításait: " + device +
             ".\nÁllítson be olyan sebességet, adatbitet, paritást és stopbitet, amilyet az "
             "eszköz és a port ismer, a „Kommunikációs beállítások” menü „Kijelző” pontjában, "
             "majd indítsa újra a kommunikációt a „Kommunikáció indítása” gombbal."},
        {"anything else", &display, EComPort(serial::CE_SetStateFailed, {DeviceFault::Other, 5}),
         "Hiba a Kijelző portján: " + device +
             ".\nEllenőrizze a port beállításait a „Kommunikációs beállítások” menü „Kijelző” "
             "pontjában, majd indítsa újra a kommunikációt a „Kommunikáció indítása” gombbal."},
    };
    cases.insert(cases.end(), std::begin(common), std::end(common));
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        const app::PortFailure shown(*failure.port, failure.error);
        // The message is the case's lines, a line break, then the layer's what() text unchanged.
        EXPECT_EQ(std::string(shown.what()), failure.firstLines + "\n" + failure.error.what());
        // The error code and system number are carried over from the wrapped EComPort as they
        // were.
        EXPECT_EQ(shown.ErrorCode(), failure.error.ErrorCode());
        EXPECT_EQ(shown.SystemError(), failure.error.SystemError());
    }
}

// A device that went away is told as a lost connection; one that failed in another way (a wait
// on it that failed) as a failure of its port. Either way the communication has stopped.
TEST(PortMessagesTest, LostDevicesAreToldByWhatWentWrong) {
    testing_support::TestLoop loop;
    serial::TComPort terminal("Terminal", loop);
    serial::TComPort display("Display", loop);
    terminal.SetPort("/dev/ttyUSB0");
    display.SetPort("/dev/ttyUSB1");
    // Same read error, different fault kinds: Gone is told as a lost connection, Other as a
    // failure of its port.
    const EComPort gone(serial::CE_ReadFailed, {DeviceFault::Gone, 5});
    const EComPort failed(serial::CE_ReadFailed, {DeviceFault::Other, 12});
    // Each device gets its own line, in the order given, followed by one shared closing line. The
    // layer texts come last, one per line, in the same order.
    EXPECT_EQ(app::devicesLostMessage({{&display, gone}, {&terminal, failed}}),
              "A Kijelző eszköz kapcsolata megszakadt: " + serial::devicePathOf("/dev/ttyUSB1") +
                  ".\nHiba az UF-300 portján: " + serial::devicePathOf("/dev/ttyUSB0") +
                  ".\nA kommunikáció leállt. Ellenőrizze a kábelt és az USB-soros átalakítót, "
                  "majd indítsa újra a kommunikációt a „Kommunikáció indítása” gombbal.\n"
                  "ReadFile function failed (Error: 5)\nReadFile function failed (Error: 12)");
}

} // namespace
