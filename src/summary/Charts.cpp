/*
 * Builds the bar chart models for lean % and hot carcass weight from the day's histograms, and
 * holds the colours of outcomes and bands. Both charts cut their histogram to a fixed value range
 * with shownBars, and barsOf colours each bar by its midpoint. The lean chart adds a line at each
 * class border inside the range and a captioned span for each class. The weight chart marks the
 * normal band limits and notes the count beyond its last bar.
 */
#include "summary/Charts.h"

#include "processing/EuropClass.h"
#include "processing/JournalPair.h"
#include "summary/FigureText.h"

#include <algorithm>

namespace summary {

namespace {

// The lean charts always show the classes around the borders, the weight chart both band limits
// with room on either side.
constexpr double kLeanShownFrom = 35;
// The shown ranges are in the values' own units: lean in percent, weight in kg.
constexpr double kLeanShownTo = 70;
constexpr double kWeightShownFrom = 40;
constexpr double kWeightShownTo = 140;

// Bars of the histogram from the first to one past the last; every bar's values share the
// colour of any one of them, here its middle.
template <typename ColourOf>
std::vector<BarChart::Bar> barsOf(const Histogram& histogram,
                                  std::pair<std::size_t, std::size_t> shown, ColourOf colourOf) {
    std::vector<BarChart::Bar> bars;
    // The shown pair is a half-open range of bar indices, [first, second).
    for (std::size_t bar = shown.first; bar < shown.second; ++bar) {
        const double from = histogram.lowerEdge(bar);
        const double to = histogram.lowerEdge(bar + 1);
        // The edges come from the histogram's lowerEdge, so a bar from 52 to 53 is coloured by the
        // class of 52.5.
        bars.push_back({from, to, histogram.bins[bar], colourOf((from + to) / 2)});
    }
    return bars;
}

double percentOfTenths(std::int32_t tenths) {
    // Class bands are stored in tenths of a percent: 555 gives 55.5.
    return static_cast<double>(tenths) / 10;
}

Colour bandColour(double weight) {
    switch (processing::weightBandOf(weight)) {
    case processing::WeightBand::Light:
        return outcomeColour(Outcome::Light);
    case processing::WeightBand::Heavy:
        return outcomeColour(Outcome::Heavy);
    // Normal, Zero and None weights all draw in the normal band colour.
    default:
        return normalBandColour();
    }
}

} // namespace

Colour outcomeColour(Outcome outcome) {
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
    // NoClass, Unreadable and NotGraded share the normal band colour.
    default:
        return normalBandColour();
    }
}

Colour normalBandColour() {
    return {0x46, 0x82, 0xb4};
}

BarChart leanChart(const DayFigures& figures) {
    const Histogram& histogram = figures.leanBars;
    BarChart chart;
    chart.title = "Színhús % eloszlása";
    chart.valueAxis = "Színhús (%)";
    chart.countAxis = "Darab";
    const auto shown = histogram.shownBars(kLeanShownFrom, kLeanShownTo);
    chart.bars = barsOf(histogram, shown, [](double lean) {
        return outcomeColour(classOutcome(processing::EuropClassOf(lean)));
    });
    // These are the value-axis edges of the shown bars; marks and spans are clipped to them.
    const double from = histogram.lowerEdge(shown.first);
    const double to = histogram.lowerEdge(shown.second);
    for (const processing::ClassBand& band : processing::kClassBands) {
        const double lower = percentOfTenths(band.firstTenth);
        // One tenth past the band's last tenth is its upper border: a last tenth of 549 gives
        // 55.0.
        const double upper = percentOfTenths(band.lastTenth + 1);
        // The lowest band's lower edge gets no line, and neither does a border on or outside the
        // shown edges, so only borders strictly inside the chart are marked.
        if (band.firstTenth > processing::kClassBands.front().firstTenth && lower > from &&
            lower < to)
            chart.marks.push_back({lower, std::string()});
        // Each class between its borders, cut to the shown range.
        const double spanFrom = std::max(lower, from);
        const double spanTo = std::min(upper, to);
        // A band wholly outside the shown range gets spanTo at or below spanFrom and no caption.
        if (spanTo > spanFrom)
            chart.spans.push_back(
                {spanFrom, spanTo, band.letter, outcomeColour(classOutcome(band.letter))});
    }
    return chart;
}

BarChart weightChart(const DayFigures& figures) {
    const Histogram& histogram = figures.weightBars;
    BarChart chart;
    chart.title = "Hasított súly eloszlása";
    chart.valueAxis = "Hasított súly (kg)";
    chart.countAxis = "Darab";
    chart.bars =
        barsOf(histogram, histogram.shownBars(kWeightShownFrom, kWeightShownTo), bandColour);
    // Both normal band limits are marked whatever the histogram holds, each labelled like "50 kg".
    for (int limit : {processing::kNormalWeightFromKg, processing::kNormalWeightToKg})
        chart.marks.push_back({static_cast<double>(limit), std::to_string(limit) + " kg"});
    // The note gives the upper edge of the last bin with no decimals, and the count of values
    // above it that no bar shows.
    if (histogram.above > 0)
        chart.note = decimalText(histogram.lowerEdge(histogram.bins.size()), 0) +
                     " kg felett: " + std::to_string(histogram.above) + " db (nincs a rajzon)";
    return chart;
}

} // namespace summary
