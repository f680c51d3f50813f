#pragma once

#include <string>

namespace archive {

// The [Archive] section of di300.ini: Connection= is the libpq connection string of the plant
// archive; empty or missing means the station keeps no archive.
std::string archiveConnectionOf(const std::string& iniPath);
// The [Site] SerialNumber (Windows-1250), which names the station in the archive when a day
// file has no rows to name it.
std::string configuredSerialOf(const std::string& iniPath);

} // namespace archive
