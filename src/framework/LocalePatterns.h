#pragma once

#include <string>

namespace framework {

// The system's short date pattern in the station's "dd/mm/yyyy" form; separator becomes the
// last character between the date's parts. Empty when the pattern holds anything else, such
// as a month or weekday name.

// A C library pattern such as "%d/%m/%Y".
std::string shortDateFromCPattern(const std::string& pattern, char& separator);
// A Windows pattern such as "M/d/yyyy" or "yyyy. MM. dd.".
std::string shortDateFromWindowsPattern(const std::string& pattern, char& separator);

} // namespace framework
