// What Linux's errno means for the station, by what the backend was doing.

#include "serial/SystemDeviceErrors.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace serial;

// The same errno can give different faults depending on the stage. EIO, ENXIO and ENODEV mean no
// device while opening, but a device that went away once in use. EINVAL is BadSettings only in the
// Settings stage. Numbers with no rule for their stage fall to Other, and 0 gives None.
TEST(PosixDeviceErrors, EachNumberHasItsKindByStage) {
    constexpr auto Opening = DeviceStage::Opening;
    constexpr auto Settings = DeviceStage::Settings;
    constexpr auto InUse = DeviceStage::InUse;
    const struct {
        int number;
        DeviceStage stage;
        DeviceFault fault;
    } cases[] = {
        {0, InUse, DeviceFault::None},
        {ENOENT, Opening, DeviceFault::NoSuchDevice},
        {ENODEV, Opening, DeviceFault::NoSuchDevice},
        {ENXIO, Opening, DeviceFault::NoSuchDevice},
        {EIO, Opening, DeviceFault::NoSuchDevice}, // a serial port without its chip
        {EIO, InUse, DeviceFault::Gone},           // the far end hung up
        {EIO, Settings, DeviceFault::Gone},
        {ENXIO, InUse, DeviceFault::Gone},
        {ENODEV, InUse, DeviceFault::Gone},
        {EPIPE, InUse, DeviceFault::Gone},
        {EACCES, Opening, DeviceFault::NoPermission},
        {EPERM, Opening, DeviceFault::NoPermission},
        {EBUSY, Opening, DeviceFault::Busy},
        {EWOULDBLOCK, Opening, DeviceFault::Busy}, // another holder's lock
        {EWOULDBLOCK, InUse, DeviceFault::Other},
        {EINVAL, Settings, DeviceFault::BadSettings},
        {EINVAL, InUse, DeviceFault::Other},
        {ENOTTY, Settings, DeviceFault::Other},
        {ENOMEM, InUse, DeviceFault::Other},
        {EBADF, InUse, DeviceFault::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "errno " << c.number << " at stage " << static_cast<int>(c.stage));
        // deviceErrorOf keeps the raw number beside the fault it derives.
        const DeviceError error = deviceErrorOf(c.number, c.stage);
        EXPECT_EQ(error.fault, c.fault);
        EXPECT_EQ(error.number, c.number) << "the number stays for \"(Error: n)\"";
    }
}

// Conditions the port detects itself, with no failing system call, get Linux errno values so they
// print like device errors; each maps to Other.
TEST(PosixDeviceErrors, ThePortsOwnFailuresInLinuxNumbers) {
    EXPECT_EQ(portConditionError(PortCondition::DeviceClosed),
              (DeviceError{DeviceFault::Other, EBADF}));
    EXPECT_EQ(portConditionError(PortCondition::NoResources),
              (DeviceError{DeviceFault::Other, EMFILE}));
    EXPECT_EQ(portConditionError(PortCondition::Cancelled),
              (DeviceError{DeviceFault::Other, ECANCELED}));
}

} // namespace
