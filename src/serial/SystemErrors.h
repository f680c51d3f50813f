#pragma once

// The system error numbers the port layer itself reports, in the numbering of the platform:
// errno on Linux, the Windows error codes on Windows (where "(Error: 6)" is an invalid handle).

#ifdef _WIN32
namespace serial {
inline constexpr int kErrorInvalidHandle = 6;   // ERROR_INVALID_HANDLE
inline constexpr int kErrorNoResources = 8;     // ERROR_NOT_ENOUGH_MEMORY
inline constexpr int kErrorDeviceFailed = 31;   // ERROR_GEN_FAILURE
inline constexpr int kErrorCancelled = 995;     // ERROR_OPERATION_ABORTED
inline constexpr int kErrorNothingToRead = 997; // ERROR_IO_PENDING: nothing there yet
} // namespace serial
#else
#include <cerrno>
namespace serial {
inline constexpr int kErrorInvalidHandle = EBADF;
inline constexpr int kErrorNoResources = EMFILE;
inline constexpr int kErrorDeviceFailed = EIO;
inline constexpr int kErrorCancelled = ECANCELED;
inline constexpr int kErrorNothingToRead = EAGAIN;
} // namespace serial
#endif
