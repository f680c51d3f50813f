/*
 * Tests how summary::weightChart and summary::leanChart turn a day's figures into bars, marks,
 * spans and a note. Each case builds a day from in-memory grading and weight journals through
 * DaySummary::rebuild. It then checks where carcasses land and which colour each bar takes from
 * its band or class. It also checks that no bar straddles a band limit and how the shown range is
 * cut at its ends.
 */
#include "summary/Charts.h"

#include "JournalLines.h"
#include "processing/EuropClass.h"
#include "processing/JournalPair.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using processing_testing::gradingLine;
using processing_testing::weightLine;
using summary::BarChart;
using summary::Colour;
using summary::Outcome;
using summary::outcomeColour;

// The figures of a day of carcasses with these weights (kg) and lean % texts.
summary::DayFigures dayOf(const std::vector<std::string>& weights,
                          const std::vector<std::string>& leans = {}) {
    // Each weight is paired with a lean of 57.3, and each lean with a weight of 95.5 kg inside the
    // normal band, so only the varied value decides the bar.
    instrument::MemoryJournalView grading, weighed;
    for (const std::string& weight : weights) {
        grading.appendLine(gradingLine("17", "12.5", "45.6", "57.3"));
        weighed.appendLine(weightLine(weight));
    }
    for (const std::string& lean : leans) {
        grading.appendLine(gradingLine("17", "12.5", "45.6", lean));
        weighed.appendLine(weightLine("095.5"));
    }
    summary::DaySummary summary;
    // The comma is the decimal separator the journal numbers are read with.
    summary.rebuild(grading, weighed, ',');
    return summary.figures();
}

// The one bar that holds a count; fails when there is not exactly one.
const BarChart::Bar* countedBar(const BarChart& chart) {
    const BarChart::Bar* counted = nullptr;
    for (const BarChart::Bar& bar : chart.bars) {
        if (bar.count == 0)
            continue;
        // A second nonzero bar fails the test, but the loop goes on and the last one found is
        // returned; with none, nullptr comes back and callers must assert on it.
        EXPECT_EQ(counted, nullptr) << "a second bar from " << bar.from;
        counted = &bar;
    }
    EXPECT_NE(counted, nullptr);
    return counted;
}

struct WeightCase {
    const char* weight;
    double barFrom;
    Colour colour;
};

// Lets gtest show a case by its weight in failure messages.
void PrintTo(const WeightCase& c, std::ostream* out) {
    *out << c.weight << " kg";
}

class WeightBarTest : public testing::TestWithParam<WeightCase> {};

TEST_P(WeightBarTest, ACarcassLandsInABarOfItsOwnBand) {
    const BarChart chart = summary::weightChart(dayOf({GetParam().weight}));
    const BarChart::Bar* bar = countedBar(chart);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->from, GetParam().barFrom);
    // Weight bars are 2 kg wide.
    EXPECT_EQ(bar->to, GetParam().barFrom + 2);
    EXPECT_EQ(bar->colour, GetParam().colour);
}

// Bars start on even kilograms, so 49.9 kg falls in 48–50, 122.0 in the bar starting at 122 and
// 1.0 in 0–2; bars below 50 take the light colour and bars above 120 the heavy one.
INSTANTIATE_TEST_SUITE_P(
    BandLimits, WeightBarTest,
    testing::Values(WeightCase{"049.9", 48, outcomeColour(Outcome::Light)},
                    WeightCase{"050.0", 50, summary::normalBandColour()},
                    WeightCase{"119.9", 118, summary::normalBandColour()},
                    // The normal band includes 120 kg: its last bar ends there and holds it.
                    WeightCase{"120.0", 118, summary::normalBandColour()},
                    WeightCase{"120.1", 120, outcomeColour(Outcome::Heavy)},
                    WeightCase{"122.0", 122, outcomeColour(Outcome::Heavy)},
                    WeightCase{"001.0", 0, outcomeColour(Outcome::Light)}));

