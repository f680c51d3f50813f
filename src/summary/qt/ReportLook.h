#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QRectF;

namespace summary {

// The look the station's printed reports share: A4 upright, its margins and resolution, the
// station's font, tables drawn cell by cell, a footer with the page number.

inline constexpr int kReportResolution = 300;

QFont reportFont(double points, bool bold = false);
double millimetres(double mm);

// A4 upright with the reports' margins and resolution: a PDF's pages and a printer's.
void setUpReportPages(QPagedPaintDevice& pages);
// The pages, title and creator of a report as a PDF.
void setUpReport(QPdfWriter& writer, const QString& title);

// One table drawn cell by cell: the first column left-aligned, the others right-aligned.
struct TableLayout {
    double left;
    std::vector<double> widths;
    double rowHeight;
};

void drawRow(QPainter& painter, const TableLayout& table, double top, const QStringList& cells);
double tableWidth(const TableLayout& table);
// Column heads in bold with a rule under them; returns the top of the first row.
double drawHead(QPainter& painter, const TableLayout& table, double top, const QStringList& heads);

// A report's first lines from the top of the page: its title, large and bold, then a line for
// each entry (what, when, where from). Leaves the painter in the entries' font and returns the
// height below them.
double paintReportHeading(QPainter& painter, const QRectF& page, const QString& title,
                          const QStringList& entries);

// The footer: what the report is on the left, "page/pages. oldal" on the right.
void paintReportFooter(QPainter& painter, const QRectF& page, const QString& caption, int number,
                       int pages);

} // namespace summary
