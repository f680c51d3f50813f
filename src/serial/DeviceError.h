#pragma once

namespace serial {

// What went wrong with a device, in the same words on every platform. Each backend decides it
// from its own system's error numbers (and from what it was doing: the same number may mean
// "no such device" on opening and "gone" later); everything above the backend reads only this.
enum class DeviceFault {
    None,
    Gone,         // went away while in use (unplugged, hung up) or no longer answers
    Busy,         // another program (or the other station port) holds it
    NoPermission, // the user may not open it
    NoSuchDevice, // nothing at its path
    BadSettings,  // the device refuses the line settings
    Other,
};

// A failure of a device, or of the port's own work on it: its kind and the system's own number
// (errno on Linux, the Windows error code), which the messages keep as "(Error: n)".
struct DeviceError {
    DeviceFault fault = DeviceFault::None;
    int number = 0;

    explicit operator bool() const { return fault != DeviceFault::None; }
    bool operator==(const DeviceError&) const = default;
};

// What the port itself finds wrong, told in the platform's numbering.
enum class PortCondition {
    DeviceClosed, // the device was released before the call reached it
    NoResources,  // the system had nothing left for the port's own wake-up signals
    Cancelled,    // a close aborted the call
};
DeviceError portConditionError(PortCondition condition);

} // namespace serial
