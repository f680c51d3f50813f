#pragma once

#include "dayfile/DayFileRows.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// One processed day as the archive takes it: the station it belongs to, its date, its rows and
// the hash of the file's bytes, by which an unchanged day is known again.
struct ArchiveDay {
    std::string station; // the instrument serial number, UTF-8
    std::chrono::year_month_day date;
    std::vector<dayfile::DayFileRow> rows;
    std::string contentHash;
};

// Reads the day file of date under the program directory appDir (with its trailing separator).
// The station is the instrument serial number its rows carry; a day without rows belongs to
// configuredSerial (the [Site] SerialNumber, Windows-1250, cut as the day file cuts it).
// A missing or unreadable file raises framework::FileError; a file the archive cannot take
// (rows of several instruments or without one, rows without a slaughter number, no serial
// number at all) raises ArchiveError.
ArchiveDay readArchiveDay(const std::string& appDir, std::chrono::year_month_day date,
                          const std::string& configuredSerial);

// The SHA-256 of bytes in lower-case hexadecimal.
std::string contentHashOf(std::string_view bytes);

} // namespace archive
