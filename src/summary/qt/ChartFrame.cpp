/*
 * Draws the parts every chart shares (title, value marks with grid lines, a turned value caption,
 * axes, bottom marks and captions) with one painter and one ink, every size scaled from the font's
 * line height so a window and a printed page come out alike. ChartView fills its whole rectangle
 * with the palette's paper on each paint and hands an inset area to the subclass's paintChart,
 * which builds a ChartFrame over the same painter.
 */
#include "summary/qt/ChartFrame.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace summary {

QString qText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// line_ is the font's height on the painter's own device, so a printer's resolution scales it;
// pen_ is a fourteenth of it but never under 1, e.g. a 12-unit line gives 1 and a 70-unit line
// gives 5; pen_ relies on line_ being declared, and so set, first.
ChartFrame::ChartFrame(QPainter& painter, const ChartInk& ink)
    : painter_(painter), ink_(ink), line_(QFontMetricsF(painter.font(), painter.device()).height()),
      pen_(std::max(1.0, line_ / 14)) {}

// The bold title sits centred in a band 1.3 lines tall at the top of area; the caller's font is
// put back so later text is not bold.
void ChartFrame::paintTitle(const QRectF& area, const QString& title) {
    const QFont plainFont = painter_.font();
    QFont titleFont = plainFont;
    titleFont.setBold(true);
    painter_.setFont(titleFont);
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.drawText(QRectF(area.left(), area.top(), area.width(), line_ * 1.3),
                      Qt::AlignHCenter | Qt::AlignVCenter, title);
    painter_.setFont(plainFont);
}

// The label's box ends 0.2 line left of the plot and is one line tall, centred on y.
void ChartFrame::paintValueMark(const QRectF& plot, double y, double labelWidth,
                                const QString& label) {
    painter_.setPen(QPen(ink_.grid, pen_));
    painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.drawText(
        QRectF(plot.left() - labelWidth - line_ * 0.2, y - line_ / 2, labelWidth, line_),
        Qt::AlignRight | Qt::AlignVCenter, label);
}

// Turning -90 degrees about a point 0.6 line in from area's left, at the plot's middle height,
// lays the box (as long as the plot is tall and centred on that point) up the left side; save and
// restore undo the turn.
void ChartFrame::paintValueCaption(const QRectF& area, const QRectF& plot, const QString& caption) {
    painter_.save();
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.translate(area.left() + line_ * 0.6, plot.center().y());
    painter_.rotate(-90);
    painter_.drawText(QRectF(-plot.height() / 2, -line_ / 2, plot.height(), line_), Qt::AlignCenter,
                      caption);
    painter_.restore();
}

void ChartFrame::paintAxes(const QRectF& plot) {
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter_.drawLine(plot.bottomLeft(), plot.topLeft());
}

void ChartFrame::paintBottomMark(const QRectF& plot, double x, const QString& label) {
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line_ * 0.25));
    painter_.drawText(QRectF(x - line_ * 2, plot.bottom() + line_ * 0.2, line_ * 4, line_),
                      Qt::AlignHCenter | Qt::AlignTop, label);
}

// Rows start 1.2 lines under the axis, below the bottom marks' labels, and each further row is one
// line lower.
void ChartFrame::paintBottomCaption(const QRectF& plot, int row, const QString& caption) {
    painter_.setPen(QPen(ink_.text, pen_));
    painter_.drawText(QRectF(plot.left(), plot.bottom() + line_ * (1.2 + row), plot.width(), line_),
                      Qt::AlignHCenter | Qt::AlignTop, caption);
}

// paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
ChartView::ChartView(QSize minimum, QWidget* parent) : QWidget(parent) {
    setMinimumSize(minimum);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::chartChanged(const std::string& title) {
    setAccessibleName(qText(title));
    update();
}

// The ink is read from the palette on each paint, so a theme change shows at the next repaint; the
// chart gets the rectangle inset by 4 pixels on each side.
void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ChartInk ink = screenInk(palette());
    painter.fillRect(rect(), ink.paper);
    paintChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), ink);
}

} // namespace summary
