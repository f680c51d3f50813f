#pragma once

namespace framework {

// Between a folder and its file in the paths the station builds, as the platform writes them.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

} // namespace framework
