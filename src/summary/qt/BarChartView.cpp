/*
 * Paints a BarChart in the colours of a ChartInk. The title, count marks, axes and bottom labels
 * are drawn through a ChartFrame, while the spans, bars and marks are drawn here. Layout sizes
 * follow ChartFrame's line height, so the drawing scales with the font. BarChartView keeps one
 * chart and hands painting to paintBarChart through paintChart.
 */
#include "summary/qt/BarChartView.h"

#include "summary/FigureText.h"
#include "summary/qt/ChartFrame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace summary {

namespace {

// Every how many value units the value axis is labelled, so labels keep apart.
double labelStep(double unitPixels, double labelPixels, double barWidth) {
    // Returns the smallest step that is at least one bar wide and keeps labels at least a label's
    // width apart, or 200 when none of these fits.
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (step >= barWidth && step * unitPixels >= labelPixels)
            return step;
    }
    return 200;
}

} // namespace

QColor qColour(Colour colour) {
    // Converts the chart's own colour to a QColor component by component; the result is opaque.
    return {colour.red, colour.green, colour.blue};
}

void paintBarChart(QPainter& painter, const QRectF& area, const BarChart& chart,
                   const ChartInk& ink) {
    painter.save();
    // The paper is filled first, so the whole area is covered before anything is drawn over it.
    painter.fillRect(area, ink.paper);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(painter.font(), painter.device());
    ChartFrame frame(painter, ink);
    const double line = frame.line();
    const double pen = frame.pen();
    frame.paintTitle(area, qText(chart.title));

    int highest = 0;
    for (const auto& bar : chart.bars)
        highest = std::max(highest, bar.count);
    const int step = countStep(highest);
    // Rounds the highest count up to a multiple of step, never below one step, so yOf has a
    // positive scale. With a step of 5, 23 gives 25.
    const int top = std::max(step, (highest + step - 1) / step * step);

    const double countLabelWidth = metrics.horizontalAdvance(QString::number(top)) + line * 0.4;
    const double bottomLines = 2 + (chart.note.empty() ? 0 : 1);
    QRectF plot(area.left() + line * 1.2 + countLabelWidth, area.top() + line * 2.4,
                area.width() - line * 1.7 - countLabelWidth,
                area.height() - line * (2.6 + bottomLines));
    // Without bars, or without room for a plot, only the paper and the title are drawn.
    if (chart.bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const double from = chart.bars.front().from;
    // The value range runs from the first bar's lower edge to the last bar's upper edge.
    const double to = chart.bars.back().to;
    const auto xOf = [&](double value) {
        return plot.left() + (value - from) / (to - from) * plot.width();
    };
    const auto yOf = [&](double count) { return plot.bottom() - count / top * plot.height(); };

    // Count marks with light lines across.
    for (int count = 0; count <= top; count += step)
        frame.paintValueMark(plot, yOf(count), countLabelWidth, QString::number(count));
    frame.paintValueCaption(area, plot, qText(chart.countAxis));

    // Class spans as captions and tinted bands over the plot's top.
    for (const auto& span : chart.spans) {
        const QRectF band(xOf(span.from), plot.top() - line * 1.1, xOf(span.to) - xOf(span.from),
                          line * 1.1);
        QColor tint = qColour(span.colour);
        tint.setAlpha(90);
        painter.fillRect(band, tint);
        painter.setPen(QPen(ink.text, pen));
        painter.drawText(band, Qt::AlignCenter, qText(span.label));
    }

    // Each bar gets an equal slice of the width and fills 84 % of it, leaving 8 % free on each
    // side.
    const double barPixels = plot.width() / chart.bars.size();
    for (const auto& bar : chart.bars) {
        if (bar.count == 0)
            continue;
        const double left = xOf(bar.from) + barPixels * 0.08;
        const QRectF shape(left, yOf(bar.count), barPixels * 0.84, plot.bottom() - yOf(bar.count));
        const QColor colour = qColour(bar.colour);
        painter.fillRect(shape, colour);
        painter.setPen(QPen(colour.darker(140), pen * 0.6));
        painter.drawRect(shape);
    }

    // Marked values: dashed lines across, labels above.
    for (const auto& mark : chart.marks) {
        if (mark.at < from || mark.at > to)
            continue;
        const double x = xOf(mark.at);
        painter.setPen(QPen(ink.mark, pen * 1.4, Qt::DashLine));
        // Unlabelled marks reach up through the span band; labelled ones stop at the plot's top,
        // with the label above.
        painter.drawLine(QPointF(x, plot.top() - (mark.label.empty() ? line * 1.1 : 0)),
                         QPointF(x, plot.bottom()));
        if (!mark.label.empty()) {
            painter.setPen(QPen(ink.mark, pen));
            painter.drawText(QRectF(x - line * 4, plot.top() - line * 1.2, line * 8, line),
                             Qt::AlignCenter, qText(mark.label));
        }
    }

    // Axes, value labels and the value axis's caption.
    frame.paintAxes(plot);
    const double labelEvery =
        labelStep(plot.width() / (to - from), metrics.horizontalAdvance(QStringLiteral("0000")),
                  chart.barWidth());
    // Labels run from the first multiple of labelEvery not below from up to to, and the 1e-9 keeps
    // the last label despite rounding.
    for (double value = std::ceil(from / labelEvery) * labelEvery; value <= to + 1e-9;
         value += labelEvery)
        frame.paintBottomMark(plot, xOf(value), QString::number(value));
    // Row 0 under the value labels holds the axis caption, and row 1 holds the note.
    frame.paintBottomCaption(plot, 0, qText(chart.valueAxis));
    if (!chart.note.empty())
        frame.paintBottomCaption(plot, 1, qText(chart.note));
    painter.restore();
}

BarChartView::BarChartView(QWidget* parent) : ChartView(QSize(420, 230), parent) {}

void BarChartView::setChart(BarChart chart) {
    chart_ = std::move(chart);
    // The title goes to ChartView through chartChanged.
    chartChanged(chart_.title);
}

void BarChartView::paintChart(QPainter& painter, const QRectF& area, const ChartInk& ink) const {
    paintBarChart(painter, area, chart_, ink);
}

} // namespace summary
