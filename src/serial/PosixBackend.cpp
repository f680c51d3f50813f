// The Linux device under a port: a tty opened exclusively, in raw mode, with parity, framing
// and break errors marked in the data (PARMRK) and overruns counted by the driver.

#include "serial/MarkedInput.h"
#include "serial/PortBackend.h"
#include "serial/PosixTermios.h"
#include "serial/SystemDeviceErrors.h"
#include "serial/Termios2.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace serial {

namespace {

// Pseudo-terminals and some adapters have no modem lines or no exclusive mode.
bool notSupported(int error) {
    return error == EINVAL || error == ENOTTY || error == EOPNOTSUPP;
}

// What errno means at this stage, for the port above.
DeviceError failed(DeviceStage stage, int error = errno) {
    return deviceErrorOf(error, stage);
}

DeviceError notOpen() {
    return portConditionError(PortCondition::DeviceClosed);
}

class PosixBackend : public PortBackend {
public:
    ~PosixBackend() override { close(); }

    DeviceError open(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return failed(DeviceStage::Opening);
        // Both locks: TIOCEXCL keeps out other programs, flock also our own second open
        // (and root, whom TIOCEXCL does not stop).
        if (::ioctl(fd, TIOCEXCL) != 0 && !notSupported(errno))
            return fail(fd, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return fail(fd, errno == EWOULDBLOCK ? EBUSY : errno);
        hasSaved_ = ::tcgetattr(fd, &saved_) == 0;
        struct stat info {};
        pseudoTerminal_ = ::fstat(fd, &info) == 0 && major(info.st_rdev) >= kPtySlaveMajor &&
                          major(info.st_rdev) < kPtySlaveMajor + 8;
        fd_ = fd;
        marks_.reset();
        hasCounts_ = ::ioctl(fd_, TIOCGICOUNT, &counts_) == 0;
        return {};
    }

    void close() override {
        if (fd_ < 0)
            return;
        // Output still queued would make the close wait for the driver's long closing time;
        // flushing an empty queue would cut, on a pseudo-terminal, what the far side has not
        // read yet.
        int queued = 0;
        const bool outputLeft = ::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued > 0;
        ::tcflush(fd_, outputLeft ? TCIOFLUSH : TCIFLUSH);
        if (hasSaved_)
            ::tcsetattr(fd_, TCSANOW, &saved_);
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }

    DeviceError applyQueueSizes(const BufferSettings&) override {
        return fd_ >= 0 ? DeviceError{} : notOpen();
    }
    DeviceError applyTimeouts(const TimeoutSettings&) override {
        return fd_ >= 0 ? DeviceError{} : notOpen();
    }

    DeviceError applyLineSettings(const PortSettings& s) override {
        // Linux would quietly turn one refused pair into the other (CSTOPB means 1.5 stop
        // bits with five data bits, two otherwise).
        if (!lineFormatSupported(s.DataBits, s.StopBits))
            return failed(DeviceStage::Settings, EINVAL);
        termios current{};
        if (::tcgetattr(fd_, &current) != 0)
            return failed(DeviceStage::Settings);
        const termios wanted = rawTermios(current, s);
        if (::tcsetattr(fd_, TCSANOW, &wanted) != 0)
            return failed(DeviceStage::Settings);
        const speed_t speed = posixSpeed(lineRate(s));
        if (speed == B0)
            if (const int error = setCustomLineSpeed(fd_, lineRate(s)))
                return failed(DeviceStage::Settings, error);
        if (const int error = verify(wanted, speed))
            return failed(DeviceStage::Settings, error);
        marks_.setReplacement(s.Parity.Check && s.Parity.Replace, s.Parity.ReplaceChar);
        return failed(DeviceStage::Settings, applyModemLines(s.FlowControl));
    }

    WaitResult waitInput(int timeoutMs, const WakeSignal& wake) override {
        pollfd fds[2] = {{static_cast<int>(wake.native()), POLLIN, 0}, {fd_, POLLIN, 0}};
        const int result = ::poll(fds, 2, timeoutMs);
        if (result < 0)
            // A signal cut the wait short: nothing happened.
            return errno == EINTR ? WaitResult{}
                                  : WaitResult{WaitEnd::Failed, failed(DeviceStage::InUse)};
        if (result == 0)
            return {};
        if (fds[1].revents & POLLNVAL)
            return {WaitEnd::Failed, failed(DeviceStage::InUse, EBADF)};
        // A hang-up leaves what was received before it readable: the read that follows takes it
        // and tells the loss itself.
        if (fds[1].revents & (POLLHUP | POLLERR))
            return {WaitEnd::Failed, failed(DeviceStage::InUse, EIO)};
        if (fds[1].revents & POLLIN)
            return {WaitEnd::Device};
        if (fds[0].revents & POLLNVAL)
            return {WaitEnd::Failed, failed(DeviceStage::InUse, EBADF)};
        return {WaitEnd::Signalled};
    }

    DeviceError takeInput(DeviceInput& input) override {
        if (fd_ < 0)
            return notOpen();
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                marks_.decode(buffer, static_cast<std::size_t>(got), input);
                // A short read took everything there was; what comes later wakes the poll.
                if (static_cast<std::size_t>(got) < sizeof buffer)
                    break;
                continue;
            }
            if (got == 0) {
                // Readable but nothing to read: the far side hung up.
                input.failure = failed(DeviceStage::InUse, EIO);
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                input.failure = failed(DeviceStage::InUse);
            break;
        }
        countErrors(input);
        return {};
    }

