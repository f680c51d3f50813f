/*
 * Draws a control chart: the daily means over the shown dates as a joined line with a dot per day,
 * and, when limits exist, the centre and limit lines named in a right margin, all inside a
 * ChartFrame's title, value marks, axes and date marks. The value range is fitted to the data,
 * widened a little and rounded out to a 1, 2 or 5 step; each date sits in the middle of its own
 * day slot along the plot. ControlChartView keeps one model; setChart stores it and through
 * chartChanged renames the widget and asks for a repaint.
 */
#include "summary/qt/ControlChartView.h"

#include "summary/FigureText.h"
#include "summary/qt/ChartFrame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace summary {

namespace {

// Days since the epoch as a double, so a difference of two dates is a day count.
double dayNumber(Date date) {
    return static_cast<double>(std::chrono::sys_days{date}.time_since_epoch().count());
}

// 1, 2 or 5 times a power of ten, so that about five marks cover the span.
double valueStep(double span) {
    // E.g. a span of 7.3 gives rough 1.46 and power 1, and 2 is the first factor reaching it, so
    // the step is 2; a span of 30 gives rough 6, no factor reaches it, so 10. The span must be
    // above zero for the logarithm.
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// Every how many days a date is written under the axis, so the dates keep apart.
int dateStep(double dayPixels, double labelPixels) {
    // The smallest step whose days are at least a label wide: at 3 pixels a day with a 40-pixel
    // label, 7 days give 21 and fall short, 14 give 42 and are chosen; past 182 days a year is
    // used.
    for (int step : {1, 2, 7, 14, 28, 56, 91, 182}) {
        if (step * dayPixels >= labelPixels)
            return step;
    }
    return 365;
}

// Month and day, each two digits with a leading zero, joined by a dot: the fifth of March gives
// 03.05.
QString monthDay(Date date) {
    return QStringLiteral("%1.%2")
        .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'));
}

} // namespace

void paintControlChart(QPainter& painter, const QRectF& area, const ControlChartModel& chart,
                       const ChartInk& ink) {
    // Every return below restores, so the caller gets its pen, brush, font and render hints back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(painter.font(), painter.device());
    ChartFrame frame(painter, ink);
    const double line = frame.line();
    const double pen = frame.pen();
    frame.paintTitle(area, qText(chart.title));

    // The values shown: every daily mean and every line, with a little room around.
    std::vector<double> values;
    for (const ControlPoint& point : chart.points)
        values.push_back(point.value);
    if (chart.limits)
        values.insert(values.end(), {chart.limits->lower, chart.limits->upper});
    // With neither points nor limits there is no range to scale to, so a centred notice replaces
    // the chart.
    if (values.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Nincs adat a választott napokra."));
        painter.restore();
        return;
    }
    double low = *std::min_element(values.begin(), values.end());
    double high = *std::max_element(values.begin(), values.end());
    // The room is 8% of the range but at least 0.5, so a flat series still has height. E.g. means
    // from 10 to 20: room 0.8 gives 9.2 to 20.8, the step is 5, and the range is rounded out to 5
    // to 25.
    const double room = std::max((high - low) * 0.08, 0.5);
    low -= room;
    high += room;
    const double step = valueStep(high - low);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    // A step of 0.05 gives two decimals, 0.5 one, and 5 none.
    const int decimals = step < 1 ? (step < 0.1 ? 2 : 1) : 0;
    // Only the two end values are measured, plus 0.4 line of gap.
    const double valueLabelWidth =
        std::max(metrics.horizontalAdvance(qText(decimalText(high, decimals))),
                 metrics.horizontalAdvance(qText(decimalText(low, decimals)))) +
        line * 0.4;
    // The limits are named in a margin of their own on the right, clear of the last days.
    const double limitLabelWidth =
        chart.limits ? metrics.horizontalAdvance(QStringLiteral("középvonal 000,00")) + line * 0.4
                     : 0;
    // Left of the plot go 1.2 lines for the turned caption and the value labels; 1.6 lines above
    // it for the title; 4 lines of height go to the title and the dates and caption below.
    const QRectF plot(area.left() + line * 1.2 + valueLabelWidth, area.top() + line * 1.6,
                      area.width() - line * 1.6 - valueLabelWidth - limitLabelWidth,
                      area.height() - line * 4.0);
    // An area too small for a plot keeps only the title.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const double firstDay = dayNumber(chart.shown.from);
    // Days is at least 1, so even a single shown day divides the width into two slots; the +0.5 in
    // xOf puts each date in the middle of its slot.
    const double days = std::max(1.0, dayNumber(chart.shown.to) - firstDay);
    const auto xOf = [&](Date date) {
        return plot.left() + (dayNumber(date) - firstDay + 0.5) / (days + 1) * plot.width();
    };
    const auto yOf = [&](double value) {
        return plot.bottom() - (value - low) / (high - low) * plot.height();
    };

    // Value marks with light lines across, and the value axis's caption.
    for (double value = low; value <= high + step / 2; value += step)
        frame.paintValueMark(plot, yOf(value), valueLabelWidth,
                             qText(decimalText(value, decimals)));
    // Value marks run from low up to high; half a step of slack in the loop keeps high from being
    // lost to rounding in the sum.
    frame.paintValueCaption(area, plot, qText(chart.valueAxis));

    // Centre line and limits, each named beside its right end; names of lines close together
    // are moved apart so they never overlap.
    if (chart.limits) {
        const ControlLimits& limits = *chart.limits;
        const double centreY = yOf(limits.centre);
        // The names of the upper and lower limits are kept at least one line from the centre's
        // name; the lines themselves stay at their true heights.
        const double upperLabel = std::min(yOf(limits.upper), centreY - line);
        const double lowerLabel = std::max(yOf(limits.lower), centreY + line);
        // Each line is 1.5 pens thick in its own style; its name and value, to two decimals, go in
        // the right margin at labelY.
        const auto limitLine = [&](double value, double labelY, const QColor& colour,
                                   Qt::PenStyle style, const QString& name) {
            const double y = yOf(value);
            painter.setPen(QPen(colour, pen * 1.5, style));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(QPen(colour, pen));
            painter.drawText(
                QRectF(plot.right() + line * 0.3, labelY - line / 2, limitLabelWidth, line),
                Qt::AlignLeft | Qt::AlignVCenter,
                name + QLatin1Char(' ') + qText(decimalText(value, 2)));
        };
        limitLine(limits.upper, upperLabel, ink.text, Qt::DashLine, QStringLiteral("felső határ"));
        limitLine(limits.centre, centreY, ink.centre, Qt::SolidLine, QStringLiteral("középvonal"));
        limitLine(limits.lower, lowerLabel, ink.text, Qt::DashLine, QStringLiteral("alsó határ"));
    }

    // The daily means joined in date order; a day outside the limits is a filled square.
    QPainterPath path;
    // Points are joined in the order they are stored; nothing here sorts them by date.
    for (std::size_t i = 0; i < chart.points.size(); ++i) {
        const QPointF at(xOf(chart.points[i].date), yOf(chart.points[i].value));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.setPen(QPen(ink.text, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // Marks are drawn after the line so they cover it: a day within the limits is a circle of 0.22
    // line filled with the paper, a day outside is a filled square 3.2 radii wide.
    const double dot = line * 0.22;
    for (const ControlPoint& point : chart.points) {
        const QPointF at(xOf(point.date), yOf(point.value));
        if (point.side == LimitSide::Within) {
            painter.setPen(QPen(ink.text, pen));
            painter.setBrush(ink.paper);
            painter.drawEllipse(at, dot, dot);
        } else {
            painter.setPen(QPen(ink.outside, pen));
            painter.setBrush(ink.outside);
            painter.drawRect(QRectF(at.x() - dot * 1.6, at.y() - dot * 1.6, dot * 3.2, dot * 3.2));
        }
    }
    // Brush cleared so the frame's later lines and text are not filled.
    painter.setBrush(Qt::NoBrush);

    // Axes and the dates under them.
    frame.paintAxes(plot);
    // A date needs its "00.00" width plus one line of gap.
    const int every = dateStep(plot.width() / (days + 1),
                               metrics.horizontalAdvance(QStringLiteral("00.00")) + line);
    // Dates step by every from the first shown day, so the last shown day is marked only when it
    // falls on a step.
    for (std::chrono::sys_days day{chart.shown.from}; day <= std::chrono::sys_days{chart.shown.to};
         day += std::chrono::days{every})
        frame.paintBottomMark(plot, xOf(Date{day}), monthDay(Date{day}));
    // One caption row under the dates, naming the whole shown range.
    frame.paintBottomCaption(
        plot, 0,
        QStringLiteral("Vágási nap (%1 – %2)")
            .arg(qText(dateText(chart.shown.from)), qText(dateText(chart.shown.to))));
    painter.restore();
}

// Minimum size 420 by 220 pixels.
ControlChartView::ControlChartView(QWidget* parent) : ChartView(QSize(420, 220), parent) {}

// The model is moved in, then the widget is renamed for assistive tools and scheduled for repaint.
void ControlChartView::setChart(ControlChartModel chart) {
    chart_ = std::move(chart);
    chartChanged(chart_.title);
}

void ControlChartView::paintChart(QPainter& painter, const QRectF& area,
                                  const ChartInk& ink) const {
    paintControlChart(painter, area, chart_, ink);
}

} // namespace summary
