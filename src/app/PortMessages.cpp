/*
 * Builds the operator's Hungarian port messages. roleOf maps a port to its shown name, the article
 * used at the start of a sentence and inside one, and its settings menu item. operatorLines picks
 * one message by checking in order: an unset port, a settings-file failure, then the serial
 * layer's device fault. portFailureMessage and PortFailure append the serial layer's own text, and
 * devicesLostMessage joins several lost ports into one report. portSettingsNotice checks the
 * settings file itself.
 */
#include "app/PortMessages.h"

#include "framework/Exception.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"
#include "serial/PortBackend.h"

#include <filesystem>

namespace app {

namespace {

// How a port is named to the operator: its role as the window's lamps call it, the article
// that goes before it at the start of a sentence and inside one, and its settings command.
struct Role {
    std::string name;
    // The capitalised article for the start of a sentence; article below is the lower-case form
    // used inside one.
    std::string Article;
    std::string article;
    std::string menuItem;
};

// A port with any other name uses that name both as its role and as its menu item, with the
// neutral article pair.
Role roleOf(const serial::TComPort& port) {
    if (port.Name() == "Terminal")
        return {"UF-300", "Az", "az", "Terminál"};
    if (port.Name() == "Display")
        return {"Kijelző", "A", "a", "Kijelző"};
    return {port.Name(), "A(z)", "a(z)", port.Name()};
}

const std::string kRestart = "indítsa újra a kommunikációt a „Kommunikáció indítása” gombbal.";

std::string settingsPlace(const Role& role) {
    return "a „Kommunikációs beállítások” menü „" + role.menuItem + "” pontjában";
}

// An empty port string, or one made only of spaces, counts as not set.
bool portNotSet(const serial::TComPort& port) {
    return port.Port().find_first_not_of(' ') == std::string::npos;
}

// What happened and what to do, without the serial layer's line.
std::string operatorLines(const serial::TComPort& port, const serial::EComPort& error) {
    const Role role = roleOf(port);
    const std::string path = serial::devicePathOf(port.Port());
    // Checked before the error code, so an unset port gets the set-it-up message whatever error
    // its opening raised.
    if (portNotSet(port))
        return role.Article + " " + role.name + " portja nincs beállítva.\nÁllítsa be " +
               settingsPlace(role) + ", majd " + kRestart;
    // Settings-file errors come before the device fault, so a failed ini read or write is never
    // reported as a device problem.
    if (error.ErrorCode() == serial::CE_StoreFailed || error.ErrorCode() == serial::CE_LoadFailed)
        return role.Article + " " + role.name + " port (" + path + ") beállításait nem sikerült " +
               (error.ErrorCode() == serial::CE_StoreFailed ? "menteni" : "beolvasni") +
               ".\nEllenőrizze, hogy a program mappájában a di300.ini fájl írható és olvasható-e.";
    switch (error.Fault()) {
    case serial::DeviceFault::NoSuchDevice:
        return role.Article + " " + role.name + " eszköz nem található: " + path +
               ".\nEllenőrizze, hogy az eszköz, illetve az USB-soros átalakító csatlakoztatva "
               "van-e, és hogy " +
               settingsPlace(role) + " a megfelelő port van-e kiválasztva.";
    case serial::DeviceFault::NoPermission: {
        // The owning group is looked up on the device path; when it cannot be told, the advice
        // leaves out the usermod example.
        const std::string group = serial::deviceGroupOf(path);
        const std::string joinGroup =
            group.empty() ? "A felhasználónak tagja kell lennie az eszközt birtokló csoportnak; "
                            "kérje a rendszergazda segítségét."
                          : "A felhasználónak tagja kell lennie az eszközt birtokló „" + group +
                                "” csoportnak (például: sudo usermod -aG " + group +
                                " <felhasználónév>), utána ki kell jelentkeznie, majd újra be.";
        return "Nincs jogosultság " + role.article + " " + role.name +
               " portjának megnyitásához: " + path + ".\n" + joinGroup;
    }
    case serial::DeviceFault::Busy:
        return role.Article + " " + role.name + " portját egy másik program használja: " + path +
               ".\nZárja be azt a programot (vagy ha a Kijelző és az UF-300 ugyanarra a portra "
               "van állítva, javítsa a „Kommunikációs beállítások” menüben), majd " +
               kRestart;
    case serial::DeviceFault::Gone:
        return role.Article + " " + role.name + " eszköz kapcsolata megszakadt: " + path +
               ".\nEllenőrizze a kábelt és az USB-soros átalakítót, majd " + kRestart;
    case serial::DeviceFault::BadSettings:
        return role.Article + " " + role.name + " portja nem fogadja el a beállításait: " + path +
               ".\nÁllítson be olyan sebességet, adatbitet, paritást és stopbitet, amilyet az "
               "eszköz és a port ismer, " +
               settingsPlace(role) + ", majd " + kRestart;
    // None and Other fall through to the general message after the switch.
    case serial::DeviceFault::None:
    case serial::DeviceFault::Other:
        break;
    }
    return "Hiba " + role.article + " " + role.name + " portján: " + path +
           ".\nEllenőrizze a port beállításait " + settingsPlace(role) + ", majd " + kRestart;
}

} // namespace

std::string portRoleName(const serial::TComPort& port) {
    return roleOf(port).name;
}

std::string portFailureMessage(const serial::TComPort& port, const serial::EComPort& error) {
    return operatorLines(port, error) + "\n" + error.what();
}

std::string devicesLostMessage(const std::vector<LostDevice>& lost) {
    std::string lines;
    std::string original;
    // Each device adds one line, about a broken connection for a Gone fault and a general port
    // error otherwise. The serial texts are gathered apart, so that all of them come after the
    // shared advice.
    for (const LostDevice& device : lost) {
        const Role role = roleOf(*device.port);
        const std::string path = serial::devicePathOf(device.port->Port());
        lines +=
            device.error.Fault() == serial::DeviceFault::Gone
                ? role.Article + " " + role.name + " eszköz kapcsolata megszakadt: " + path + ".\n"
                : "Hiba " + role.article + " " + role.name + " portján: " + path + ".\n";
        // Example: two lost ports give two lines, the advice, then the two serial texts, each on
        // its own line.
        original += "\n" + std::string(device.error.what());
    }
    return lines + "A kommunikáció leállt. Ellenőrizze a kábelt és az USB-soros átalakítót, majd " +
           kRestart + original;
}

// Copies the serial error, so code and system error are kept, and builds the message once so that
// what() can return a pointer into it.
PortFailure::PortFailure(const serial::TComPort& port, const serial::EComPort& error)
    : serial::EComPort(error), message_(portFailureMessage(port, error)) {}

std::string portSettingsNotice(const std::string& iniPath) {
    const std::string rest =
        "\nA Kijelző és az UF-300 a beépített beállításokkal indul (COM1, 9600 baud), ami "
        "nem biztos, hogy a helyes port.\nÁllítsa be a portokat a „Kommunikációs beállítások” "
        "menü „Terminál” és „Kijelző” pontjában.";
    std::error_code ignored;
    // The existence error is ignored, so a path whose check fails counts as missing.
    if (!std::filesystem::exists(framework::nativePath(iniPath), ignored))
        return "A port beállításait tartalmazó fájl nem található: " + iniPath + "." + rest;
    try {
        // The file is read whole only to prove that it can be read; its content is discarded.
        framework::readWholeFile(iniPath);
    } catch (const framework::FileError&) {
        return "A port beállításait tartalmazó fájl nem olvasható: " + iniPath + "." + rest;
    }
    return {};
}

} // namespace app