    DeviceError write(const char* data, std::size_t count, int timeoutMs, const WakeSignal& cancel,
                      std::size_t& written) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = timeoutMs < 0 ? Clock::time_point::max()
                                            : Clock::now() + std::chrono::milliseconds(timeoutMs);
        written = 0;
        while (written < count) {
            const ssize_t n = ::write(fd_, data + written, count - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return failed(DeviceStage::InUse);
            int waitMs = -1;
            if (deadline != Clock::time_point::max()) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    break;
                waitMs = static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30));
            }
            pollfd fds[2] = {{fd_, POLLOUT, 0}, {static_cast<int>(cancel.native()), POLLIN, 0}};
            if (::poll(fds, 2, waitMs) < 0 && errno != EINTR)
                return failed(DeviceStage::InUse);
            // A hang-up counts as writable: the write that follows reports the failure.
            if (fds[1].revents & POLLIN)
                break;
        }
        return {};
    }

    DeviceError outputQueued(int& count) override {
        count = 0;
        if (::ioctl(fd_, TIOCOUTQ, &count) != 0)
            return failed(DeviceStage::InUse);
        return {};
    }

    DeviceError purge(bool input, bool output) override {
        if (fd_ < 0)
            return notOpen();
        const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
        if ((input || output) && ::tcflush(fd_, which) != 0)
            return failed(DeviceStage::InUse);
        if (input)
            marks_.reset();
        return {};
    }

    DeviceError modemSignals(TComSignals& signals) override {
        signals.clear();
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0)
            return notSupported(errno) ? DeviceError{} : failed(DeviceStage::InUse);
        if (lines & TIOCM_CTS)
            signals.insert(csCTS);
        if (lines & TIOCM_DSR)
            signals.insert(csDSR);
        if (lines & TIOCM_RNG)
            signals.insert(csRing);
        if (lines & TIOCM_CAR)
            signals.insert(csRLSD);
        return {};
    }

private:
    static DeviceError fail(int fd, int error) {
        ::close(fd);
        return failed(DeviceStage::Opening, error);
    }

    // The device must hold what was set; a driver that quietly ignores a part is refused.
    int verify(const termios& wanted, speed_t speed) const {
        termios actual{};
        if (::tcgetattr(fd_, &actual) != 0)
            return errno;
        // A pseudo-terminal always keeps eight bits without parity.
        const tcflag_t kCflags =
            pseudoTerminal_ ? tcflag_t{CSTOPB} : tcflag_t{CSIZE | PARENB | PARODD | CSTOPB};
        constexpr tcflag_t kIflags = PARMRK | INPCK | IXON | IXOFF | ISTRIP | IGNBRK | BRKINT;
        if ((actual.c_cflag & kCflags) != (wanted.c_cflag & kCflags) ||
            (actual.c_iflag & kIflags) != (wanted.c_iflag & kIflags) ||
            (actual.c_lflag & ICANON) != 0)
            return EINVAL;
        if (speed != B0 && ::cfgetospeed(&actual) != speed)
            return EINVAL;
        return 0;
    }

    int applyModemLines(const FlowControlSettings& flow) {
        auto set = [this](int line, bool on) {
            if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && !notSupported(errno))
                return errno;
            return 0;
        };
        if (const int error = set(TIOCM_DTR, flow.ControlDTR != dtrDisable))
            return error;
        if (flow.ControlRTS != rtsHandshake)
            return set(TIOCM_RTS, flow.ControlRTS == rtsEnable);
        return 0;
    }

    // Which errors the marks were, and overruns (which leave no mark), from the driver's
    // counters where it keeps them.
    void countErrors(DeviceInput& input) {
        const bool marked = marks_.takeMarkedErrors();
        serial_icounter_struct now{};
        if (!hasCounts_ || ::ioctl(fd_, TIOCGICOUNT, &now) != 0) {
            if (marked)
                input.errors.insert(ceFrame);
            return;
        }
        if (now.frame != counts_.frame)
            input.errors.insert(ceFrame);
        if (now.parity != counts_.parity)
            input.errors.insert(ceRxParity);
        if (now.overrun != counts_.overrun)
            input.errors.insert(ceOverrun);
        if (now.buf_overrun != counts_.buf_overrun)
            input.errors.insert(ceRxOver);
        if (marked && now.frame == counts_.frame && now.parity == counts_.parity)
            input.errors.insert(ceFrame);
        counts_ = now;
    }

    // The majors of the pseudo-terminal slaves (136 to 143).
    static constexpr unsigned kPtySlaveMajor = 136;

    int fd_ = -1;
    bool pseudoTerminal_ = false;
    termios saved_{};
    bool hasSaved_ = false;
    MarkedInput marks_;
    bool hasCounts_ = false;
    serial_icounter_struct counts_{};
};

} // namespace

std::unique_ptr<PortBackend> makeDeviceBackend() {
    return std::make_unique<PosixBackend>();
}

std::string devicePathOf(const std::string& portName) {
    if (!portName.empty() && portName.front() == '/')
        return portName;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (portName.size() > 3 && upper(portName[0]) == 'C' && upper(portName[1]) == 'O' &&
        upper(portName[2]) == 'M') {
        const std::string digits = portName.substr(3);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 9) {
            const int number = std::stoi(digits);
            if (number >= 1)
                return "/dev/ttyS" + std::to_string(number - 1);
        }
    }
    return "/dev/" + portName;
}

std::string deviceGroupOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

} // namespace serial
