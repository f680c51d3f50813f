/*
 * Tests DaySummary, which pairs grading and weight journal lines by position. For each pair it
 * works out an outcome, and for the day the counts, shares, measure statistics and chart bins.
 * Cases build journals in memory and read them with rebuild, or with follow, which is checked step
 * by step against a fresh rebuild. A run fixture then processes the same journals into a day file.
 * The summary's counts and per-carcass numbers and captions are compared with what that file
 * holds: before the run, in step with it, out of step, and when it cannot be read.
 */
#include "summary/DaySummary.h"

#include "JournalLines.h"
#include "RunFixture.h"
#include "summary/SummaryTable.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using processing_testing::gradingLine;
using processing_testing::weightLine;
using summary::DayFigures;
using summary::DayFileState;
using summary::DaySummary;
using summary::Outcome;

// The five texts exactly as they go into the journal lines, so bad values can be written.
struct Pair {
    std::string sequence, backfat, loin, lean, weight;
};

// Both lines go at the same position of their journals, and that position pairs them.
void append(instrument::MemoryJournalView& grading, instrument::MemoryJournalView& weights,
            const Pair& pair) {
    grading.appendLine(gradingLine(pair.sequence, pair.backfat, pair.loin, pair.lean));
    weights.appendLine(weightLine(pair.weight));
}

struct Day {
    // The journals are filled before rebuild reads them; they stay members so that tests can edit
    // them and rebuild again.
    explicit Day(const std::vector<Pair>& pairs) {
        for (const Pair& pair : pairs)
            append(grading, weights, pair);
        summary.rebuild(grading, weights, ',');
    }
    // A reference into the summary, valid while the Day lives.
    const DayFigures& figures() const { return summary.figures(); }

    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weights;
    DaySummary summary;
};

// A normal-weight carcass with this lean %.
Pair lean(const std::string& percent) {
    // Sequence 17 and a weight of 95.5 kg inside the normal band, so only the lean decides the
    // class.
    return {"17", "12.5", "45.6", percent, "095.5"};
}
// Lean 57.3, which is class E whenever the weight is in the normal band.
Pair weighing(const std::string& kg) {
    return {"17", "12.5", "45.6", "57.3", kg};
}

struct CountCase {
    const char* name;
    std::vector<Pair> pairs;
    std::map<Outcome, int> counts; // the outcomes not named count 0
    // The carcass count, which leaves out pairs without a sequence number.
    int carcasses;
};

class DayCountsTest : public testing::TestWithParam<CountCase> {};

TEST_P(DayCountsTest, CountsEachPairAsTheRunWouldWriteIt) {
    const CountCase& c = GetParam();
    const Day day(c.pairs);
    // Every outcome is checked by casting 0 to kOutcomeCount − 1 to Outcome, so outcomes expected
    // to stay at 0 are checked too.
    for (std::size_t i = 0; i < summary::kOutcomeCount; ++i) {
        const auto outcome = static_cast<Outcome>(i);
        const auto expected = c.counts.find(outcome);
        EXPECT_EQ(day.figures().count(outcome), expected == c.counts.end() ? 0 : expected->second)
            << "outcome " << i;
    }
    EXPECT_EQ(day.figures().carcasses, c.carcasses);
    // Every pair has an entry in carcasses(), including those not counted as carcasses, such as
    // pairs without a sequence number.
    EXPECT_EQ(day.summary.carcasses().size(), c.pairs.size());
}

