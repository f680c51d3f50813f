/*
 * Opens a simulated device's path as the station's port and passes reads and writes to the shared
 * descriptor helpers. The descriptor is opened in the constructor and closed in the destructor.
 */
#include "StationSide.h"

#include "FdIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace devicesim_test {

StationSide::StationSide(const std::string& devicePath) {
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + devicePath + ": " + std::strerror(errno));
    // Raw mode passes bytes such as carriage returns and control bytes through unchanged in both
    // directions.
    termios settings{};
    ::tcgetattr(fd_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(fd_, TCSANOW, &settings);
}

StationSide::~StationSide() {
    ::close(fd_);
}

void StationSide::write(const std::string& bytes) {
    testing_support::writeAllTo(fd_, bytes);
}

std::string StationSide::read(std::size_t count, std::chrono::milliseconds limit) {
    return testing_support::readFrom(fd_, count, limit);
}

std::string StationSide::drain(std::chrono::milliseconds quiet) {
    return testing_support::drainFrom(fd_, quiet);
}

} // namespace devicesim_test
