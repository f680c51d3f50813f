#pragma once

#include "devicesim/DeviceSimulator.h"

#include <string>

namespace devicesim {

// The copy of a station's settings kept when the simulator points them at its own devices.
inline const std::string kSettingsBeforeSimulator = "di300.before-sim.ini";

// What prepareStationFolder did, for the person who started the simulator.
struct StationFolderReport {
    std::string folder;        // absolute, with a trailing "/"
    bool laidOut = false;      // the folder was new: laid out as a new installation
    bool portsChanged = false; // di300.ini now names the simulator's devices
    std::string keptSettings;  // where the settings before are kept; empty when none were
};

// Makes a station's data folder use the simulator's devices: a folder without di300.ini is
// laid out as the station lays out a new installation (categories from categoryTemplate);
// the devices' links go to devices/terminal and devices/display in it (unless the settings
// already name links of their own), made absolute; and di300.ini's [Terminal] and [Display]
// ports are set to them, every other line kept. Settings that named other ports are copied to
// kSettingsBeforeSimulator first. Throws framework::Exception when the folder cannot be set up.
StationFolderReport prepareStationFolder(const std::string& folder, SimulatorSettings& settings,
                                         const std::string& categoryTemplate);

// The category template an installation ships beside this program (../share/di300/).
std::string installedCategoryTemplate();

// Prepares the folder --station-folder named, when it named one; returns what describe() says.
std::string prepareStationFolderOf(const std::string& folder, SimulatorSettings& settings);

// What was done, a few lines each beginning "station folder: ".
std::string describe(const StationFolderReport& report, const SimulatorSettings& settings);

} // namespace devicesim
