#include "summary/ReportPath.h"

#include "processing/ProcessingRun.h"

#include <filesystem>

namespace summary {

std::string dayReportPathOf(const std::string& appDir, std::chrono::year_month_day date) {
    return appDir + "DATA" + static_cast<char>(std::filesystem::path::preferred_separator) + "J" +
           processing::yymmdd(date) + ".pdf";
}

} // namespace summary
