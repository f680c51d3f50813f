#pragma once

#include <string>

namespace framework {

// The operating system's own text for an error number: strerror's on POSIX, the system
// message table's on Windows (for the codes GetLastError gives), without a trailing newline.
std::string systemErrorText(int code);

} // namespace framework
