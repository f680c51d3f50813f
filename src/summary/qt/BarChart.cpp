/*
 * Builds the lean and weight bar charts from a day's histograms and paints any BarChart with a
 * QPainter. Every margin and stroke is sized from the font height, so the same drawing fits a
 * widget or a page. leanChart and weightChart choose the shown bins, colour each bar by the class
 * or weight band of its middle value, and add marks, spans and a note. paintBarChart lays out the
 * title, count grid, spans, bars, marks and axes in that order, later layers over earlier ones.
 * BarChartView keeps one chart and repaints it on each paint event.
 */
#include "summary/qt/BarChart.h"

#include "processing/EuropClass.h"
#include "processing/JournalPair.h"
#include "summary/FigureText.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace summary {

namespace {

// The class borders of lean %, and the band limits of weight.
constexpr double kClassBorders[] = {40, 45, 50, 55, 60};
// These limits are used only for the marked lines; the bar colours come from
// processing::weightBandOf.
constexpr double kLightLimit = 50;
constexpr double kHeavyLimit = 120;

Outcome classOfLean(double percent) {
    // The letter from EuropClassOf is matched against the class outcomes. A letter outside
    // kClasses gives NoClass and so the default colour.
    const std::string letter = processing::EuropClassOf(percent);
    for (Outcome outcome : kClasses) {
        if (outcomeLetter(outcome) == letter)
            return outcome;
    }
    return Outcome::NoClass;
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Bars of the histogram from the first to one past the last, coloured by their middle value.
template <typename Colour>
std::vector<BarChart::Bar> barsOf(const Histogram& histogram,
                                  std::pair<std::size_t, std::size_t> shown, Colour colourOf) {
    std::vector<BarChart::Bar> bars;
    for (std::size_t bar = shown.first; bar < shown.second; ++bar) {
        const double from = histogram.lowerEdge(bar);
        // Colour is judged at the bar's middle rather than its lower edge: with a width of 1, the
        // bar from 54 is coloured as 54.5.
        bars.push_back({from, histogram.bins[bar], colourOf(from + histogram.width / 2)});
    }
    return bars;
}

// Every how many value units the value axis is labelled, so labels keep apart.
double labelStep(double unitPixels, double labelPixels, double barWidth) {
    // Takes the smallest step that is at least one bar wide and puts labels at least a label's
    // width apart. With a bar width of 2, 6 pixels per unit and 30-pixel labels, 1 and 2 (only 12
    // px) are rejected and 5 is returned. 200 is used when none fits.
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (step >= barWidth && step * unitPixels >= labelPixels)
            return step;
    }
    return 200;
}

} // namespace

QColor outcomeColour(Outcome outcome) {
    switch (outcome) {
    case Outcome::S:
        return {0x1b, 0x78, 0x37};
    case Outcome::E:
        return {0x5a, 0xae, 0x61};
    case Outcome::U:
        return {0xa6, 0xd9, 0x6a};
    case Outcome::R:
        return {0xfe, 0xe0, 0x8b};
    case Outcome::O:
        return {0xfd, 0xae, 0x61};
    case Outcome::P:
        return {0xd7, 0x30, 0x27};
    case Outcome::Light:
        return {0x9e, 0x9e, 0x9e};
    case Outcome::Heavy:
        return {0x8b, 0x1a, 0x1a};
    default:
        // Any other outcome, including NoClass, which the weight chart uses for the middle band,
        // gets this blue.
        return {0x46, 0x82, 0xb4};
    }
}

