#pragma once

#include "devicesim/DeviceSimulator.h"
#include "devicesim/ScriptRunner.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace devicesim {

struct CommandLine {
    SimulatorSettings simulator;
    RunnerSettings runner;
    bool headless = false;
    std::string scriptPath;    // empty: the script comes on standard input
    std::string stationFolder; // a station's data folder to point at the devices, or empty
    bool help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError for an unknown option or a bad value.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace devicesim
