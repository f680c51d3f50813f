#pragma once

#include "serial/ComTypes.h"

#include <termios.h>

namespace serial {

// The terminal settings of a port's line format: raw mode on top of base, with parity,
// framing and break errors marked in the data (PARMRK) so that the port can report them.
termios rawTermios(const termios& base, const PortSettings& settings);

// The POSIX speed constant of a rate, or B0 when the rate has none (it then goes through
// the kernel's arbitrary-rate interface).
speed_t posixSpeed(int bitsPerSecond);

// The rate the settings ask for, in bits per second.
int lineRate(const PortSettings& settings);

} // namespace serial
