// What a Windows error code means for the station, by what the backend was doing.

#include "serial/SystemDeviceErrors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using namespace serial;

TEST(Win32DeviceErrors, EachCodeHasItsKindByStage) {
    constexpr auto Opening = DeviceStage::Opening;
    constexpr auto Settings = DeviceStage::Settings;
    constexpr auto InUse = DeviceStage::InUse;
    const struct {
        DWORD code;
        DeviceStage stage;
        DeviceFault fault;
    } cases[] = {
        {ERROR_SUCCESS, InUse, DeviceFault::None},
        {ERROR_FILE_NOT_FOUND, Opening, DeviceFault::NoSuchDevice},
        {ERROR_PATH_NOT_FOUND, Opening, DeviceFault::NoSuchDevice},
        {ERROR_NOT_READY, Opening, DeviceFault::NoSuchDevice},
        {ERROR_NOT_READY, InUse, DeviceFault::Gone},       // Wine on a pty whose far end closed
        {ERROR_ACCESS_DENIED, Opening, DeviceFault::Busy}, // a port another program holds
        {ERROR_ACCESS_DENIED, InUse, DeviceFault::Gone},   // a pulled adapter
        {ERROR_SHARING_VIOLATION, Opening, DeviceFault::Busy},
        {ERROR_BAD_COMMAND, InUse, DeviceFault::Gone},
        {ERROR_GEN_FAILURE, InUse, DeviceFault::Gone},
        {ERROR_OPERATION_ABORTED, InUse, DeviceFault::Gone},
        {ERROR_DEVICE_NOT_CONNECTED, InUse, DeviceFault::Gone},
        {ERROR_INVALID_PARAMETER, Settings, DeviceFault::BadSettings},
        {ERROR_INVALID_PARAMETER, InUse, DeviceFault::Other},
        {ERROR_INVALID_HANDLE, InUse, DeviceFault::Other},
        {ERROR_NOT_ENOUGH_MEMORY, InUse, DeviceFault::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " at stage " << static_cast<int>(c.stage));
        const DeviceError error = deviceErrorOf(static_cast<int>(c.code), c.stage);
        EXPECT_EQ(error.fault, c.fault);
        EXPECT_EQ(error.number, static_cast<int>(c.code)) << "the number stays for \"(Error: n)\"";
    }
}

// A close that aborts a call is the port's own doing, not a device that went away, though
// Windows numbers both 995.
TEST(Win32DeviceErrors, ThePortsOwnFailuresInWindowsCodes) {
    EXPECT_EQ(portConditionError(PortCondition::DeviceClosed),
              (DeviceError{DeviceFault::Other, ERROR_INVALID_HANDLE}));
    EXPECT_EQ(portConditionError(PortCondition::NoResources),
              (DeviceError{DeviceFault::Other, ERROR_NOT_ENOUGH_MEMORY}));
    EXPECT_EQ(portConditionError(PortCondition::Cancelled),
              (DeviceError{DeviceFault::Other, ERROR_OPERATION_ABORTED}));
}

} // namespace
