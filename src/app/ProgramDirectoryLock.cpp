/*
 * Takes the one-station-per-directory lock on di300.lock. On Windows the file is opened without
 * sharing; elsewhere it gets an exclusive, non-blocking flock. The handle or descriptor stays open
 * for the object's life and is closed by the destructor. Construction only records the state: any
 * failure other than another holder's lock leaves it Unavailable.
 */
#include "app/ProgramDirectoryLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace app {

#ifdef _WIN32

// Opened without sharing: a second open fails until the holder's handle closes, which the
// system does when the process ends.
ProgramDirectoryLock::ProgramDirectoryLock(const std::string& directory) {
    const std::string path = directory + kFileName;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder the station may not write: the existing file is opened read-only, and because
    // nothing is shared it still excludes a second opener.
    if (handle == INVALID_HANDLE_VALUE)
        handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        handle_ = handle;
        state_ = State::Held;
    } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
        state_ = State::HeldElsewhere;
    }
}

ProgramDirectoryLock::~ProgramDirectoryLock() {
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
}

#else

ProgramDirectoryLock::ProgramDirectoryLock(const std::string& directory) {
    const std::string path = directory + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder the station may not write still has its lock file from the installation.
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    int result;
    // Retried when a signal interrupts the call, so an interruption is never mistaken for a lock
    // held elsewhere.
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        fd_ = fd;
        state_ = State::Held;
        return;
    }
    // Any errno other than EWOULDBLOCK leaves the state Unavailable; the descriptor is closed
    // either way, since no lock was taken on it.
    if (errno == EWOULDBLOCK)
        state_ = State::HeldElsewhere;
    ::close(fd);
}

ProgramDirectoryLock::~ProgramDirectoryLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

#endif

std::string stationAlreadyRunsMessage(const std::string& directory) {
    return "Az adatgyűjtő már fut ebben a mappában:\n" + directory +
           "\nEgy mappában egyszerre csak egy adatgyűjtő dolgozhat. Használja a már megnyitott "
           "ablakot; ha nem látja, zárja be a másik példányt, majd indítsa újra a programot.";
}

} // namespace app
