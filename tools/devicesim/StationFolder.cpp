/*
 * Turns a folder path into a station data folder wired to the simulator's devices, and reports
 * what was done. prepareStationFolder lays out a new installation only when di300.ini is missing.
 * It fills in either device link left empty with a path in the folder's devices subfolder and
 * makes both absolute. It rewrites the Terminal and Display ports only when they differ, first
 * copying an ini that already existed. Because it fills in the caller's SimulatorSettings, it must
 * run before the simulator is built from them. prepareStationFolderOf chains the template lookup,
 * the preparation and describe, and does nothing for an empty folder.
 */
#include "devicesim/StationFolder.h"

#include "app/DataFolder.h"
#include "framework/Exception.h"
#include "framework/SafeFile.h"
#include "serial/ProfileFile.h"

#include <filesystem>

namespace devicesim {

namespace fs = std::filesystem;

namespace {

// Always ends in "/", so file names can simply be appended; from /tmp, "data/../st" becomes
// "/tmp/st/".
std::string absoluteFolder(const std::string& folder) {
    std::string absolute = fs::absolute(folder).lexically_normal().string();
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    return absolute;
}

// Normalised the same way as the folder, so links compare equal to di300.ini's entries however
// they were spelled; relative links resolve against the working directory, not the station folder.
std::string absolutePath(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

} // namespace

StationFolderReport prepareStationFolder(const std::string& folder, SimulatorSettings& settings,
                                         const std::string& categoryTemplate) {
    StationFolderReport report;
    report.folder = absoluteFolder(folder);
    const std::string ini = report.folder + app::kSettingsFileName;
    // An existing di300.ini means the folder is already a station, so it is never laid out again.
    if (!framework::fileExists(ini)) {
        const app::PreparedDataFolder prepared =
            app::prepareDataFolder(report.folder, categoryTemplate);
        if (!prepared.problem.empty())
            throw framework::Exception(prepared.problem);
        report.laidOut = true;
    }
    // The devices subfolder is made only when at least one link will default into it; the
    // error_code form reports failure instead of throwing and accepts a folder that already
    // exists.
    if (settings.terminalLink.empty() || settings.displayLink.empty()) {
        std::error_code error;
        fs::create_directories(report.folder + "devices", error);
        if (error)
            throw framework::Exception("Cannot create " + report.folder +
                                       "devices: " + error.message());
    }
    if (settings.terminalLink.empty())
        settings.terminalLink = report.folder + "devices/terminal";
    if (settings.displayLink.empty())
        settings.displayLink = report.folder + "devices/display";
    settings.terminalLink = absolutePath(settings.terminalLink);
    settings.displayLink = absolutePath(settings.displayLink);

    serial::ProfileFile profile = serial::ProfileFile::load(ini);
    // When both ports already match, nothing is written, no copy is kept and portsChanged stays
    // false.
    if (profile.read("Terminal", "Port", "") == settings.terminalLink &&
        profile.read("Display", "Port", "") == settings.displayLink)
        return report;
    // A freshly laid-out ini holds nothing of the operator's, so only an ini that existed before
    // is copied aside.
    if (!report.laidOut) {
        report.keptSettings = report.folder + kSettingsBeforeSimulator;
        framework::replaceFileSafely(report.keptSettings, framework::readWholeFile(ini));
    }
    profile.write("Terminal", "Port", settings.terminalLink);
    profile.write("Display", "Port", settings.displayLink);
    profile.save(ini);
    report.portsChanged = true;
    return report;
}

// Found beside the running executable through /proc/self/exe, so /usr/bin/di300-sim gives
// /usr/share/di300/seuropk.txt; empty when the link cannot be read.
std::string installedCategoryTemplate() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / "../share/di300/seuropk.txt").lexically_normal().string();
}

// Without --station-folder the settings are left untouched and nothing is printed.
std::string prepareStationFolderOf(const std::string& folder, SimulatorSettings& settings) {
    if (folder.empty())
        return {};
    return describe(prepareStationFolder(folder, settings, installedCategoryTemplate()), settings);
}

std::string describe(const StationFolderReport& report, const SimulatorSettings& settings) {
    const std::string head = "station folder: ";
    std::string text =
        head + report.folder + (report.laidOut ? " (laid out as a new station folder)\n" : "\n");
    text += head + (report.portsChanged ? "di300.ini now names " : "di300.ini already names ") +
            "the simulated devices: Terminal " + settings.terminalLink + ", Display " +
            settings.displayLink + "\n";
    if (!report.keptSettings.empty())
        text += head + "the settings before are kept in " + report.keptSettings +
                " (copy it back to di300.ini for the real ports)\n";
    return text;
}

} // namespace devicesim
