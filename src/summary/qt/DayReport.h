#pragma once

#include "summary/DaySummary.h"

#include <QByteArray>
#include <QString>
#include <string>

namespace summary {

// What the report's head says besides the figures.
struct DayReportHeader {
    QString date; // as the date field shows it, "yyyy.mm.dd"
    QString holdingCode;
    QString serialNumber;
    QString permitNumber;
    QString madeAt; // "yyyy.mm.dd HH:MM"
};

// The carcass list's rows on each page after the first, so the pages do not depend on fonts.
inline constexpr int kReportRowsPerPage = 50;

// The first page with the figures and charts, then the carcass list.
int dayReportPageCount(int listedCarcasses);

// The day report as a PDF: A4, the head, both tables, both charts and the list of every
// carcass of the journals (journal line, sequence number, time, weight, backfat, loin, lean %,
// class) with the column heads on each page.
QByteArray dayReportPdf(const DayReportHeader& header, const DaySummary& summary);

// Writes the report to path safely, creating its folder when missing; FileError on failure.
void writeDayReport(const std::string& path, const DayReportHeader& header,
                    const DaySummary& summary);

// Opens the file with the desktop's viewer; false where there is none, and always on the
// offscreen and minimal platforms (tests, headless runs).
bool openInViewer(const std::string& path);

} // namespace summary
