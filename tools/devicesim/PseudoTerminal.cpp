#include "devicesim/PseudoTerminal.h"

#include "framework/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace devicesim {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw framework::Exception(what + ": " + std::strerror(errno));
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("Cannot create a pseudo-terminal");
    char name[128] = {};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        const int error = errno;
        ::close(master_);
        errno = error;
        fail("Cannot prepare the pseudo-terminal");
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        const int error = errno;
        ::close(master_);
        errno = error;
        fail("Cannot open " + slavePath_);
    }
    // Raw before anyone opens it: with the default line discipline the slave would echo the
    // device's own bytes back to it and turn CR into LF.
    termios settings{};
    ::tcgetattr(slave_, &settings);
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    ::tcsetattr(slave_, TCSANOW, &settings);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    ::close(master_);
    ::close(slave_);
}

bool PseudoTerminal::stationHasUnread() const {
    // Our own slave descriptor sees the same input queue the station reads from. poll, unlike
    // FIONREAD, first moves bytes still on their way from the master into that queue.
    pollfd input{slave_, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN);
}

std::string PseudoTerminal::readAvailable() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN: nothing more now. EIO cannot come while our slave descriptor is open.
        return bytes;
    }
}

void PseudoTerminal::write(std::string_view bytes, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            fail("Cannot write to " + slavePath_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw framework::Exception("The station does not read " + slavePath_ + "; " +
                                       std::to_string(bytes.size()) + " bytes not sent.");
        pollfd room{master_, POLLOUT, 0};
        ::poll(&room, 1, static_cast<int>(left.count()));
    }
}

DeviceLink::DeviceLink(std::string linkPath, const std::string& target)
    : linkPath_(std::move(linkPath)), target_(target) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status existing = fs::symlink_status(linkPath_, error);
    if (fs::exists(existing) && !fs::is_symlink(existing))
        throw framework::Exception("Will not replace " + linkPath_ +
                                   ": it exists and is no symbolic link.");
    // A new link under a temporary name renamed over the path: the path never goes missing
    // for a station that is just opening it.
    const std::string temporary = linkPath_ + ".new-" + std::to_string(::getpid());
    fs::remove(temporary, error);
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        fail("Cannot create the link " + linkPath_);
    if (::rename(temporary.c_str(), linkPath_.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        fail("Cannot create the link " + linkPath_);
    }
}

DeviceLink::~DeviceLink() {
    std::error_code error;
    if (std::filesystem::read_symlink(linkPath_, error) == target_ && !error)
        std::filesystem::remove(linkPath_, error);
}

} // namespace devicesim
