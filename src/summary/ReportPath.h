#pragma once

#include <chrono>
#include <string>

namespace summary {

// AppDir + DATA/Jyymmdd.pdf: the day report beside the day file (Myymmdd.txt), never its name.
std::string dayReportPathOf(const std::string& appDir, std::chrono::year_month_day date);

} // namespace summary
