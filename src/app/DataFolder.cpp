/*
 * Decides where the station keeps its files and lays out a new folder there. chooseDataFolder
 * picks in order of precedence: the DI300_APPDIR value, then the program's folder when it holds
 * di300.ini, then "di300" under an absolute XDG data home or ~/.local/share.
 * prepareChosenDataFolder always prepares a per-user folder, prepares a named folder only when
 * holdsNothingOfItsOwn allows it, and never touches the portable folder. prepareDataFolder creates
 * TERM and DATA, copies the category template and writes the settings file last, so that file's
 * presence marks a finished preparation. The remaining functions build the operator's texts from a
 * folder or a choice.
 */
#include "app/DataFolder.h"

#include "app/ProgramDirectoryLock.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Appends "/" only when it is missing, so both "a" and "a/" become "a/"; each folder the choice
// returns goes through here.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The settings of a new folder, with CRLF line ends: the terminal on COM1, the display on COM2,
// and empty site keys for the operator to fill in.
const std::string kNewSettings = "[Terminal]\r\nPort=COM1\r\n"
                                 "[Display]\r\nPort=COM2\r\n"
                                 "[Site]\r\nHoldingCode=\r\nSerialNumber=\r\nPermitNumber=\r\n";

// New, empty, or with only what prepareDataFolder lays out before its settings file and what a
// station keeps there while it runs.
bool holdsNothingOfItsOwn(const std::string& folder) {
    // A folder that does not exist yet counts as empty, so a named folder not yet created is
    // prepared; an error while checking its existence refuses preparation.
    std::error_code error;
    if (!std::filesystem::exists(folder, error))
        return !error;
    // A folder that cannot be listed is treated as holding something of its own, so it is left
    // alone.
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return false;
    // One entry outside the allowed names is enough to make the folder somebody's own; names are
    // compared exactly, so "data" or "TERM.bak" count as foreign.
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The lock and the knock socket are left by a start that found the folder unprepared.
        if (name != "TERM" && name != "DATA" && name != kCategoriesFileName &&
            name != ProgramDirectoryLock::kFileName && name != kFrontSocketName)
            return false;
    }
    return true;
}

} // namespace

// The variable wins even when the program's folder holds di300.ini. Example: with no variable, no
// ini, XDG_DATA_HOME "data" (relative) and home "/home/op", the result is PerUser
// "/home/op/.local/share/di300/".
DataFolderChoice chooseDataFolder(const DataFolderInputs& inputs) {
    if (!inputs.appDirVariable.empty())
        return {DataFolderKind::Named, withSlash(inputs.appDirVariable)};
    const std::string programDir = withSlash(inputs.executableDir);
    if (framework::fileExists(programDir + kSettingsFileName))
        return {DataFolderKind::Portable, programDir};
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const std::string dataHome = std::filesystem::path(inputs.xdgDataHome).is_absolute()
                                     ? withSlash(inputs.xdgDataHome)
                                     : withSlash(inputs.homeDir) + ".local/share/";
    return {DataFolderKind::PerUser, dataHome + "di300/"};
}

PreparedDataFolder prepareDataFolder(const std::string& folder,
                                     const std::string& categoryTemplate) {
    const std::string root = withSlash(folder);
    // An existing settings file means a finished preparation: nothing is touched, and the result
    // reads as ready but not created.
    if (framework::fileExists(root + kSettingsFileName))
        return {};
    try {
        // create_directories also makes missing parents and reports no error when the folder
        // already exists, so a preparation cut short after this step can run it again.
        for (const char* sub : {"TERM", "DATA"}) {
            std::error_code error;
            std::filesystem::create_directories(root + sub, error);
            if (error)
                return {false,
                        "A(z) „" + root + sub + "” mappa nem hozható létre: " + error.message()};
        }
        // A seuropk.txt already in the folder is kept; a missing template simply leaves the file
        // out and reports no problem.
        if (!framework::fileExists(root + kCategoriesFileName) &&
            framework::fileExists(categoryTemplate))
            framework::replaceFileSafely(root + kCategoriesFileName,
                                         framework::readWholeFile(categoryTemplate));
        // Written last: until this file exists, the next start sees the folder as unprepared and
        // repeats the earlier steps, all of which can be repeated.
        framework::replaceFileSafely(root + kSettingsFileName, kNewSettings);
    } catch (const std::exception& error) {
        // Failures of the file helpers arrive as exceptions; their text becomes the problem, and
        // created stays false.
        return {false, error.what()};
    }
    return {true, {}};
}

// A portable folder, or a named one with foreign entries, gives the same empty result as an
// already prepared folder: not created, no problem.
PreparedDataFolder prepareChosenDataFolder(const DataFolderChoice& choice,
                                           const std::string& categoryTemplate) {
    switch (choice.kind) {
    case DataFolderKind::PerUser:
        return prepareDataFolder(choice.folder, categoryTemplate);
    case DataFolderKind::Named:
        if (holdsNothingOfItsOwn(choice.folder))
            return prepareDataFolder(choice.folder, categoryTemplate);
        return {};
    case DataFolderKind::Portable:
        break;
    }
    return {};
}

std::string dataFolderCreatedText(const std::string& folder) {
    return "Az állomás adatmappája elkészült:\r\n" + folder +
           "\r\n\r\nItt vannak a beállítások (di300.ini), a kézi kategóriák (seuropk.txt), a "
           "naplók (TERM) és a napi fájlok (DATA). A soros portokat a „Kommunikációs "
           "beállítások” menüben, a vágóhídi adatokat a di300.ini [Site] részében állíthatja "
           "be.";
}

std::string dataFolderFailedText(const std::string& folder, const std::string& problem) {
    return "Az állomás adatmappája nem készíthető el:\r\n" + folder + "\r\n" + problem +
           "\r\n\r\nEllenőrizze, hogy a felhasználó írhat-e a saját mappájába, vagy adjon meg "
           "egy írható mappát a DI300_APPDIR környezeti változóban.";
}

// For a per-user folder the note depends on whether di300.ini exists now, so --help tells an
// already prepared folder from one the first start will create.
std::string describeDataFolder(const DataFolderChoice& choice) {
    switch (choice.kind) {
    case DataFolderKind::Named:
        return choice.folder + " (a DI300_APPDIR változó szerint)";
    case DataFolderKind::Portable:
        return choice.folder + " (a program mappája, mert ott van a di300.ini)";
    case DataFolderKind::PerUser:
        break;
    }
    if (framework::fileExists(choice.folder + kSettingsFileName))
        return choice.folder + " (a felhasználó adatmappája)";
    return choice.folder +
           " (a felhasználó adatmappája; az első indításkor készül el, ha a program mappájában "
           "nincs di300.ini)";
}

} // namespace app
