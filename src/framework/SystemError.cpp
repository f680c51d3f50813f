#include "framework/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstring>
#endif

namespace framework {

#ifdef _WIN32

std::string systemErrorText(int code) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? std::string(buffer, length) : std::string();
    ::LocalFree(buffer);
    // The message table ends its texts with a line break, which would split the station's
    // one-line error reports.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "System error " + std::to_string(code);
    return text;
}

#else

std::string systemErrorText(int code) {
    return std::strerror(code);
}

#endif

} // namespace framework
