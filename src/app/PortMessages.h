#pragma once

#include "serial/ComPort.h"
#include "serial/ComPortError.h"

#include <string>
#include <vector>

namespace app {

// The operator's messages about the station's ports, all built here from the port's role
// (Kijelző or UF-300), its device path and the error: what happened and what to do, in
// Hungarian, with the serial layer's own text as the last line for support. UTF-8.
// The port's role as the window names it: "UF-300" for Terminal, "Kijelző" for Display.
std::string portRoleName(const serial::TComPort& port);
std::string portFailureMessage(const serial::TComPort& port, const serial::EComPort& error);
// Devices that failed while the communication ran (most often: went away), which the station
// has therefore closed; error is the serial layer's failure that showed it.
struct LostDevice {
    const serial::TComPort* port;
    serial::EComPort error;
};
std::string devicesLostMessage(const std::vector<LostDevice>& lost);

// A port error as the operator reads it: the same code and system error, the operator's
// message as its text.
class PortFailure : public serial::EComPort {
public:
    PortFailure(const serial::TComPort& port, const serial::EComPort& error);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Runs a port operation; its port error goes on as the operator's PortFailure.
template <typename Operation> void portCall(const serial::TComPort& port, Operation operation) {
    try {
        operation();
    } catch (const PortFailure&) {
        throw;
    } catch (const serial::EComPort& error) {
        throw PortFailure(port, error);
    }
}

// The notice when the settings file is missing or cannot be read (the ports then run on
// their built-in settings); empty when it was read.
std::string portSettingsNotice(const std::string& iniPath);

} // namespace app
