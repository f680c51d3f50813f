#include "PtyPair.h"

#include "FdIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

PtyPair::PtyPair() {
    char name[256] = {};
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
    slavePath_ = name;
    // Raw on the slave side so the line discipline changes nothing the test sends.
    termios settings{};
    ::tcgetattr(slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(slave, TCSANOW, &settings);
    // Kept open so the master does not see a hang-up while the station has the device closed.
    slaveKeepAlive_ = slave;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
    closeMaster();
    if (slaveKeepAlive_ >= 0)
        ::close(slaveKeepAlive_);
}

void PtyPair::writeMaster(const std::string& bytes) {
    writeAllTo(master_, bytes);
}

std::string PtyPair::readMaster(std::size_t count, std::chrono::milliseconds limit) {
    return readFrom(master_, count, limit);
}

std::string PtyPair::drainMaster(std::chrono::milliseconds quiet) {
    return drainFrom(master_, quiet);
}

void PtyPair::closeMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

} // namespace testing_support
