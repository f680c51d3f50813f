/*
 * Tests how period figures are read and worked out. It covers single day-file rows turned into
 * outcomes and weights, and agreement of the row reader with the day-file dataset. It also covers
 * control limits from daily means, and the period table, notes and CSV built from a week of
 * hand-computed day files. The rest covers merging the days of several stations, progress and
 * stopping while reading, and the dates of ranges. The dataset comparison swaps the global format
 * settings for the station's and puts them back before reading with the row reader.
 */
#include "PeriodDays.h"
#include "TempDir.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"
#include "summary/ControlChart.h"
#include "summary/LocalPeriod.h"
#include "summary/PeriodTable.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using summary::ChartedMeasure;
using summary::Date;
using summary::DateRange;
using summary::LimitSide;
using summary::Outcome;
using summary::PeriodDay;

using period_testing::march;
using period_testing::row;

// ---- One row, as the figures count it ---------------------------------------------------

struct RowCase {
    const char* name;
    std::string line;
    Outcome outcome;
    // Whether the row's weight counts for the figures; a zero, negative or empty weight does not.
    bool hasWeight;
};

class DayFileRowTest : public testing::TestWithParam<RowCase> {};

// Each case writes a one-line file, so the single row read back is the line under test, and
// carcassOf alone decides its outcome.
TEST_P(DayFileRowTest, TakesTheRunsBandAndTheRowsClass) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("M260302.txt"), GetParam().line);
    const auto rows = summary::readDayFileRows(dir.file("M260302.txt"));
    ASSERT_EQ(rows.size(), 1u);
    const summary::Carcass carcass = summary::carcassOf(rows[0]);
    EXPECT_EQ(carcass.outcome, GetParam().outcome);
    EXPECT_EQ(summary::hasWeight(carcass), GetParam().hasWeight);
}

