// How Linux tells what went wrong with a tty: errno, read by what the backend was doing.

#include "serial/SystemDeviceErrors.h"

#include <cerrno>

namespace serial {

DeviceError deviceErrorOf(int systemError, DeviceStage stage) {
    const auto fault = [&]() -> DeviceFault {
        switch (systemError) {
        case 0:
            return DeviceFault::None;
        case ENOENT:
            return DeviceFault::NoSuchDevice;
        case ENODEV:
        case ENXIO:
        case EIO: // a serial port without its chip on opening, a terminal whose far end is gone
            return stage == DeviceStage::Opening ? DeviceFault::NoSuchDevice : DeviceFault::Gone;
        case EACCES:
        case EPERM:
            return DeviceFault::NoPermission;
        case EBUSY:
            return DeviceFault::Busy;
        case EWOULDBLOCK: // another holder's lock
            return stage == DeviceStage::Opening ? DeviceFault::Busy : DeviceFault::Other;
        case EPIPE:
        case EHOSTDOWN:
            return DeviceFault::Gone;
        case EINVAL: // a line format or speed the driver does not take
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
        return {DeviceFault::Other, EBADF};
    case PortCondition::NoResources:
        return {DeviceFault::Other, EMFILE};
    case PortCondition::Cancelled:
        return {DeviceFault::Other, ECANCELED};
    }
    return {DeviceFault::Other, EINVAL};
}

} // namespace serial
