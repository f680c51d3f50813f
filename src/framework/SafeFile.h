#pragma once

#include <string>
#include <string_view>

namespace framework {

// Files on disk. Every failure is a FileError whose message names the path and the system's
// reason: "Cannot open file "<path>". <reason>" or "Cannot create file "<path>". <reason>".

bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);

std::string readWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over
// path, so a power cut leaves the old file or the new one, never a torn one. On failure the
// old file is untouched and the temporary file is gone.
void replaceFileSafely(const std::string& path, std::string_view bytes);

} // namespace framework
