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

// The steps of replaceFileSafely, for replacements that put several files in place as one.
// Writes bytes to a new temporary file beside path (its name: see TemporaryFiles.h), with
// path's permissions, and flushes it to disk; returns its path. Whether path itself can be
// replaced is not asked here: the bytes are kept even where they cannot go yet.
std::string writeTemporaryBeside(const std::string& path, std::string_view bytes);
// FileError, as putInPlace would give it, when path is a folder or a read-only file.
void checkCanReplace(const std::string& path);
// Renames the temporary over path; on failure (FileError) the temporary stays.
void putInPlace(const std::string& temporary, const std::string& path);
// Makes the renames and removals in path's folder durable.
void syncFolderOf(const std::string& path);

} // namespace framework
