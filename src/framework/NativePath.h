#pragma once

#include <filesystem>
#include <string>

namespace framework {

// The station's paths are narrow strings in the system's code page, as the Windows "A"
// functions read them; the standard library's path must get the same characters, which on
// Windows means converting through that code page rather than the library's default.
std::filesystem::path nativePath(const std::string& path);
std::string narrowPath(const std::filesystem::path& path);

} // namespace framework
