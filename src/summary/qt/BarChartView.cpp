#include "summary/qt/BarChartView.h"

#include "summary/FigureText.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace summary {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Every how many value units the value axis is labelled, so labels keep apart.
double labelStep(double unitPixels, double labelPixels, double barWidth) {
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (step >= barWidth && step * unitPixels >= labelPixels)
            return step;
    }
    return 200;
}

} // namespace

QColor qColour(Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

void paintBarChart(QPainter& painter, const QRectF& area, const BarChart& chart,
                   const ChartInk& ink) {
    painter.save();
    painter.fillRect(area, ink.paper);
    painter.setPen(QPen(ink.text));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    const double pen = std::max(1.0, line / 14);

    const QFont plainFont = painter.font();
    QFont titleFont = plainFont;
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.3),
                     Qt::AlignHCenter | Qt::AlignVCenter, text(chart.title));
    painter.setFont(plainFont);

    int highest = 0;
    for (const auto& bar : chart.bars)
        highest = std::max(highest, bar.count);
    const int step = countStep(highest);
    const int top = std::max(step, (highest + step - 1) / step * step);

    const double countLabelWidth = metrics.horizontalAdvance(QString::number(top)) + line * 0.4;
    const double bottomLines = 2 + (chart.note.empty() ? 0 : 1);
    QRectF plot(area.left() + line * 1.2 + countLabelWidth, area.top() + line * 2.4,
                area.width() - line * 1.7 - countLabelWidth,
                area.height() - line * (2.6 + bottomLines));
    if (chart.bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const double from = chart.bars.front().from;
    const double to = chart.bars.back().to;
    const auto xOf = [&](double value) {
        return plot.left() + (value - from) / (to - from) * plot.width();
    };
    const auto yOf = [&](double count) { return plot.bottom() - count / top * plot.height(); };

    // Count marks with light lines across.
    for (int count = 0; count <= top; count += step) {
        const double y = yOf(count);
        painter.setPen(QPen(ink.grid, pen));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(ink.text, pen));
        painter.drawText(
            QRectF(plot.left() - countLabelWidth - line * 0.2, y - line / 2, countLabelWidth, line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    painter.save();
    painter.translate(area.left() + line * 0.6, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter,
                     text(chart.countAxis));
    painter.restore();

    // Class spans as captions and tinted bands over the plot's top.
    for (const auto& span : chart.spans) {
        const QRectF band(xOf(span.from), plot.top() - line * 1.1, xOf(span.to) - xOf(span.from),
                          line * 1.1);
        QColor tint = qColour(span.colour);
        tint.setAlpha(90);
        painter.fillRect(band, tint);
        painter.setPen(QPen(ink.text, pen));
        painter.drawText(band, Qt::AlignCenter, text(span.label));
    }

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
        painter.drawLine(QPointF(x, plot.top() - (mark.label.empty() ? line * 1.1 : 0)),
                         QPointF(x, plot.bottom()));
        if (!mark.label.empty()) {
            painter.setPen(QPen(ink.mark, pen));
            painter.drawText(QRectF(x - line * 4, plot.top() - line * 1.2, line * 8, line),
                             Qt::AlignCenter, text(mark.label));
        }
    }

    // Axes, value labels and the value axis's caption.
    painter.setPen(QPen(ink.text, pen));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    const double labelEvery =
        labelStep(plot.width() / (to - from), metrics.horizontalAdvance(QStringLiteral("0000")),
                  chart.barWidth());
    for (double value = std::ceil(from / labelEvery) * labelEvery; value <= to + 1e-9;
         value += labelEvery) {
        const double x = xOf(value);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line * 0.25));
        painter.drawText(QRectF(x - line * 2, plot.bottom() + line * 0.2, line * 4, line),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(value));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.2, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, text(chart.valueAxis));
    if (!chart.note.empty())
        painter.drawText(QRectF(plot.left(), plot.bottom() + line * 2.2, plot.width(), line),
                         Qt::AlignHCenter | Qt::AlignTop, text(chart.note));
    painter.restore();
}

BarChartView::BarChartView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(420, 230);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarChartView::setChart(BarChart chart) {
    chart_ = std::move(chart);
    setAccessibleName(text(chart_.title));
    update();
}

void BarChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ChartInk ink = screenInk(palette());
    painter.fillRect(rect(), ink.paper);
    paintBarChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), chart_, ink);
}

} // namespace summary