BarChart leanChart(const DayFigures& figures) {
    const Histogram& histogram = figures.leanBars;
    BarChart chart;
    chart.title = QStringLiteral("Színhús % eloszlása");
    chart.valueAxis = QStringLiteral("Színhús (%)");
    chart.countAxis = QStringLiteral("Darab");
    chart.barWidth = histogram.width;
    // Only the bins between 35 and 70 % are shown, as shownBars chooses them.
    chart.bars = barsOf(histogram, histogram.shownBars(35, 70),
                        [](double lean) { return outcomeColour(classOfLean(lean)); });
    const double from = histogram.lowerEdge(histogram.shownBars(35, 70).first);
    const double to = histogram.lowerEdge(histogram.shownBars(35, 70).second);
    for (double border : kClassBorders) {
        // A border lying on the range's edge is left out. These marks carry no label, so the
        // painter extends their line up through the span band.
        if (border > from && border < to)
            chart.marks.push_back({border, QString()});
    }
    // Each class between its borders, cut to the shown range.
    const double edges[] = {from, 40, 45, 50, 55, 60, to};
    const Outcome classes[] = {Outcome::P, Outcome::O, Outcome::R,
                               Outcome::U, Outcome::E, Outcome::S};
    for (std::size_t i = 0; i < std::size(classes); ++i) {
        const double spanFrom = std::max(edges[i], from);
        const double spanTo = std::min(edges[i + 1], to);
        if (spanTo > spanFrom)
            chart.spans.push_back(
                {spanFrom, spanTo, text(outcomeLetter(classes[i])), outcomeColour(classes[i])});
    }
    return chart;
}

BarChart weightChart(const DayFigures& figures) {
    const Histogram& histogram = figures.weightBars;
    BarChart chart;
    chart.title = QStringLiteral("Hasított súly eloszlása");
    chart.valueAxis = QStringLiteral("Hasított súly (kg)");
    chart.countAxis = QStringLiteral("Darab");
    chart.barWidth = histogram.width;
    const auto shown = histogram.shownBars(40, 140);
    chart.bars = barsOf(histogram, shown, [](double weight) {
        switch (processing::weightBandOf(weight)) {
        case processing::WeightBand::Light:
            return outcomeColour(Outcome::Light);
        case processing::WeightBand::Heavy:
            return outcomeColour(Outcome::Heavy);
        default:
            return outcomeColour(Outcome::NoClass);
        }
    });
    chart.marks = {{kLightLimit, QStringLiteral("50 kg")}, {kHeavyLimit, QStringLiteral("120 kg")}};
    // Counts above the histogram's last bin are not drawn, so the note states them, quoting the
    // upper edge of the last bin.
    if (histogram.above > 0)
        chart.note = QStringLiteral("%1 kg felett: %2 db (nincs a rajzon)")
                         .arg(histogram.lowerEdge(histogram.bins.size()))
                         .arg(histogram.above);
    return chart;
}

