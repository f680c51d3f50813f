/*
 * Reads two keys of di300.ini through serial::ReadProfileString. A missing key gives an empty
 * string.
 */
#include "archive/ArchiveSettings.h"

#include "serial/ProfileFile.h"

namespace archive {

std::string archiveConnectionOf(const std::string& iniPath) {
    return serial::ReadProfileString(iniPath, "Archive", "Connection", "");
}

std::string configuredSerialOf(const std::string& iniPath) {
    return serial::ReadProfileString(iniPath, "Site", "SerialNumber", "");
}

} // namespace archive
