/*
 * Linux form of WakeSignal over a non-blocking eventfd. Raise adds one to the counter, clear reads
 * the counter back to zero, and waits poll for readability. Several raises therefore still need
 * only one clear.
 */
#include "serial/WakeSignal.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace serial {

// eventfd returns -1 on failure, which valid() reads as no resources.
WakeSignal::WakeSignal() : native_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal() {
    if (valid())
        ::close(static_cast<int>(native_));
}

bool WakeSignal::valid() const {
    return native_ >= 0;
}

void WakeSignal::raise() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(static_cast<int>(native_), &one, sizeof one);
}

void WakeSignal::clear() {
    std::uint64_t count = 0;
    // One read takes the whole counter and resets it to zero; being non-blocking, clearing a
    // signal that was never raised returns at once.
    [[maybe_unused]] const auto got = ::read(static_cast<int>(native_), &count, sizeof count);
}

bool WakeSignal::wait(int timeoutMs) const {
    pollfd fd{static_cast<int>(native_), POLLIN, 0};
    // Each retry after EINTR restarts the full timeout, so an interrupted wait can run longer than
    // timeoutMs.
    while (::poll(&fd, 1, timeoutMs) < 0 && errno == EINTR) {
    }
    // On a timeout revents stays 0, so the result is false.
    return (fd.revents & POLLIN) != 0;
}

int WakeSignal::waitEither(const WakeSignal& first, const WakeSignal& second, int timeoutMs) {
    pollfd fds[2] = {{static_cast<int>(first.native_), POLLIN, 0},
                     {static_cast<int>(second.native_), POLLIN, 0}};
    // A poll error reads the same as a timeout.
    if (::poll(fds, 2, timeoutMs) <= 0)
        return 0;
    // When both are raised, first wins.
    return (fds[0].revents & POLLIN) ? 1 : 2;
}

} // namespace serial
