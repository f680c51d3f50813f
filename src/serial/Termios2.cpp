#include "serial/Termios2.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <cstdlib>

// <sys/ioctl.h> would bring the C library's termios definitions back in.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace serial {

int setCustomLineSpeed(int fd, int bitsPerSecond) {
    if (bitsPerSecond <= 0)
        return EINVAL;
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return errno;
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = static_cast<speed_t>(bitsPerSecond);
    settings.c_ospeed = static_cast<speed_t>(bitsPerSecond);
    if (ioctl(fd, TCSETS2, &settings) != 0)
        return errno;
    termios2 actual{};
    if (ioctl(fd, TCGETS2, &actual) != 0)
        return errno;
    // A UART divides its clock, so the rate it gives may differ a little from the one asked.
    const long difference = std::labs(static_cast<long>(actual.c_ospeed) - bitsPerSecond);
    if (difference * 100 > static_cast<long>(bitsPerSecond) * 3)
        return EINVAL;
    return 0;
}

} // namespace serial
