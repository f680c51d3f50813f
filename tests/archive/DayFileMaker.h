#pragma once

#include <chrono>
#include <string>

namespace archive_testing {

// A day file as a processing run writes it: "carcasses" rows of weights across every band
// (light, normal with classes, heavy with manual categories), numbered from 1, with this
// instrument serial number. variant changes the measurements, so the same day can be
// written again with other content.
std::string dayFileText(std::chrono::year_month_day date, int carcasses,
                        const std::string& serial = "A1-234", int variant = 0);

// Writes it as DATA/Myymmdd.txt under appDir (made when missing); returns the path.
std::string writeDayFile(const std::string& appDir, std::chrono::year_month_day date, int carcasses,
                         const std::string& serial = "A1-234", int variant = 0);

} // namespace archive_testing
