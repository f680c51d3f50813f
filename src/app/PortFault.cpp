#include "app/PortFault.h"

#include "serial/ComPortError.h"

#include <cerrno>
#include <vector>

#if __has_include(<grp.h>)
#include <grp.h>
#include <sys/stat.h>
#define STATION_HAS_GROUPS 1
#endif

namespace app {

PortFault classifyPortFault(int errorCode, int systemError) {
    if (errorCode == serial::CE_StoreFailed || errorCode == serial::CE_LoadFailed)
        return PortFault::Settings;
    const bool opening = errorCode == serial::CE_OpenFailed;
#ifdef _WIN32
    switch (systemError) {
    case 2: // ERROR_FILE_NOT_FOUND
    case 3: // ERROR_PATH_NOT_FOUND
        return PortFault::NoSuchDevice;
    case 32: // ERROR_SHARING_VIOLATION
        return PortFault::Busy;
    case 5: // ERROR_ACCESS_DENIED: a port held elsewhere on opening, a pulled adapter later
        return opening ? PortFault::Busy : PortFault::DeviceGone;
    case 21: // ERROR_NOT_READY: the far end of the line is gone (Wine on a closed pty says so)
        return opening ? PortFault::NoSuchDevice : PortFault::DeviceGone;
    case 22:   // ERROR_BAD_COMMAND
    case 31:   // ERROR_GEN_FAILURE
    case 995:  // ERROR_OPERATION_ABORTED
    case 1167: // ERROR_DEVICE_NOT_CONNECTED
        return PortFault::DeviceGone;
    default:
        return PortFault::Other;
    }
#else
    switch (systemError) {
    case ENOENT:
    case ENODEV:
        return PortFault::NoSuchDevice;
    case ENXIO:
    case EIO: // a serial port without its chip, a terminal whose far end is gone
        return opening ? PortFault::NoSuchDevice : PortFault::DeviceGone;
    case EACCES:
    case EPERM:
        return PortFault::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK: // another holder's lock
        return PortFault::Busy;
    case EPIPE:
        return PortFault::DeviceGone;
    default:
        return PortFault::Other;
    }
#endif
}

std::string deviceGroupOf(const std::string& path) {
#ifdef STATION_HAS_GROUPS
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
#else
    (void)path;
    return {};
#endif
}

} // namespace app