// classBorders: each class starts at its lower border, so 39.9 is P and 40.0 is O, up to S from
// 60.0, which still holds 99.9. weightBands: zero and negative weights and a lean of 0 get no
// class, 49.9 kg is light, 50.0 and 120.0 kg are in the band, and 120.1 is heavy. unreadableLines:
// five bad sequence, weight, backfat or loin texts in the band are unreadable, and the two 30 kg
// pairs add one unreadable and one light. withoutSequenceNumber: 0 and -3 are not graded and are
// not carcasses.
INSTANTIATE_TEST_SUITE_P(
    Days, DayCountsTest,
    testing::Values(
        CountCase{"emptyDay", {}, {}, 0},
        CountCase{"classBorders",
                  {lean("39.9"), lean("40.0"), lean("44.9"), lean("45.0"), lean("49.9"),
                   lean("50.0"), lean("54.9"), lean("55.0"), lean("59.9"), lean("60.0"),
                   lean("99.9"), lean("100."), lean("-1.0")},
                  {{Outcome::P, 1},
                   {Outcome::O, 2},
                   {Outcome::R, 2},
                   {Outcome::U, 2},
                   {Outcome::E, 2},
                   {Outcome::S, 2},
                   // -1.0 has no class; "100." does not fit the frame's "dd.d" at all.
                   {Outcome::NoClass, 1},
                   {Outcome::Unreadable, 1}},
                  13},
        CountCase{
            "weightBands",
            {weighing("000.0"),
             weighing("049.9"),
             weighing("050.0"),
             weighing("120.0"),
             weighing("120.1"),
             weighing("-1.00"),
             {"17", "12.5", "45.6", "00.0", "095.5"}},
            {{Outcome::NoClass, 3}, {Outcome::Light, 1}, {Outcome::E, 2}, {Outcome::Heavy, 1}},
            7},
        CountCase{"heavyCarcasses",
                  {weighing("121.0"), weighing("155.5"), weighing("999.9"), weighing("100.0")},
                  {{Outcome::Heavy, 3}, {Outcome::E, 1}},
                  4},
        // Bad measurements count only where the run reads them: in the normal band.
        CountCase{"unreadableLines",
                  {{"", "12.5", "45.6", "57.3", "095.5"},
                   {"12 34", "12.5", "45.6", "57.3", "095.5"},
                   {"17", "12.5", "45.6", "57.3", "09x.5"},
                   {"17", "1x.5", "45.6", "57.3", "095.5"},
                   {"17", "12.5", "4:.6", "57.3", "095.5"},
                   {"17", "a.b", "c.d", "57.3", "030.0"},
                   {"17", "12.5", "45.6", "5x.3", "030.0"}},
                  {{Outcome::Unreadable, 6}, {Outcome::Light, 1}},
                  7},
        CountCase{"withoutSequenceNumber",
                  {{"0", "12.5", "45.6", "57.3", "095.5"},
                   {"-3", "12.5", "45.6", "57.3", "095.5"},
                   lean("61.0")},
                  {{Outcome::NotGraded, 2}, {Outcome::S, 1}},
                  1}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(DaySummaryTest, SharesArePercentOfTheCarcassesAndZeroOnAnEmptyDay) {
    const Day empty({});
    // An empty day gives a share of 0 instead of a division by zero.
    EXPECT_EQ(empty.figures().share(Outcome::S), 0);
    EXPECT_EQ(empty.figures().weight.count, 0);
    EXPECT_EQ(empty.figures().weight.mean(), 0);

    // Four carcasses (S, S, U and heavy) and one pair without a sequence number, which stays out
    // of the base: 2 of 4 gives 50 %.
    const Day day({lean("61.0"),
                   lean("62.0"),
                   lean("50.0"),
                   weighing("130.0"),
                   {"0", "12.5", "45.6", "57.3", "095.5"}});
    EXPECT_EQ(day.figures().carcasses, 4);
    EXPECT_DOUBLE_EQ(day.figures().share(Outcome::S), 50);
    EXPECT_DOUBLE_EQ(day.figures().share(Outcome::U), 25);
    EXPECT_DOUBLE_EQ(day.figures().share(Outcome::Heavy), 25);
}

TEST(DaySummaryTest, MeasuresTakeWeightsAboveZeroAndTheClassedCarcassesValuesAsWritten) {
    const Day day({
        {"1", "12.5", "45.6", "57.3", "080.0"}, // E; backfat 12, loin 46 as the day file has them
        {"2", "13.5", "50.4", "61.1", "110.0"}, // S; backfat 14, loin 50
        {"3", "20.0", "40.0", "70.0", "040.0"}, // SA: its weight only
        {"4", "20.0", "40.0", "70.0", "140.0"}, // heavy: its weight only
        {"5", "20.0", "40.0", "70.0", "000.0"}, // no weight, no class: nothing
        {"6", "20.0", "40.0", "00.0", "090.0"}, // lean 0: its weight only
        {"7", "1x.5", "40.0", "70.0", "090.0"}, // unreadable: nothing
    });
    const DayFigures& figures = day.figures();
    // Five weights above zero: (80 + 110 + 40 + 140 + 90) / 5 = 92.
    EXPECT_EQ(figures.weight.count, 5);
    EXPECT_DOUBLE_EQ(figures.weight.mean(), (80.0 + 110 + 40 + 140 + 90) / 5);
    EXPECT_EQ(figures.weight.min, 40);
    EXPECT_EQ(figures.weight.max, 140);
    // Lean, backfat and loin come only from the two classed carcasses.
    EXPECT_EQ(figures.lean.count, 2);
    EXPECT_DOUBLE_EQ(figures.lean.mean(), (57.3 + 61.1) / 2);
    EXPECT_EQ(figures.lean.min, 57.3);
    EXPECT_EQ(figures.lean.max, 61.1);
    // Backfat 12.5 gives 12 and 13.5 gives 14, so halves go to the even whole number; loin 45.6
    // gives 46 and 50.4 gives 50.
    EXPECT_EQ(figures.backfat.min, 12);
    EXPECT_EQ(figures.backfat.max, 14);
    EXPECT_EQ(figures.loin.min, 46);
    EXPECT_EQ(figures.loin.max, 50);
}

TEST(DaySummaryTest, LeanBarsFollowTheClassRoundingSoEachBarLiesInOneClass) {
    const Day day({lean("39.9"), lean("40.0"), lean("59.9"), lean("60.0"), lean("60.0"),
                   lean("99.9"), lean("100."), weighing("130.0")});
    // Bins are indexed by the whole percent, rounded down: 39.9 goes to 39 (P) and 40.0 to 40 (O),
    // so no bin crosses a class border.
    const auto& bars = day.figures().leanBars;
    EXPECT_EQ(bars.bins[39], 1);
    EXPECT_EQ(bars.bins[40], 1);
    EXPECT_EQ(bars.bins[59], 1);
    EXPECT_EQ(bars.bins[60], 2);
    EXPECT_EQ(bars.bins[99], 1);
    // Neither the lean without a class nor the heavy carcass has a bar.
    EXPECT_EQ(bars.below + bars.above, 0);
    int counted = 0;
    for (int count : bars.bins)
        counted += count;
    // Six of the eight pairs have a bar; "100." is unreadable and 130 kg is heavy.
    EXPECT_EQ(counted, 6);
}

TEST(DaySummaryTest, WeightBarsAreTwoKilogramsWideAndHoldTheirLowerEdgeButAt120Kg) {
    const Day day({weighing("000.0"), weighing("049.9"), weighing("050.0"), weighing("051.9"),
                   weighing("120.0"), weighing("120.1"), weighing("250.0"), weighing("-1.00"),
                   weighing("09x.5")});
    // Bin i spans 2i to 2i + 2 kg and holds its lower edge, so 50.0 and 51.9 share bin 25; 120.0
    // is the exception and stays in bin 59.
    const auto& bars = day.figures().weightBars;
    EXPECT_EQ(bars.bins[24], 1); // 48 to 50
    EXPECT_EQ(bars.bins[25], 2); // 50 to 52
    EXPECT_EQ(bars.bins[59], 1); // 118 to 120, the normal band's last
    EXPECT_EQ(bars.bins[60], 1); // above 120 to 122
    EXPECT_EQ(bars.above, 1);    // 250 and beyond
    EXPECT_EQ(bars.below, 0);    // weights of 0 or less have no bar
    EXPECT_EQ(bars.lowerEdge(25), 50);
}

TEST(DaySummaryTest, FollowingTheViewsGivesWhatReadingThemAnewGives) {
    instrument::MemoryJournalView grading, weights;
    DaySummary followed;
    // Brings the followed summary up to the current journals, then compares it with one rebuilt
    // from nothing, in both figures and carcasses.
    const auto expectInStep = [&](const char* step) {
        followed.follow(grading, weights, ',');
        DaySummary anew;
        anew.rebuild(grading, weights, ',');
        EXPECT_EQ(followed.figures(), anew.figures()) << step;
        EXPECT_EQ(followed.carcasses(), anew.carcasses()) << step;
    };
    expectInStep("empty");
    append(grading, weights, lean("57.3"));
    expectInStep("first record");
    // Two records are appended before a single follow.
    append(grading, weights, {"2", "10.1", "55.2", "61.4", "101.5"});
    append(grading, weights, weighing("045.0"));
    expectInStep("two records at once");
    // A repeated record replaces the last pair.
    grading.replaceLastLine(gradingLine("3", "11.1", "52.2", "48.0"));
    weights.replaceLastLine(weightLine("088.0"));
    expectInStep("repeat");
    // Only the grading line is replaced; the weight line stays as it was.
    grading.replaceLastLine(gradingLine("3", "11.1", "52.2", "48.0"));
    expectInStep("repeat of the grading line only");
    append(grading, weights, {"0", "1", "2", "3", "090.0"});
    expectInStep("no sequence number");
    // The operator deletes the last lines by hand.
    grading.lines.resize(2);
    weights.lines.resize(2);
    expectInStep("shorter");
    // A grading line without its weight line yet: pairs go as far as the shorter view.
    grading.appendLine(gradingLine("9", "12.5", "45.6", "57.3"));
    expectInStep("grading ahead");
    // Lines are counted for each journal separately, even though only two pairs exist.
    EXPECT_EQ(followed.figures().gradingLines, 3);
    EXPECT_EQ(followed.figures().weightLines, 2);
    weights.appendLine(weightLine("077.0"));
    expectInStep("weight caught up");
    // The two pairs left after the cut (sequences 17 and 2), plus the new sequence 9.
    EXPECT_EQ(followed.figures().carcasses, 3);
}

TEST(DaySummaryTest, AnEditFurtherUpIsTakenInByARebuild) {
    Day day({lean("57.3"), lean("61.0"), lean("62.0")});
    // The first line's lean changes from 57.3 (E) to 41.0 (O), above the last line.
    day.grading.lines[0] = gradingLine("1", "12.5", "45.6", "41.0");
    // rebuild reads every line again, so the earlier change shows up.
    day.summary.rebuild(day.grading, day.weights, ',');
    EXPECT_EQ(day.figures().count(Outcome::E), 0);
    EXPECT_EQ(day.figures().count(Outcome::O), 1);
}

TEST(DaySummaryTest, ReadsNumbersWithTheSeparatorTheRunUses) {
    instrument::MemoryJournalView grading, weights;
    append(grading, weights, lean("57.3"));
    DaySummary summary;
    // Points are read as commas first, as the run does: with a point separator nothing reads.
    summary.rebuild(grading, weights, '.');
    EXPECT_EQ(summary.figures().count(Outcome::Unreadable), 1);
    summary.rebuild(grading, weights, ',');
    EXPECT_EQ(summary.figures().count(Outcome::E), 1);
}

// The summary and the processing run read the same journals into the same classes.
class SummaryAgreesWithTheRunTest : public processing_testing::RunFixture {};

TEST_F(SummaryAgreesWithTheRunTest, ClassesAndLeftOutPairsMatchTheDayFile) {
    const std::vector<Pair> pairs = {
        lean("39.9"),
        lean("40.0"),
        lean("45.0"),
        lean("50.0"),
        lean("55.0"),
        lean("60.0"),
        lean("100."),
        weighing("049.9"),
        weighing("000.0"),
        weighing("120.1"),
        weighing("-1.00"),
        weighing("09x.5"),
        {"17", "1x.5", "45.6", "57.3", "095.5"},
        {"0", "12.5", "45.6", "57.3", "095.5"},
    };
    for (const Pair& pair : pairs)
        append(grading, weights, pair);
    // Lines out of the station's layout: a shifted frame, a shifted and a truncated weight.
    grading.appendLine(" " + gradingLine("17", "12.5", "45.6", "57.3"));
    weights.appendLine(weightLine("095.5"));
    grading.appendLine(gradingLine("17", "12.5", "45.6", "57.3"));
    weights.appendLine("o" + weightLine("095.5"));
    grading.appendLine(gradingLine("17", "12.5", "45.6", "57.3"));
    weights.appendLine(weightLine("095."));
    // The three lines above, counted in the total at the end.
    const int shiftedLines = 3;
    // The category given to the single heavy carcass, the 120.1 kg one.
    categories.answers = {"M1"};
    const processing::ProcessingResult result = run();
    ASSERT_TRUE(result.completed);
    DaySummary summary;
    // The summary reads with the separator the run is set to, so both parse the lines alike.
    summary.rebuild(grading, weights, framework::formatSettings().decimalSeparator);
    const DayFigures& figures = summary.figures();

    std::map<std::string, int> written;
    // Tallies the day file's rows by their seventh field, the class.
    for (const auto& row : dayFileRows())
        ++written[row.at(6)];
    for (Outcome outcome : summary::kClasses)
        EXPECT_EQ(figures.count(outcome), written[summary::outcomeLetter(outcome)])
            << summary::outcomeLetter(outcome);
    EXPECT_EQ(figures.count(Outcome::Light), written["SA"]);
    // The heavy carcass is written with the category it was given, M1.
    EXPECT_EQ(figures.count(Outcome::Heavy), written["M1"]);
    // Rows with an empty class are the no-class outcomes.
    EXPECT_EQ(figures.count(Outcome::NoClass), written[""]);
    EXPECT_EQ(static_cast<std::size_t>(figures.count(Outcome::Unreadable)),
              result.leftOutLines.size());
    // Every pair ends up in exactly one of three places: unreadable, not graded, or a day file
    // row. That is 14 pairs plus the 3 shifted lines.
    EXPECT_EQ(figures.count(Outcome::Unreadable) + figures.count(Outcome::NotGraded) +
                  static_cast<int>(dayFileRows().size()),
              static_cast<int>(pairs.size()) + shiftedLines);
}

// After a run the summary shows what the day file holds; before it, the instrument's numbers.
TEST_F(SummaryAgreesWithTheRunTest, CarcassesShowTheirDayFileNumberAndTheChosenCategory) {
    const std::vector<Pair> pairs = {
        lean("57.3"),                           // row 17
        {"0", "12.5", "45.6", "57.3", "095.5"}, // not a carcass: no row, no number
        weighing("130.0"),                      // row 18, the operator's M2
        {"9", "1x.5", "45.6", "57.3", "095.5"}, // number 19 used up, no row
        weighing("049.9"),                      // row 20, SA
    };
    for (const Pair& pair : pairs)
        append(grading, weights, pair);
    // The run numbers the day file's rows from 17.
    inputs.firstSlaughterNumber = 17;
    categories.answers = {"M2"};
    DaySummary summary;
    // Reads the day file's bookings and then rebuilds, so the bookings are applied to the
    // carcasses.
    const auto readDayFile = [&] {
        summary.setDayFile(summary::readDayFileBookings(dayFilePath()));
        summary.rebuild(grading, weights, ',');
    };
    const auto numbers = [&] {
        std::vector<int> shown;
        for (const summary::Carcass& carcass : summary.carcasses())
            shown.push_back(carcass.booked ? carcass.booked->runningNumber : 0);
        return shown;
    };
    const auto classes = [&] {
        std::vector<std::string> shown;
        for (const summary::Carcass& carcass : summary.carcasses())
            shown.push_back(summary::classCaption(carcass));
        return shown;
    };

    // Read before the run, the day file has no rows yet, so no carcass carries a number.
    readDayFile();
    EXPECT_EQ(summary.figures().dayFile, DayFileState::NotProcessed);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(classes()[2], "még nincs");
    // Row 7 of outcomeRows is the over-120 kg row.
    EXPECT_EQ(summary::outcomeRows(summary.figures())[7].caption,
              "120 kg felett (kategória még nincs)");
    // 9–17 is the range of the instrument's sequence numbers, with the 0 left out.
    EXPECT_TRUE(summary::dayFileNote(summary.figures())
                    .starts_with("Feldolgozás előtt: a sorszámok a műszer sorszámai (9–17); "))
        << summary::dayFileNote(summary.figures());

    ASSERT_TRUE(run().completed);
    readDayFile();
    EXPECT_EQ(summary.figures().dayFile, DayFileState::InStep);
    // Rows 17, 18 and 20: the unreadable pair used up 19 without a row, and the pair without a
    // sequence number took no number.
    EXPECT_EQ(numbers(), (std::vector<int>{17, 0, 18, 0, 20}));
    EXPECT_EQ(classes(),
              (std::vector<std::string>{"E", "nincs sorszám", "M2", "nem olvasható", "SA"}));
    EXPECT_EQ(summary::outcomeRows(summary.figures())[7].caption, "120 kg felett (kézi: M2 1)");
    EXPECT_NE(summary::dayFileNote(summary.figures())
                  .find("szerint: vágási sorszám (VAGSORSZ) 17–20, a műszer sorszámai (9–17)"),
              std::string::npos)
        << summary::dayFileNote(summary.figures());

    // A carcass graded after the run has no row; the others keep theirs.
    append(grading, weights, lean("61.0"));
    // follow takes in the new pair without reading the day file again.
    summary.follow(grading, weights, ',');
    EXPECT_EQ(summary.figures().dayFile, DayFileState::OutOfStep);
    EXPECT_EQ(numbers(), (std::vector<int>{17, 0, 18, 0, 20, 0}));
    // The new carcass's caption comes from its own lean, 61.0, which is S.
    EXPECT_EQ(classes().back(), "S");

    // A weight changed by hand after the run: from there on the rows are not the carcasses'.
    weights.lines[2] = weightLine("131.0");
    summary.rebuild(grading, weights, ',');
    // The first carcass keeps 17; from the edited pair onward no carcass has a number, and the
    // heavy carcass's category is pending again.
    EXPECT_EQ(numbers(), (std::vector<int>{17, 0, 0, 0, 0, 0}));
    EXPECT_EQ(classes()[2], "még nincs");
    EXPECT_EQ(summary::outcomeRows(summary.figures())[7].caption,
              "120 kg felett (kategória még nincs)");
}

TEST_F(SummaryAgreesWithTheRunTest, ADayFileThatDoesNotReadIsSaidSo) {
    append(grading, weights, lean("57.3"));
    // Something the day file cannot be read from stands in its place.
    std::filesystem::create_directories(dayFilePath());
    DaySummary summary;
    summary.setDayFile(summary::readDayFileBookings(dayFilePath()));
    summary.rebuild(grading, weights, ',');
    // A directory at the day file's path cannot be read as a file, so the state is Unreadable and
    // no carcass is booked.
    EXPECT_EQ(summary.figures().dayFile, DayFileState::Unreadable);
    EXPECT_FALSE(summary.carcasses()[0].booked);
    EXPECT_TRUE(summary::dayFileNote(summary.figures())
                    .starts_with("A napi állomány (M240315.txt) nem olvasható: "))
        << summary::dayFileNote(summary.figures());
}

} // namespace
