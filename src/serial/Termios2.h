#pragma once

namespace serial {

// Sets a line speed outside the POSIX list (the termios2 interface with BOTHER) and reads it
// back; 0 on success or the system error number. Kept apart: the kernel's termios header
// clashes with the C library's.
int setCustomLineSpeed(int fd, int bitsPerSecond);

} // namespace serial
