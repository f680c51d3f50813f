#pragma once

#include <string>

namespace app {

// What a port failure means for the operator.
enum class PortFault {
    NoSuchDevice,     // nothing at the device path
    PermissionDenied, // the user may not open the device
    Busy,             // another program (or the other station port) holds it
    DeviceGone,       // it went away while in use, or does not answer
    Settings,         // the settings file could not be written or read
    Other,
};

// The meaning of a port error from its code and the system's error number, by the rules of
// the system the station runs on.
PortFault classifyPortFault(int errorCode, int systemError);

// The name of the group that owns the device at path; empty when it cannot be told.
std::string deviceGroupOf(const std::string& path);

} // namespace app
