/*
 * Builds the message of a port error from a fixed table of texts chosen by the error code, adding
 * the system error number when one is known. EComPort hands that message to the framework
 * exception base and keeps the code and the device error for its accessors.
 */
#include "serial/ComPortError.h"

#include <array>

namespace serial {

namespace {

// Only a number above 0 is added, so the default DeviceError gives the bare text: code 1 with
// number 5 gives "Unable to open com port (Error: 5)".
std::string messageOf(int code, int systemError) {
    std::string message = ComErrorText(code);
    if (systemError > 0)
        message += " (Error: " + std::to_string(systemError) + ")";
    return message;
}

} // namespace

std::string ComErrorText(int code) {
    static const std::array<const char*, 24> kTexts = {
        "Unable to open com port",
        "WriteFile function failed",
        "ReadFile function failed",
        "Invalid Async parameter",
        "PurgeComm function failed",
        "Unable to get async status",
        "SetCommState function failed",
        "SetCommTimeouts failed",
        "SetupComm function failed",
        "ClearCommError function failed",
        "GetCommModemStatus function failed",
        "EscapeCommFunction function failed",
        "TransmitCommChar function failed",
        "Cannot set property while connected",
        "EnumPorts function failed",
        "Failed to store settings",
        "Failed to load settings",
        "Link (un)registration failed",
        "Cannot change led state if ComPort is selected",
        "Cannot wait for event if event thread is created",
        "WaitForEvent method failed",
        "A component is linked to OnRxBuf event",
        "Registry error",
        "Port Not Open",
    };
    // Codes start at 1, so code n reads entry n-1; 0, negative codes and codes above 24 give an
    // empty string.
    if (code < 1 || code > static_cast<int>(kTexts.size()))
        return {};
    return kTexts[static_cast<std::size_t>(code - 1)];
}

EComPort::EComPort(int code, DeviceError error)
    : framework::Exception(messageOf(code, error.number)), code_(code), error_(error) {}

} // namespace serial
