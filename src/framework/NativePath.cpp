/*
 * Converts between the station's narrow path strings and std::filesystem::path. On Windows it goes
 * through the ANSI code page; elsewhere the bytes pass through unchanged.
 */
#include "framework/NativePath.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace framework {

#ifdef _WIN32

std::filesystem::path nativePath(const std::string& path) {
    if (path.empty())
        return {};
    // The first call, with no buffer, returns the number of wide characters needed. The second
    // fills a string of exactly that size, e.g. 12 for a 12-character single-byte path.
    const int size =
        ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return std::filesystem::path(wide);
}

std::string narrowPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    // The same two-call pattern the other way round: size first, then the filled narrow string.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                          size, nullptr, nullptr);
    return narrow;
}

#else

std::filesystem::path nativePath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string narrowPath(const std::filesystem::path& path) {
    return path.string();
}

#endif

} // namespace framework