void paintBarChart(QPainter& painter, const QRectF& area, const BarChart& chart) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    // Strokes grow with the font and are never thinner than one unit.
    const double pen = std::max(1.0, line / 14);

    const QFont plainFont = painter.font();
    QFont titleFont = plainFont;
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.3),
                     Qt::AlignHCenter | Qt::AlignVCenter, chart.title);
    painter.setFont(plainFont);

    int highest = 0;
    for (const auto& bar : chart.bars)
        highest = std::max(highest, bar.count);
    const int step = countStep(highest);
    // top rounds the highest count up to a multiple of step and is at least one step, so yOf
    // always has a positive scale. With a step of 5, a highest count of 23 gives 25.
    const int top = std::max(step, (highest + step - 1) / step * step);

    const double countLabelWidth = metrics.horizontalAdvance(QString::number(top)) + line * 0.4;
    const double bottomLines = 2 + (chart.note.isEmpty() ? 0 : 1);
    QRectF plot(area.left() + line * 1.2 + countLabelWidth, area.top() + line * 2.4,
                area.width() - line * 1.7 - countLabelWidth,
                area.height() - line * (2.6 + bottomLines));
    // Without bars, or when the area leaves no room for a plot, only the title is drawn.
    if (chart.bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const double from = chart.bars.front().from;
    // The bars are taken to be in order and adjacent, each barWidth wide.
    const double to = chart.bars.back().from + chart.barWidth;
    const auto xOf = [&](double value) {
        return plot.left() + (value - from) / (to - from) * plot.width();
    };
    const auto yOf = [&](double count) { return plot.bottom() - count / top * plot.height(); };

    // Count marks with light lines across.
    for (int count = 0; count <= top; count += step) {
        const double y = yOf(count);
        painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), pen));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(Qt::black, pen));
        painter.drawText(
            QRectF(plot.left() - countLabelWidth - line * 0.2, y - line / 2, countLabelWidth, line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    painter.save();
    // The count caption is turned a quarter turn and centred on the plot's height, left of the
    // labels.
    painter.translate(area.left() + line * 0.6, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter,
                     chart.countAxis);
    painter.restore();

    // Class spans as captions and tinted bands over the plot's top.
    for (const auto& span : chart.spans) {
        const QRectF band(xOf(span.from), plot.top() - line * 1.1, xOf(span.to) - xOf(span.from),
                          line * 1.1);
        QColor tint = span.colour;
        // The tint is partly transparent so it stays light behind the black label.
        tint.setAlpha(90);
        painter.fillRect(band, tint);
        painter.setPen(QPen(Qt::black, pen));
        painter.drawText(band, Qt::AlignCenter, span.label);
    }

    // Each bar takes an equal share of the plot width, which lines up with xOf because the bars
    // are adjacent and equally wide.
    const double barPixels = plot.width() / chart.bars.size();
    for (const auto& bar : chart.bars) {
        if (bar.count == 0)
            continue;
        const double left = xOf(bar.from) + barPixels * 0.08;
        const QRectF shape(left, yOf(bar.count), barPixels * 0.84, plot.bottom() - yOf(bar.count));
        painter.fillRect(shape, bar.colour);
        painter.setPen(QPen(bar.colour.darker(140), pen * 0.6));
        painter.drawRect(shape);
    }

    // Marked values: dashed lines across, labels above.
    for (const auto& mark : chart.marks) {
        // Marks outside the drawn range, such as 120 kg when the bars stop lower, are skipped.
        if (mark.at < from || mark.at > to)
            continue;
        const double x = xOf(mark.at);
        painter.setPen(QPen(QColor(0x80, 0x00, 0x00), pen * 1.4, Qt::DashLine));
        // Unlabelled marks reach up through the span band; labelled ones stop at the plot's top,
        // with their label above.
        painter.drawLine(QPointF(x, plot.top() - (mark.label.isEmpty() ? line * 1.1 : 0)),
                         QPointF(x, plot.bottom()));
        if (!mark.label.isEmpty()) {
            painter.setPen(QPen(QColor(0x80, 0x00, 0x00), pen));
            painter.drawText(QRectF(x - line * 4, plot.top() - line * 1.2, line * 8, line),
                             Qt::AlignCenter, mark.label);
        }
    }

    // Axes, value labels and the value axis's caption.
    painter.setPen(QPen(Qt::black, pen));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    const double labelEvery =
        labelStep(plot.width() / (to - from), metrics.horizontalAdvance(QStringLiteral("0000")),
                  chart.barWidth);
    // Starts at the first multiple of labelEvery not below from. The 1e-9 lets a label land on to
    // despite rounding in the repeated sums.
    for (double value = std::ceil(from / labelEvery) * labelEvery; value <= to + 1e-9;
         value += labelEvery) {
        const double x = xOf(value);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + line * 0.25));
        painter.drawText(QRectF(x - line * 2, plot.bottom() + line * 0.2, line * 4, line),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(value));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.2, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, chart.valueAxis);
    if (!chart.note.isEmpty())
        painter.drawText(QRectF(plot.left(), plot.bottom() + line * 2.2, plot.width(), line),
                         Qt::AlignHCenter | Qt::AlignTop, chart.note);
    painter.restore();
}

BarChartView::BarChartView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(420, 230);
    // The paint event fills the whole widget white, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarChartView::setChart(BarChart chart) {
    chart_ = std::move(chart);
    // The title doubles as the accessible name, and update schedules a repaint.
    setAccessibleName(chart_.title);
    update();
}

void BarChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintBarChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), chart_);
}

} // namespace summary
