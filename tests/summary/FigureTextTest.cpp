/*
 * Checks the text helpers of the day summary against fixed expectations. It covers decimal and
 * percent text with a decimal comma, the step between count marks on a chart axis, and the
 * histogram's counting and its choice of bars to draw. It also covers the table rows, measure
 * lines and notes built from a DayFigures value, and the path of a day's PDF report. Each test
 * builds its input in place and reads no files.
 */
#include "summary/FigureText.h"

#include "framework/PathSeparator.h"
#include "summary/Histogram.h"
#include "summary/ReportPath.h"
#include "summary/SummaryTable.h"

#include <gtest/gtest.h>

namespace {

using summary::Histogram;

// A tie such as 57.25 is expected to give "57,2" while 57.36 gives "57,4", and -0.04 rounds to a
// zero written without its sign.
TEST(FigureTextTest, DecimalCommaAndNoNegativeZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {57.25, 1, "57,2"}, {57.36, 1, "57,4"}, {95.5, 1, "95,5"},   {12, 0, "12"},
        {0, 1, "0,0"},      {-0.04, 1, "0,0"},  {-3.25, 2, "-3,25"}, {12345.6, 1, "12345,6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary::decimalText(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(summary::percentText(24.55), "24,6 %");
}

// The expected step is the smallest 1, 2 or 5 times a power of ten for which five steps reach the
// highest count. For 11 it is 5, since 5 × 2 = 10 falls short. For 101 it is 50, since 5 × 20 =
// 100 falls short. The largest int still yields 500000000.
TEST(FigureTextTest, CountMarksStepOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        int highest;
        int step;
    } cases[] = {{0, 1},  {1, 1},   {5, 1},    {6, 2},    {10, 2},        {11, 5},
                 {25, 5}, {26, 10}, {100, 20}, {101, 50}, {50000, 10000}, {2147483647, 500000000}};
    for (const auto& c : cases)
        EXPECT_EQ(summary::countStep(c.highest), c.step) << c.highest;
}

// The expected numbers fit bars 2 wide from 0. The range 40–140 maps to bars 20 up to but not
// including 70, and counts at 31 (bar 15) and 171 (bar 85) widen that to 15 and 86.
TEST(HistogramTest, ShowsTheAskedRangeWidenedToEveryCountedBar) {
    Histogram weights(0, 2, 125);
    EXPECT_EQ(weights.shownBars(40, 140), std::make_pair(std::size_t{20}, std::size_t{70}));
    weights.count(31.0, 1);
    weights.count(171.0, 1);
    EXPECT_EQ(weights.shownBars(40, 140), std::make_pair(std::size_t{15}, std::size_t{86}));
    // Values beyond the bars are counted apart and do not widen the chart.
    weights.count(260.0, 1);
    weights.count(-1.0, 1);
    // 260 lies past the 250 that 125 bars of 2 cover, and -1 lies before 0, so each goes to its
    // own outside count.
    EXPECT_EQ(weights.above, 1);
    EXPECT_EQ(weights.below, 1);
    EXPECT_EQ(weights.shownBars(40, 140), std::make_pair(std::size_t{15}, std::size_t{86}));
    EXPECT_EQ(weights.highest(), 1);
    // A range past the bars is cut to them.
    EXPECT_EQ(Histogram(0, 1, 100).shownBars(-5, 120),
              std::make_pair(std::size_t{0}, std::size_t{100}));
}

} // namespace

namespace {

using summary::DayFigures;
using summary::Outcome;

// Of four carcasses, the three E give "75,0 %" and the one heavy gives "25,0 %". The weight mean
// (95.5 + 130.25) / 2 = 112.875 is written "112,9", and the maximum 130.25 as "130,2", another tie
// that does not round up.
TEST(SummaryTableTest, RowsCarryCountsSharesAndDashesForMeasuresWithoutValues) {
    DayFigures figures;
    figures.counts[static_cast<std::size_t>(Outcome::E)] = 3;
    figures.counts[static_cast<std::size_t>(Outcome::Heavy)] = 1;
    figures.carcasses = 4;
    figures.weight.add(95.5);
    figures.weight.add(130.25);

    const auto rows = summary::outcomeRows(figures);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].caption, "S");
    EXPECT_EQ(rows[1].caption, "E");
    EXPECT_EQ(rows[1].count, "3");
    EXPECT_EQ(rows[1].share, "75,0 %");
    // No processing run yet: the category is still to be chosen.
    EXPECT_EQ(rows[7].caption, "120 kg felett (kategória még nincs)");
    EXPECT_EQ(rows[7].share, "25,0 %");
    EXPECT_EQ(rows[10].caption, "Összesen");
    EXPECT_EQ(rows[10].count, "4");

    const auto measures = summary::measureRows(figures);
    ASSERT_EQ(measures.size(), 4u);
    EXPECT_EQ(measures[0].mean, "112,9");
    EXPECT_EQ(measures[0].min, "95,5");
    EXPECT_EQ(measures[0].max, "130,2");
    EXPECT_EQ(measures[1].mean, "–");
    EXPECT_TRUE(summary::figureNotes(figures).empty());
}

// Coverage lines carry the count of carcasses a group of measures rests on, with an empty mean.
// Both carcasses have a weight (mean 113,0), while lean, backfat and loin share one line for the
// single graded carcass.
TEST(SummaryTableTest, EachMeasureSaysWhichCarcassesItCovers) {
    DayFigures figures;
    figures.weight.add(95.5);
    figures.weight.add(130.5);
    figures.lean.add(57.3);
    const auto lines = summary::measureLines(figures);
    std::vector<std::string> shown;
    for (const summary::MeasureLine& line : lines)
        shown.push_back((line.coverage ? "> " : "") + line.caption + " " + line.mean);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "> Súllyal bíró vágások (2 db) ", "Hasított súly (kg) 113,0",
                         "> 50–120 kg-os osztályozott vágások (1 db) ", "Színhús (%) 57,3",
                         "Szalonna (mm) –", "Karajizom (mm) –"}));
}

TEST(SummaryTableTest, NotesCountTheCarcassesDroppedForWantOfAWeight) {
    DayFigures figures;
    figures.droppedWithoutWeight = 3;
    const auto notes = summary::figureNotes(figures);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("3 minősítés súly nélkül érkezett")) << notes[0];
    EXPECT_NE(notes[0].find("nem kerültek a naplóba"), std::string::npos) << notes[0];
}

// Two lines without a class give the first note, and 5 grading lines against 4 weight lines give a
// second note that names both counts.
TEST(SummaryTableTest, NotesTellOfLinesWithoutNumberAndJournalsOutOfStep) {
    DayFigures figures;
    figures.counts[static_cast<std::size_t>(Outcome::NotGraded)] = 2;
    figures.gradingLines = 5;
    figures.weightLines = 4;
    const auto notes = summary::figureNotes(figures);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].starts_with("2 naplósor")) << notes[0];
    EXPECT_NE(notes[1].find("5, a súlynapló 4 sorból"), std::string::npos) << notes[1];
}

} // namespace

// The expected path joins the given folder, DATA, the platform separator and a name of J followed
// by the two-digit year, month and day.
TEST(ReportPathTest, TheReportLiesBesideTheDayFileUnderItsOwnName) {
    EXPECT_EQ(summary::dayReportPathOf("/station/", std::chrono::year{2024} / 3 / 5),
              std::string("/station/DATA") + framework::kPathSeparator + "J240305.pdf");
}
