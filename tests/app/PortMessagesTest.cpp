#include "app/PortMessages.h"

#include "TempDir.h"
#include "TestLoop.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using serial::EComPort;

// The operator's line for each kind of failure the station meets, by the error the serial
// layer raises; the device path names where it happened and the layer's text stays last.
TEST(PortMessagesTest, EachFailureSaysWhatItMeansForItsPort) {
    testing_support::TestLoop loop;
    testing_support::TempDir dir;
    const std::string device = dir.file("ttyUSB0");
    testing_support::writeFile(device, "");
    // The device's group, as the operator is told to join it: "dialout" where the test may
    // give the device to it, else whatever group it has.
    if (const group* dialout = ::getgrnam("dialout"))
        (void)::chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid);
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    const group* owner = ::getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string groupName = owner->gr_name;

    serial::TComPort terminal("Terminal", loop);
    serial::TComPort display("Display", loop);
    terminal.SetPort(device);
    display.SetPort(device);
    const struct {
        const char* name;
        serial::TComPort& port;
        EComPort error;
        std::string firstLines;
    } cases[] = {
        {"permission", terminal, EComPort(serial::CE_OpenFailed, EACCES),
         "Nincs jogosultság az UF-300 portjának megnyitásához: " + device +
             ".\nA felhasználónak tagja kell lennie az eszközt birtokló „" + groupName +
             "” csoportnak (például: sudo usermod -aG " + groupName +
             " <felhasználónév>), utána ki kell jelentkeznie, majd újra be."},
        {"gone on writing", display, EComPort(serial::CE_WriteFailed, EIO),
         "A Kijelző eszköz kapcsolata megszakadt: " + device +
             ".\nEllenőrizze a kábelt és az USB-soros átalakítót, majd indítsa újra a "
             "kommunikációt a „Kommunikáció indítása” gombbal."},
        {"no answer on opening", terminal, EComPort(serial::CE_OpenFailed, EIO),
         "Az UF-300 eszköz nem található: " + device +
             ".\nEllenőrizze, hogy az eszköz, illetve az USB-soros átalakító csatlakoztatva van-e, "
             "és hogy a „Kommunikációs beállítások” menü „Terminál” pontjában a megfelelő port "
             "van-e kiválasztva."},
        {"settings not saved", terminal, EComPort(serial::CE_StoreFailed),
         "Az UF-300 port (" + device +
             ") beállításait nem sikerült menteni.\nEllenőrizze, hogy a program mappájában a "
             "di300.ini fájl írható és olvasható-e."},
        {"anything else", display, EComPort(serial::CE_SetStateFailed, EINVAL),
         "Hiba a Kijelző portján: " + device +
             ".\nEllenőrizze a port beállításait a „Kommunikációs beállítások” menü „Kijelző” "
             "pontjában, majd indítsa újra a kommunikációt a „Kommunikáció indítása” gombbal."},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        const app::PortFailure shown(failure.port, failure.error);
        EXPECT_EQ(std::string(shown.what()), failure.firstLines + "\n" + failure.error.what());
        EXPECT_EQ(shown.ErrorCode(), failure.error.ErrorCode());
        EXPECT_EQ(shown.SystemError(), failure.error.SystemError());
    }
}

} // namespace
