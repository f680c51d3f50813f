// How Windows tells what went wrong with a COM port: its error codes, read by what the backend
// was doing.

#include "serial/SystemDeviceErrors.h"

#include <windows.h>

namespace serial {

DeviceError deviceErrorOf(int systemError, DeviceStage stage) {
    const bool opening = stage == DeviceStage::Opening;
    const auto fault = [&]() -> DeviceFault {
        switch (static_cast<DWORD>(systemError)) {
        case ERROR_SUCCESS:
            return DeviceFault::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return opening ? DeviceFault::NoSuchDevice : DeviceFault::Other;
        case ERROR_SHARING_VIOLATION:
            return DeviceFault::Busy;
        case ERROR_ACCESS_DENIED: // a port held elsewhere on opening, a pulled adapter later
            return opening ? DeviceFault::Busy : DeviceFault::Gone;
        case ERROR_NOT_READY: // the far end of the line is gone (Wine on a closed pty says so)
            return opening ? DeviceFault::NoSuchDevice : DeviceFault::Gone;
        case ERROR_BAD_COMMAND:
        case ERROR_GEN_FAILURE:
        case ERROR_OPERATION_ABORTED:
        case ERROR_DEVICE_NOT_CONNECTED:
            return DeviceFault::Gone;
        case ERROR_INVALID_PARAMETER: // a line format or speed the driver does not take
            return stage == DeviceStage::Settings ? DeviceFault::BadSettings : DeviceFault::Other;
        default:
            return DeviceFault::Other;
        }
    };
    return {fault(), systemError};
}

DeviceError portConditionError(PortCondition condition) {
    switch (condition) {
    case PortCondition::DeviceClosed:
        return {DeviceFault::Other, ERROR_INVALID_HANDLE};
    case PortCondition::NoResources:
        return {DeviceFault::Other, ERROR_NOT_ENOUGH_MEMORY};
    case PortCondition::Cancelled:
        return {DeviceFault::Other, ERROR_OPERATION_ABORTED};
    }
    return {DeviceFault::Other, ERROR_INVALID_PARAMETER};
}

} // namespace serial
