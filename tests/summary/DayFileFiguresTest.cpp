/*
 * Tests summary::dayFileFiguresOf, which tallies rows read from a day file into carcass and class
 * counts and into weight, lean, backfat and loin statistics, on a hand-worked day and on an empty
 * one.
 */
#include "summary/DayFileFigures.h"

#include <gtest/gtest.h>

namespace {

using dayfile::DayFileRow;

DayFileRow row(std::optional<double> weight, std::optional<double> backfat,
               std::optional<double> loin, std::optional<double> lean, const std::string& europ) {
    // Only the measures and the class vary; every other field is fixed.
    return {"2024.03.05", 1,       weight, backfat,  loin,     lean,
            europ,        "08:15", "123",  "A1-234", "1234561"};
}

// A day worked out by hand: weights count above 0, lean, backfat and loin only for S to P.
TEST(DayFileFiguresTest, CountsAndMeansOfAHandComputedDay) {
    const std::vector<DayFileRow> rows{
        row(95.5, 12, 46, 57.3, "E"), row(100.5, 14, 50, 55.1, "U"), row(88, 10, 58, 61, "S"),
        row(131, 0, 0, 0, "M1"),      row(132, 0, 0, 0, "M1"),       row(45, 0, 0, 0, "SA"),
        row(0, 0, 0, 0, ""),          row(80, 0, 0, 0, ""),          row(-1, {}, {}, {}, ""),
        row(90, 0, 0, 0, "K\xC9"),
    };
    const summary::DayFileFigures figures = summary::dayFileFiguresOf(rows);
    // Every row counts as a carcass, including those weighing 0 or -1 kg and those with no class.
    EXPECT_EQ(figures.carcasses, 10);
    // Class texts are counted as they are found, the empty class included: the rows weighing 0, 80
    // and -1 kg.
    EXPECT_EQ(figures.classes,
              (std::map<std::string, int>{
                  {"", 3}, {"E", 1}, {"KÉ", 1}, {"M1", 2}, {"S", 1}, {"SA", 1}, {"U", 1}}));
    EXPECT_EQ(figures.count("R"), 0);
    // 95.5 + 100.5 + 88 + 131 + 132 + 45 + 80 + 90 = 762 over 8.
    EXPECT_EQ(figures.weight.count, 8);
    EXPECT_DOUBLE_EQ(figures.weight.mean(), 95.25);
    EXPECT_EQ(figures.weight.min, 45);
    EXPECT_EQ(figures.weight.max, 132);
    EXPECT_EQ(figures.lean.count, 3);
    EXPECT_DOUBLE_EQ(figures.lean.mean(), (57.3 + 55.1 + 61) / 3);
    // Only the E, U and S rows give measures: backfat (12 + 14 + 10) / 3 = 12, and loin (46 + 50 +
    // 58) / 3.
    EXPECT_DOUBLE_EQ(figures.backfat.mean(), 12);
    EXPECT_DOUBLE_EQ(figures.loin.mean(), 154.0 / 3);
}

TEST(DayFileFiguresTest, AnEmptyDayHasNoMeans) {
    const summary::DayFileFigures figures = summary::dayFileFiguresOf({});
    EXPECT_EQ(figures.carcasses, 0);
    EXPECT_EQ(figures.weight.count, 0);
    // With no values the mean is 0 instead of a division by zero.
    EXPECT_EQ(figures.lean.mean(), 0);
}

} // namespace
