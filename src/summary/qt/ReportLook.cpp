/*
 * Shared drawing helpers for the PDF reports: the report font, millimetre to device-unit
 * conversion, A4 page set-up, table rows and heads placed by a TableLayout, and the common heading
 * and footer. millimetres() assumes the writer's resolution is kReportResolution, so setUpReport
 * must run before any painting.
 */
#include "summary/qt/ReportLook.h"

#include "framework/qt/StationFonts.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace summary {

// The style hint tells Qt to choose a sans-serif face if the station font is not available.
QFont reportFont(double points, bool bold) {
    QFont font(framework::kStationSans);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Device units follow the resolution in dots per inch: at R dpi, 25.4 mm is R units and 5 mm is
// 5R/25.4.
double millimetres(double mm) {
    return mm * kReportResolution / 25.4;
}

// Margins are 15 mm on the left, top and right, and 12 mm at the bottom.
void setUpReportPages(QPagedPaintDevice& pages) {
    pages.setPageSize(QPageSize(QPageSize::A4));
    pages.setPageOrientation(QPageLayout::Portrait);
    pages.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
}

void setUpReport(QPdfWriter& writer, const QString& title) {
    setUpReportPages(writer);
    // This resolution is what millimetres() computes with, so the two must agree.
    writer.setResolution(kReportResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("TAMLOR UF-300 adatgyűjtő"));
}

void drawRow(QPainter& painter, const TableLayout& table, double top, const QStringList& cells) {
    double x = table.left;
    // Each cell's text is inset by a fifth of the row height on both sides; the first column is
    // left-aligned and the others right-aligned.
    const double pad = table.rowHeight * 0.2;
    for (int column = 0; column < cells.size(); ++column) {
        const double width = table.widths[static_cast<std::size_t>(column)];
        const Qt::Alignment align =
            (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        painter.drawText(QRectF(x + pad, top, width - 2 * pad, table.rowHeight), align,
                         cells[column]);
        x += width;
    }
}

double tableWidth(const TableLayout& table) {
    double width = 0;
    for (double column : table.widths)
        width += column;
    return width;
}

double drawHead(QPainter& painter, const TableLayout& table, double top, const QStringList& heads) {
    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setBold(true);
    painter.setFont(bold);
    drawRow(painter, table, top, heads);
    painter.setFont(plain);
    // The rule sits at the bottom of the head row, and the return value, 0.5 mm below it, is where
    // the first row starts.
    const double rule = top + table.rowHeight;
    painter.setPen(QPen(Qt::black, millimetres(0.25)));
    painter.drawLine(QPointF(table.left, rule), QPointF(table.left + tableWidth(table), rule));
    return rule + millimetres(0.5);
}

double paintReportHeading(QPainter& painter, const QRectF& page, const QString& title,
                          const QStringList& entries) {
    // The title takes 10 mm and the gap 2 mm, then each entry takes 5 mm, so four entries end at
    // 32 mm, the value returned.
    double y = 0;
    painter.setFont(reportFont(16, true));
    const double titleHeight = millimetres(10);
    painter.drawText(QRectF(0, y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    y += titleHeight + millimetres(2);

    painter.setFont(reportFont(10));
    const double line = millimetres(5);
    for (const QString& entry : entries) {
        painter.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, entry);
        y += line;
    }
    return y;
}

void paintReportFooter(QPainter& painter, const QRectF& page, const QString& caption, int number,
                       int pages) {
    const QFont font = painter.font();
    painter.setFont(reportFont(8));
    // The footer fills the last 5 mm of the page, with the caption on the left and number/pages on
    // the right; the caller's font is restored afterwards.
    const QRectF footer(0, page.height() - millimetres(5), page.width(), millimetres(5));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1/%2. oldal").arg(number).arg(pages));
    painter.setFont(font);
}

} // namespace summary
