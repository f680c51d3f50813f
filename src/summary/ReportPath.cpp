/*
 * Builds the day report's PDF path under the DATA folder; appDir is prefixed as given, so it must
 * already end with a separator.
 */
#include "summary/ReportPath.h"

#include "framework/PathSeparator.h"
#include "processing/ProcessingRun.h"

namespace summary {

std::string dayReportPathOf(const std::string& appDir, std::chrono::year_month_day date) {
    return appDir + "DATA" + framework::kPathSeparator + "J" + processing::yymmdd(date) + ".pdf";
}

} // namespace summary
