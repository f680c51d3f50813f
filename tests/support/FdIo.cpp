/*
 * Moves raw bytes through a non-blocking file descriptor with `poll`-based waits. Writing loops
 * until every byte is taken; reading stops at a byte count or a deadline; draining stops when the
 * line stays quiet.
 */
#include "FdIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

void writeAllTo(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            throw std::runtime_error(std::string("write: ") + std::strerror(errno));
        } else {
            // When nothing was written, or the call was interrupted or would block, it waits up to
            // 100 ms for room and tries again. There is no overall time limit, so only a full
            // write or a real error ends the loop.
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, 100);
        }
    }
}

std::string readFrom(int fd, std::size_t count, std::chrono::milliseconds limit) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{fd, POLLIN, 0};
        // On a poll timeout or an interrupted poll, the loop goes back and recomputes the time
        // left; the deadline check ends it.
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        // Asks for no more than is still wanted, so the result never exceeds `count`. End of file,
        // or an error other than would-block or interrupt, returns the partial result.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return got;
}

std::string drainFrom(int fd, std::chrono::milliseconds quiet) {
    std::string got;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // Returns when nothing readable arrives within `quiet`. This includes a hang-up that comes
        // without `POLLIN`.
        if (::poll(&ready, 1, static_cast<int>(quiet.count())) <= 0 || !(ready.revents & POLLIN))
            return got;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return got;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace testing_support
