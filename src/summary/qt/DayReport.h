#pragma once

#include "summary/DaySummary.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

class QPagedPaintDevice;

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

// Paints the report onto pages set up by setUpReportPages at kReportResolution (a PDF writer or
// a printer): the head,
// both tables, both charts and the list of every carcass of the journals (journal line,
// sequence number, time, weight, backfat, loin, lean %, class) with the column heads on each
// page. False when the pages cannot be started (a printer that is not there).
bool paintDayReport(QPagedPaintDevice& pages, const DayReportHeader& header,
                    const DaySummary& summary);

// The day report as a PDF on A4.
QByteArray dayReportPdf(const DayReportHeader& header, const DaySummary& summary);

// Writes the report to path safely, creating its folder when missing; FileError on failure.
void writeDayReport(const std::string& path, const DayReportHeader& header,
                    const DaySummary& summary);

// Hands the file to a program that opens it and tells done whether it did: false when the
// program cannot be started or ends with a failure (no viewer for the file's type). Done is
// called once, later, from the event loop.
void openWith(const QString& program, const std::string& path, std::function<void(bool)> done);

// Opens the file with the desktop's viewer (xdg-open on Linux, the file's association on
// Windows); done(false) where there is none, and always on the offscreen and minimal platforms
// (tests, headless runs).
void openInViewer(const std::string& path, std::function<void(bool)> done);

} // namespace summary
