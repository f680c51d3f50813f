#pragma once

// For the backends (and their tests) only: how the system the station is built for numbers its
// device errors. Defined once per platform, beside its backend.

#include "serial/DeviceError.h"

namespace serial {

// What the backend was doing when the system refused.
enum class DeviceStage {
    Opening,  // opening the device and taking it for the station alone
    Settings, // applying the line settings, queue sizes or timeouts
    InUse,    // reading, writing, waiting, purging, asking for the modem lines
};

// The portable kind of a system error number (errno on Linux, a Windows error code); 0 is no
// failure.
DeviceError deviceErrorOf(int systemError, DeviceStage stage);

} // namespace serial
