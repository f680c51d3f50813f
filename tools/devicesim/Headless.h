#pragma once

#include "devicesim/CommandLine.h"

#include <functional>
#include <string>

namespace devicesim {

// A log line on standard error with the seconds since the start: "[sim   12.345] ...".
std::function<void(const std::string&)> standardErrorLog();

// Prints the two device paths on standard output, one per line, and flushes at once: whoever
// started the simulator reads them to find the devices.
void announceDevices(const DeviceSimulator& simulator);

// Removes the device links also when the process is stopped by SIGINT or SIGTERM.
void removeLinksOnSignal(const SimulatorSettings& settings, const DeviceSimulator& simulator);

// The whole headless run: devices up, paths printed, script run. Returns the exit code.
int runHeadless(const CommandLine& commandLine);

} // namespace devicesim
