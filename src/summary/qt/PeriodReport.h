#pragma once

#include "summary/ControlChart.h"
#include "summary/PeriodDay.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace summary {

// What the period report's head says besides the figures.
struct PeriodReportHeader {
    QString range;     // "2026.03.01 – 2026.03.28"
    QString reference; // the days the limits come from
    QString source;    // this station, or the archive's stations
    QString madeAt;    // "yyyy.mm.dd HH:MM"
};

// The table's rows on each page, so the pages do not depend on fonts.
inline constexpr int kPeriodRowsPerPage = 45;

// The first page with the two control charts, then the table (its days and the total).
int periodReportPageCount(int days);

// The period report as a PDF, in the day report's look: A4, the head, the control charts of
// lean % and backfat with their limits and the days outside them in words, then the table of
// the days with the column heads on each page.
QByteArray periodReportPdf(const PeriodReportHeader& header, const std::vector<PeriodDay>& days,
                           const ControlChartModel& lean, const ControlChartModel& backfat);

// Writes the report to path safely; FileError on failure.
void writePeriodReport(const std::string& path, const PeriodReportHeader& header,
                       const std::vector<PeriodDay>& days, const ControlChartModel& lean,
                       const ControlChartModel& backfat);

} // namespace summary