TEST(WeightChartTest, BarsStartOrEndAtTheBandLimitsWhichAreMarked) {
    // 31 kg falls in the bar from 30 and 171 kg in 170–172, while 300 kg lies above 250 kg and
    // shows only in the note.
    const BarChart chart = summary::weightChart(dayOf({"031.0", "171.0", "300.0"}));
    ASSERT_FALSE(chart.bars.empty());
    for (const BarChart::Bar& bar : chart.bars) {
        // A bar straddles a limit when the limit lies strictly inside it; a limit on either edge
        // is allowed.
        for (double limit : {50.0, 120.0})
            EXPECT_FALSE(bar.from < limit && limit < bar.to) << bar.from;
    }
    EXPECT_EQ(chart.bars.front().from, 30);
    EXPECT_EQ(chart.bars.back().to, 172);
    ASSERT_EQ(chart.marks.size(), 2u);
    EXPECT_EQ(chart.marks[0].at, processing::kNormalWeightFromKg);
    EXPECT_EQ(chart.marks[0].label, "50 kg");
    EXPECT_EQ(chart.marks[1].at, processing::kNormalWeightToKg);
    EXPECT_EQ(chart.marks[1].label, "120 kg");
    EXPECT_EQ(chart.note, "250 kg felett: 1 db (nincs a rajzon)");
    // An empty day still shows the band limits with room either side, and says nothing under it.
    const BarChart empty = summary::weightChart(dayOf({}));
    // With no weights the range still runs from 40 to 140 kg, around both band limits.
    EXPECT_EQ(empty.bars.front().from, 40);
    EXPECT_EQ(empty.bars.back().to, 140);
    EXPECT_EQ(empty.note, "");
}

TEST(LeanChartTest, BarsTakeTheColourOfTheirClassAndTheBordersComeFromTheClassTable) {
    // Leans on either side of the class borders at 40 and 60.
    const BarChart chart = summary::leanChart(dayOf({}, {"39.9", "40.0", "59.9", "60.0"}));
    ASSERT_EQ(chart.bars.front().from, 35);
    ASSERT_EQ(chart.bars.back().to, 70);
    for (const BarChart::Bar& bar : chart.bars) {
        // The class is looked up 0.05 above the bar's lower edge, inside the bar, so the colour is
        // that of the class that holds the whole bar.
        const Outcome expected = summary::classOutcome(processing::EuropClassOf(bar.from + 0.05));
        EXPECT_EQ(bar.colour, outcomeColour(expected)) << bar.from;
        // Lean bars are one percent wide; comparing the count with the condition expects 1 in the
        // bars from 39, 40, 59 and 60 and 0 in all others.
        EXPECT_EQ(bar.count, bar.from == 39 || bar.from == 40 || bar.from == 59 || bar.from == 60)
            << bar.from;
    }
    std::vector<double> borders;
    for (const BarChart::Mark& mark : chart.marks)
        borders.push_back(mark.at);
    // The marks are the inner class borders; the outer edges of the lowest and highest classes lie
    // outside the shown range.
    EXPECT_EQ(borders, (std::vector<double>{40, 45, 50, 55, 60}));
    ASSERT_EQ(chart.spans.size(), processing::kClassBands.size());
    std::string letters;
    for (const BarChart::Span& span : chart.spans) {
        letters += span.label;
        EXPECT_EQ(span.colour, outcomeColour(summary::classOutcome(span.label)));
    }
    // One span for each class, in order from the lowest lean class to the highest.
    EXPECT_EQ(letters, "PORUES");
    // The outer classes are cut to the shown range.
    EXPECT_EQ(chart.spans.front().from, 35);
    EXPECT_EQ(chart.spans.front().to, 40);
    EXPECT_EQ(chart.spans.back().from, 60);
    EXPECT_EQ(chart.spans.back().to, 70);
}

} // namespace