// A 121 kg row whose category is the class letter S still counts as Heavy. An 88 kg row with zero
// measures and no category has no class yet keeps its weight.
INSTANTIATE_TEST_SUITE_P(
    Rows, DayFileRowTest,
    testing::Values(
        RowCase{"Classed", row("95,5", "12", "46", "57,3", "E"), Outcome::E, true},
        RowCase{"PointDecimals", row("95.5", "12", "46", "61.0", "S"), Outcome::S, true},
        RowCase{"Light", row("45", "0", "0", "0", "SA"), Outcome::Light, true},
        RowCase{"HeavyWithCategory", row("130,2", "0", "0", "0", "M1"), Outcome::Heavy, true},
        // The operator may type a class letter as a carcass's manual category.
        RowCase{"HeavyCategoryLikeAClass", row("121", "0", "0", "0", "S"), Outcome::Heavy, true},
        RowCase{"ZeroWeight", row("0", "0", "0", "0", ""), Outcome::NoClass, false},
        RowCase{"LeanZero", row("88", "0", "0", "0", ""), Outcome::NoClass, true},
        RowCase{"NegativeWeight", row("-1", "", "", "", ""), Outcome::NoClass, false},
        RowCase{"EmptyWeight", row("", "", "", "", ""), Outcome::NoClass, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields come back as weight, backfat, loin, lean, category. An empty column becomes nullopt
// rather than zero, a negative weight stays -1, and the category keeps its bytes as written. A
// file that does not exist gives no rows instead of an error.
TEST(DayFileRowsTest, ReadTheNumbersAndLeaveTheEmptyColumnsWithoutValue) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("M260302.txt"), row("95,5", "12", "46", "57,3", "E") +
                                                            row("-1", "", "", "", "") +
                                                            row("130,2", "0", "0", "0", "M\xC9"));
    const auto rows = summary::readDayFileRows(dir.file("M260302.txt"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (summary::DayFileRow{95.5, 12, 46, 57.3, "E"}));
    EXPECT_EQ(rows[1], (summary::DayFileRow{-1, std::nullopt, std::nullopt, std::nullopt, ""}));
    EXPECT_EQ(rows[2].category, "M\xC9");
    EXPECT_TRUE(summary::readDayFileRows(dir.file("M260303.txt")).empty());
}

// The figures read a day file in place; the rows must be those the day-file dataset reads.
struct FileCase {
    const char* name;
    std::string text;
};

class DayFileReadingTest : public testing::TestWithParam<FileCase> {};

TEST_P(DayFileReadingTest, GivesTheRowsTheDataSetReads) {
    testing_support::TempDir dir;
    const std::string path = dir.file("M260302.txt");
    testing_support::writeFile(path, GetParam().text);

    // The dataset reads numbers by the global format settings, so the station's settings are put
    // in place for it and the earlier ones kept to restore.
    framework::FormatSettings& settings = framework::formatSettings();
    const framework::FormatSettings before = settings;
    settings = framework::FormatSettings::station(before);
    std::vector<summary::DayFileRow> expected;
    std::string expectedError;
    try {
        dayfile::TCsvDataSet dataSet;
        dayfile::configureDayFileDataSet(dataSet);
        dataSet.SetSavesChanges(false);
        dataSet.SetFileName(path);
        dataSet.Open();
        const auto value = [&](const char* name) -> std::optional<double> {
            const dayfile::TField& field = dataSet.FieldByName(name);
            return field.IsNull() ? std::nullopt : std::optional(field.AsFloat());
        };
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            expected.push_back({value("HASITOTTSULY"), value("SZALONNA"), value("KARAJIZOM"),
                                value("SZINHUS_SZ"), dataSet.FieldByName("EUROP").AsString()});
    } catch (const std::exception& error) {
        expectedError = error.what();
    }
    // Restored before readDayFileRows runs, so the row reader is checked without the station's
    // settings in effect.
    settings = before;

    std::string error;
    std::vector<summary::DayFileRow> rows;
    try {
        rows = summary::readDayFileRows(path);
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    EXPECT_EQ(rows, expected);
    // The dataset puts its file's name before most of its errors; the reason is the same.
    EXPECT_EQ(error.empty(), expectedError.empty());
    // ends_with lets the dataset's message, with the file name in front, match the reader's
    // shorter one; two empty messages match too.
    EXPECT_TRUE(expectedError.ends_with(error)) << expectedError << " / " << error;
}

// The cases cover every kind of line end and a last line without one, and blanks, signs and odd
// number shapes. They also cover quoted fields holding a tab, a doubled quote or a line break,
// rows short of or past the column count, an overlong line and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, DayFileReadingTest,
    testing::Values(
        FileCase{"CrLf", row("95,5", "12", "46", "57,3", "E") + row("88", "15", "50", "53,1", "U")},
        FileCase{"LoneCrLoneLfAndNoLastLineEnd",
                 "2026.03.02\t1\t95,5\t12\t46\t57,3\tE\r2026.03.02\t2\t88\t15\t50\t53,1\tU\n\n"
                 "\r\n2026.03.02\t3\t45\t0\t0\t0\tSA"},
        FileCase{"BlanksAndPoints", "x\t1\t 95.5 \t+12\t46,\t-\t E \r\n"},
        // Numbers read the short way and, past its bounds, the general way: the same doubles.
        FileCase{"NumberShapes", row("0,3", "120,05", "99999999,999999", "0.000001", "E") +
                                     row("1234567890123456", "7,1234567", "1,2,3", "1e2", "U") +
                                     row("000095,50", ",5", "5.", "4503599627370497", "S")},
        FileCase{"ShortAndLongRows", "x\t1\t95,5\r\n" + std::string(20, '\t') + "\r\n"},
        FileCase{"QuotedCategory", row("130", "0", "0", "0", "\"a\tb\"") +
                                       row("131", "0", "0", "0", "\"\"\"x\"") +
                                       "x\t1\t\"95\r\n,5\"\t12\r\n"},
        FileCase{"TooManyColumns", row("95,5", "12", "46", "57,3", "E") + std::string(120, '\t')},
        FileCase{"JustBelowTheColumnLimit", std::string(119, '\t') + "\r\n"},
        FileCase{"TooLongALine", "x\t1\t95,5\t" + std::string(16400, 'y') + "\r\n"},
        FileCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Control limits, computed by hand -----------------------------------------------------

struct LimitsCase {
    const char* name;
    std::vector<double> means;
    bool hasLimits;
    double centre, spread, lower, upper;
};

class ControlLimitsTest : public testing::TestWithParam<LimitsCase> {};

// The expected values follow a fixed rule. The centre is the mean of the daily means and the
// spread is their sample standard deviation, dividing by n − 1. The limits are the centre minus
// and plus three spreads. Fewer than two days give no limits.
TEST_P(ControlLimitsTest, AreTheMeanAndThreeStandardErrorsOfTheDailyMeans) {
    const LimitsCase& c = GetParam();
    const auto limits = summary::controlLimitsOf(c.means);
    ASSERT_EQ(limits.has_value(), c.hasLimits);
    if (!limits)
        return;
    EXPECT_NEAR(limits->centre, c.centre, 1e-9);
    EXPECT_NEAR(limits->spread, c.spread, 1e-9);
    EXPECT_NEAR(limits->lower, c.lower, 1e-9);
    EXPECT_NEAR(limits->upper, c.upper, 1e-9);
    EXPECT_EQ(limits->days, static_cast<int>(c.means.size()));
}

// For TwoDays, 3s ≈ 9.1217 around 57.35 gives 48.2283 and 66.4717. For FourDays, the lower limit
// goes below zero and is not held at it. Equal days give a spread of 0 with both limits on the
// centre.
INSTANTIATE_TEST_SUITE_P(ByHand, ControlLimitsTest,
                         testing::Values(LimitsCase{"NoDay", {}, false, 0, 0, 0, 0},
                                         LimitsCase{"OneDay", {57}, false, 0, 0, 0, 0},
                                         // s = 4.3 / sqrt(2)
                                         LimitsCase{"TwoDays",
                                                    {55.2, 59.5},
                                                    true,
                                                    57.35,
                                                    3.0405591591021540,
                                                    48.228322522693538,
                                                    66.471677477306462},
                                         // s = sqrt(5 / 3)
                                         LimitsCase{"FourDays",
                                                    {1, 2, 3, 4},
                                                    true,
                                                    2.5,
                                                    1.2909944487358056,
                                                    -1.3729833462074169,
                                                    6.3729833462074169},
                                         LimitsCase{"AllAlike", {5, 5, 5}, true, 5, 0, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A short period of day files, every figure worked out by hand ------------------------

class LocalPeriodTest : public testing::Test {
protected:
    // Every test starts from the same hand-computed week, with DATA made before its files are
    // written.
    void SetUp() override {
        std::filesystem::create_directory(dir.file("DATA"));
        period_testing::writeHandComputedDays(dir.path());
    }

    void day(const std::string& name, const std::string& rows) {
        testing_support::writeFile(dir.file("DATA/" + name), rows);
    }

    std::vector<PeriodDay> read(DateRange range) {
        return summary::readLocalDays(dir.path(), summary::datesOf({range}), {}, {});
    }

    testing_support::TempDir dir;
};

TEST_F(LocalPeriodTest, EveryDayWithAFileIsOneRowOfTheTable) {
    // Ten dates are asked for, but only five have files. 03.04 has none and gives no row. 03.06 is
    // empty and gives zero counts with dashed means. 03.09 does not read and gives dashes
    // throughout plus a note naming its file.
    const auto days = read({march(1), march(10)});
    ASSERT_EQ(days.size(), 5u);
    const summary::PeriodTable table = summary::periodTable(days, "–");
    const std::vector<std::string> heads{"Dátum",
                                         "Darab",
                                         "S",
                                         "E",
                                         "U",
                                         "R",
                                         "O",
                                         "P",
                                         "SA",
                                         "M1",
                                         "nincs",
                                         "Átl. súly (kg)",
                                         "Átl. színhús (%)",
                                         "Átl. szalonna (mm)",
                                         "Átl. karajizom (mm)"};
    EXPECT_EQ(table.heads, heads);
    using Row = std::vector<std::string>;
    // 03.02's weight mean is 358,7 / 4 = 89,675, shown as 89,7, and its lean uses only 57,3 and
    // 53,1 because zero leans are left out. 03.05's count of 2 without class is the -1 row and the
    // 121 kg row without a category.
    const std::vector<Row> rows{
        {"2026.03.02", "4", "0", "1", "1", "0", "0", "0", "1", "1", "0", "89,7", "55,20", "13,50",
         "48,00"},
        {"2026.03.03", "3", "1", "1", "0", "0", "0", "0", "0", "0", "1", "96,0", "59,50", "12,00",
         "53,50"},
        {"2026.03.05", "4", "0", "0", "0", "2", "0", "0", "0", "0", "2", "92,0", "47,00", "19,00",
         "42,00"},
        {"2026.03.06", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "–", "–", "–", "–"},
        {"2026.03.09", "–", "–", "–", "–", "–", "–", "–", "–", "–", "–", "–", "–", "–", "–"},
        // Weights 826,7 / 9; lean 323,4 / 6; backfat 89 / 6; loin 287 / 6.
        {"Összesen", "11", "1", "2", "1", "2", "0", "0", "1", "1", "3", "91,9", "53,90", "14,83",
         "47,83"},
    };
    EXPECT_EQ(table.rows, rows);
    const auto notes = summary::periodNotes(days);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("2026.03.09: a napi fájl nem olvasható")) << notes[0];
    EXPECT_NE(notes[0].find("M260309.txt"), std::string::npos) << notes[0];
}

TEST_F(LocalPeriodTest, ChartsTheDailyMeansAgainstTheReferenceDays) {
    const auto days = read({march(1), march(10)});
    const DateRange shown{march(1), march(10)};
    const DateRange reference{march(2), march(3)};

    // Only the reference days 03.02 and 03.03 set the limits, but every shown day with a lean mean
    // becomes a point. 03.06 and 03.09 give none, and 03.05's 47,00 lies under 48,23.
    const auto lean = summary::controlChartOf(days, ChartedMeasure::Lean, shown, reference);
    ASSERT_TRUE(lean.limits);
    EXPECT_NEAR(lean.limits->centre, 57.35, 1e-9);
    EXPECT_NEAR(lean.limits->lower, 48.228322522693538, 1e-9);
    EXPECT_EQ(lean.limits->days, 2);
    const std::vector<summary::ControlPoint> leanPoints{
        {march(2), 55.2, LimitSide::Within},
        {march(3), 59.5, LimitSide::Within},
        {march(5), 47.0, LimitSide::Below},
    };
    ASSERT_EQ(lean.points.size(), leanPoints.size());
    for (std::size_t i = 0; i < leanPoints.size(); ++i) {
        EXPECT_EQ(lean.points[i].date, leanPoints[i].date);
        EXPECT_NEAR(lean.points[i].value, leanPoints[i].value, 1e-9);
        EXPECT_EQ(lean.points[i].side, leanPoints[i].side);
    }
    EXPECT_EQ(summary::outsideDaysInWords(lean),
              std::vector<std::string>{"2026.03.05: a napi átlagos színhús 47,00 %, az alsó határ "
                                       "(48,23 %) alatt."});
    EXPECT_EQ(summary::limitsInWords(lean),
              "Középvonal 57,35 %, alsó határ 48,23 %, felső határ 66,47 % (2026.03.02–2026.03.03, "
              "2 nap alapján).");

    // Backfat 13,5 and 12: centre 12,75, s = 1,5 / sqrt(2), upper 15,93.
    const auto backfat = summary::controlChartOf(days, ChartedMeasure::Backfat, shown, reference);
    ASSERT_TRUE(backfat.limits);
    // 3 × 1,5 / √2 ≈ 3,18 added to 12,75 gives the 15,93 quoted in the words.
    EXPECT_NEAR(backfat.limits->upper, 12.75 + 3 * 1.5 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(summary::outsideDaysInWords(backfat),
              std::vector<std::string>{"2026.03.05: a napi átlagos szalonnavastagság 19,00 mm, a "
                                       "felső határ (15,93 mm) felett."});
}

TEST_F(LocalPeriodTest, WithoutAReferenceTheShownDaysGiveTheLimits) {
    const auto days = read({march(1), march(10)});
    const DateRange shown{march(3), march(10)};
    // Passing the shown range as reference too makes its own days set the limits. 59,5 and 47 give
    // centre 53,25 and limits of about 26,73 and 79,77, so neither day lies outside.
    const auto lean = summary::controlChartOf(days, ChartedMeasure::Lean, shown, shown);
    // 59,5 and 47: the day before the range is neither shown nor counted.
    ASSERT_TRUE(lean.limits);
    EXPECT_NEAR(lean.limits->centre, 53.25, 1e-9);
    EXPECT_NEAR(lean.limits->spread, 12.5 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(lean.points.size(), 2u);
    EXPECT_TRUE(summary::outsideDaysInWords(lean).empty());

    // One day with a mean gives no limits, and says why.
    const auto single = summary::controlChartOf(days, ChartedMeasure::Lean, {march(5), march(9)},
                                                {march(5), march(9)});
    // In 03.05–03.09 only 03.05 has a lean mean, so there is one point but no limits and no
    // outside days.
    EXPECT_FALSE(single.limits);
    EXPECT_EQ(single.points.size(), 1u);
    EXPECT_TRUE(summary::outsideDaysInWords(single).empty());
    EXPECT_TRUE(summary::limitsInWords(single).starts_with("Nincs határ")) << limitsInWords(single);
}

// Three reference days of 57,5 give a spread of exactly 0, so the upper limit equals 57,5 and can
// be compared exactly. 03.05 sitting on it counts as within, and 03.06 at 57,6 counts as above.
TEST_F(LocalPeriodTest, AValueOnALimitIsWithin) {
    std::vector<PeriodDay> days;
    for (unsigned day : {2u, 3u, 5u}) {
        days.push_back(summary::periodDayOf(march(day), {{95, 12, 46, 57.5, "E"}}));
    }
    days.push_back(summary::periodDayOf(march(6), {{95, 12, 46, 57.6, "E"}}));
    const auto lean = summary::controlChartOf(days, ChartedMeasure::Lean, {march(2), march(6)},
                                              {march(2), march(5)});
    ASSERT_TRUE(lean.limits);
    EXPECT_EQ(lean.limits->upper, 57.5);
    EXPECT_EQ(lean.points[2].side, LimitSide::Within);
    EXPECT_EQ(lean.points[3].side, LimitSide::Above);
}

TEST_F(LocalPeriodTest, TheCsvFileIsUtf8WithSemicolonsAndDecimalCommas) {
    const auto days = read({march(2), march(3)});
    // The expected file starts with the UTF-8 byte order mark and ends each line with CRLF. Its
    // total pools the values of both days: the weight total is 91,8, not the 92,8 that averaging
    // 89,675 and 96 would give.
    EXPECT_EQ(summary::periodCsv(days),
              "\xEF\xBB\xBF"
              "Dátum;Darab;S;E;U;R;O;P;SA;M1;nincs;Átl. súly (kg);Átl. színhús (%);"
              "Átl. szalonna (mm);Átl. karajizom (mm)\r\n"
              "2026.03.02;4;0;1;1;0;0;0;1;1;0;89,7;55,20;13,50;48,00\r\n"
              "2026.03.03;3;1;1;0;0;0;0;0;0;1;96,0;59,50;12,00;53,50\r\n"
              // Weights 550,7 / 6; lean 229,4 / 4; backfat 51 / 4; loin 203 / 4.
              "Összesen;7;1;2;1;0;0;0;1;1;1;91,8;57,35;12,75;50,75\r\n");
}

TEST_F(LocalPeriodTest, TheCsvFileQuotesACategoryThatNeedsItAndKeepsNoValueEmpty) {
    // A category holding a double quote is written quoted, its quote doubled.
    day("M260302.txt", row("130", "0", "0", "0", "\"\"\"\xC9\"") + row("0", "0", "0", "0", ""));
    const std::string csv = summary::periodCsv(read({march(2), march(2)}));
    EXPECT_NE(csv.find(";nincs;"), std::string::npos);
    EXPECT_NE(csv.find(";\"\"\"É\";"), std::string::npos) << csv;
    EXPECT_NE(csv.find("2026.03.02;2;0;0;0;0;0;0;0;1;1;130,0;;;\r\n"), std::string::npos) << csv;
}

// Merging pools the values of the two 03.03 entries: lean is (61 + 58 + 55) / 3 = 58, not the
// 57,25 that averaging the daily means 59,5 and 55 gives. 03.02, alone on its date, comes through
// unchanged.
TEST_F(LocalPeriodTest, StationsOfOneDayAddUp) {
    const auto days = read({march(2), march(3)});
    PeriodDay other = summary::periodDayOf(march(3), {{100, 16, 50, 55, "E"}});
    auto merged = summary::mergeByDate({days[0], days[1], other});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0], days[0]);
    EXPECT_EQ(merged[1].carcasses, 4);
    EXPECT_EQ(merged[1].count("E"), 2);
    EXPECT_NEAR(merged[1].measures.lean.mean(), (61 + 58 + 55) / 3.0, 1e-9);
}

TEST_F(LocalPeriodTest, ReadingTellsItsProgressAndStopsWhenAsked) {
    std::vector<std::pair<int, int>> told;
    std::stop_source stop;
    const auto days = summary::readLocalDays(
        dir.path(), summary::datesOf({{march(1), march(10)}}),
        [&](int done, int total) {
            told.emplace_back(done, total);
            if (done == 3)
                stop.request_stop();
        },
        stop.get_token());
    // Progress counts each of the ten dates, with or without a file. A stop asked for at the third
    // date ends the reading there, leaving only 03.02 and 03.03.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 10}, {2, 10}, {3, 10}}));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].date, march(3));
}

TEST(DatesOfTest, GivesEveryDateOfTheRangesOnceInOrder) {
    // Overlapping ranges give each date once, in order across the month's end, and a range ending
    // before it starts gives no dates.
    const auto dates = summary::datesOf({{march(30), year{2026} / 4 / 2}, {march(29), march(31)}});
    EXPECT_EQ(dates, (std::vector<Date>{march(29), march(30), march(31), year{2026} / 4 / 1,
                                        year{2026} / 4 / 2}));
    EXPECT_TRUE(summary::datesOf({{march(3), march(2)}}).empty());
}

} // namespace
