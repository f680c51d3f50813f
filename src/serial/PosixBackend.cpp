// The Linux device under a port: a tty opened exclusively, in raw mode, with parity, framing
// and break errors marked in the data (PARMRK) and overruns counted by the driver.

#include "serial/PortBackend.h"
#include "serial/Termios2.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace serial {

namespace {

// Pseudo-terminals and some adapters have no modem lines or no exclusive mode.
bool notSupported(int error) {
    return error == EINVAL || error == ENOTTY || error == EOPNOTSUPP;
}

speed_t posixSpeed(int rate) {
    switch (rate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

tcflag_t characterSize(TDataBits bits) {
    switch (bits) {
    case dbFive:
        return CS5;
    case dbSix:
        return CS6;
    case dbSeven:
        return CS7;
    case dbEight:
        return CS8;
    }
    return CS8;
}

class PosixBackend : public PortBackend {
public:
    ~PosixBackend() override { close(); }

    int open(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        // Both locks: TIOCEXCL keeps out other programs, flock also our own second open
        // (and root, whom TIOCEXCL does not stop).
        if (::ioctl(fd, TIOCEXCL) != 0 && !notSupported(errno))
            return fail(fd, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return fail(fd, errno == EWOULDBLOCK ? EBUSY : errno);
        hasSaved_ = ::tcgetattr(fd, &saved_) == 0;
        fd_ = fd;
        mark_ = MarkState::None;
        hasCounts_ = ::ioctl(fd_, TIOCGICOUNT, &counts_) == 0;
        return 0;
    }

    void close() override {
        if (fd_ < 0)
            return;
        ::tcflush(fd_, TCIOFLUSH);
        if (hasSaved_)
            ::tcsetattr(fd_, TCSANOW, &saved_);
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }

    int applyQueueSizes(const BufferSettings&) override { return fd_ >= 0 ? 0 : EBADF; }
    int applyTimeouts(const TimeoutSettings&) override { return fd_ >= 0 ? 0 : EBADF; }

    int applyLineSettings(const PortSettings& s) override {
        termios t{};
        if (::tcgetattr(fd_, &t) != 0)
            return errno;
        const ParitySettings& parity = s.Parity;
        const FlowControlSettings& flow = s.FlowControl;
        t.c_iflag &= ~(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                       IGNPAR | IMAXBEL | IUCLC);
        // Errors and breaks come marked in the data: \377 \0 c, a received \377 doubled.
        t.c_iflag |= PARMRK | INPCK;
        if (flow.XonXoffOut)
            t.c_iflag |= IXON;
        if (flow.XonXoffIn)
            t.c_iflag |= IXOFF;
        t.c_oflag &= ~OPOST;
        t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
        t.c_cflag |= CREAD | CLOCAL | characterSize(s.DataBits);
        switch (parity.Bits) {
        case prNone:
            break;
        case prOdd:
            t.c_cflag |= PARENB | PARODD;
            break;
        case prEven:
            t.c_cflag |= PARENB;
            break;
        case prMark:
            t.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case prSpace:
            t.c_cflag |= PARENB | CMSPAR;
            break;
        }
        if (s.StopBits != sbOneStopBit)
            t.c_cflag |= CSTOPB;
        if (flow.OutCTSFlow || flow.ControlRTS == rtsHandshake)
            t.c_cflag |= CRTSCTS;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        t.c_cc[VSTART] = static_cast<cc_t>(flow.XonChar);
        t.c_cc[VSTOP] = static_cast<cc_t>(flow.XoffChar);

        const int rate = s.BaudRate == brCustom ? s.CustomBaudRate : baudRateValue(s.BaudRate);
        const speed_t speed = posixSpeed(rate);
        if (speed != B0) {
            ::cfsetispeed(&t, speed);
            ::cfsetospeed(&t, speed);
        }
        if (::tcsetattr(fd_, TCSANOW, &t) != 0)
            return errno;
        if (speed == B0)
            if (const int error = setCustomLineSpeed(fd_, rate))
                return error;
        if (const int error = verify(t, speed))
            return error;

        replaceErrors_ = parity.Check && parity.Replace;
        replaceChar_ = parity.ReplaceChar;
        return applyModemLines(flow);
    }

    int waitHandle() const override { return fd_; }

    int takeInput(DeviceInput& input) override {
        if (fd_ < 0)
            return EBADF;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                unmark(buffer, static_cast<std::size_t>(got), input);
                continue;
            }
            if (got == 0) {
                // Readable but nothing to read: the far side hung up.
                input.goneError = EIO;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                input.goneError = errno;
            break;
        }
        countErrors(input);
        return 0;
    }

    int writeSome(const char* data, std::size_t count, std::size_t& written) override {
        written = 0;
        for (;;) {
            const ssize_t n = ::write(fd_, data, count);
            if (n >= 0) {
                written = static_cast<std::size_t>(n);
                return 0;
            }
            if (errno == EINTR)
                continue;
            return errno == EAGAIN ? 0 : errno;
        }
    }

    int waitWritable(int timeoutMs, int cancelFd, bool& ready) override {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        const int result = ::poll(fds, 2, timeoutMs);
        if (result < 0 && errno != EINTR)
            return errno;
        // A hang-up counts as ready: the write that follows reports the failure.
        ready = (fds[0].revents & (POLLOUT | POLLHUP | POLLERR)) != 0;
        return 0;
    }

    int outputQueued(int& count) override {
        count = 0;
        if (::ioctl(fd_, TIOCOUTQ, &count) != 0)
            return errno;
        return 0;
    }

    int purge(bool input, bool output) override {
        if (fd_ < 0)
            return EBADF;
        const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
        if ((input || output) && ::tcflush(fd_, which) != 0)
            return errno;
        if (input)
            mark_ = MarkState::None;
        return 0;
    }

    int modemSignals(TComSignals& signals) override {
        signals.clear();
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0)
            return notSupported(errno) ? 0 : errno;
        if (lines & TIOCM_CTS)
            signals.insert(csCTS);
        if (lines & TIOCM_DSR)
            signals.insert(csDSR);
        if (lines & TIOCM_RNG)
            signals.insert(csRing);
        if (lines & TIOCM_CAR)
            signals.insert(csRLSD);
        return 0;
    }

private:
    enum class MarkState { None, Escape, Error };

    static int fail(int fd, int error) {
        ::close(fd);
        return error;
    }

    // The device must hold what was set; a driver that quietly ignores a part is refused.
    int verify(const termios& wanted, speed_t speed) const {
        termios actual{};
        if (::tcgetattr(fd_, &actual) != 0)
            return errno;
        constexpr tcflag_t kCflags = CSIZE | PARENB | PARODD | CSTOPB;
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

    // Takes the marks out of the received bytes; a mark split across two reads is kept.
    void unmark(const char* bytes, std::size_t count, DeviceInput& input) {
        for (std::size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            switch (mark_) {
            case MarkState::None:
                if (c == '\377')
                    mark_ = MarkState::Escape;
                else
                    input.data += c;
                break;
            case MarkState::Escape:
                if (c == '\0') {
                    mark_ = MarkState::Error;
                } else {
                    // "\377\377" is a received \377.
                    input.data += '\377';
                    if (c != '\377')
                        input.data += c;
                    mark_ = MarkState::None;
                }
                break;
            case MarkState::Error:
                mark_ = MarkState::None;
                if (c == '\0') {
                    input.errors.insert(ceBreak);
                    input.events.insert(evBreak);
                } else {
                    markedErrors_ = true;
                    input.data += replaceErrors_ ? replaceChar_ : c;
                }
                break;
            }
        }
    }

    // Which errors the marks were, and overruns (which leave no mark), from the driver's
    // counters where it keeps them.
    void countErrors(DeviceInput& input) {
        const bool marked = std::exchange(markedErrors_, false);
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

    int fd_ = -1;
    termios saved_{};
    bool hasSaved_ = false;
    MarkState mark_ = MarkState::None;
    bool markedErrors_ = false;
    bool replaceErrors_ = false;
    char replaceChar_ = 0;
    bool hasCounts_ = false;
    serial_icounter_struct counts_{};
};

} // namespace

std::unique_ptr<PortBackend> makePosixBackend() {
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

} // namespace serial
