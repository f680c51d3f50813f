/*
 * Tests the grading frame builder and its helpers. gradingFrameBytes wraps a grading between STX
 * and ETX with letters and line breaks mixed in. frameCharacters keeps only the station's
 * character set, and the kept 46 characters must hold the time, sequence number, date and three
 * measurements at fixed 1-based columns. Other tests check range refusals, parseTenths, and the
 * range and seed determinism of GradingSource.
 */
#include "devicesim/GradingFrame.h"

#include "devicesim/GradingSource.h"
#include "framework/Exception.h"

#include <gtest/gtest.h>
#include <set>

using namespace devicesim;

namespace {

// Columns are 1-based, as the station counts them.
std::string columns(const std::string& frame, std::size_t first, std::size_t last) {
    // The range is inclusive, so columns(frame, 10, 14) is substr(9, 5).
    return frame.substr(first - 1, last - first + 1);
}

// This time and date must show as "07:05:09" in columns 2–9 and "15.03.24" within columns 15–25.
const FrameTime kMorning{2024, 3, 15, 7, 5, 9};

struct ColumnCase {
    Grading grading;
    const char* number;
    const char* backfat;
    const char* loin;
    const char* lean;
};

class FrameColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(FrameColumns, KeptCharactersStandInTheColumnsTheStationReads) {
    const ColumnCase& c = GetParam();
    const std::string kept = frameCharacters(gradingFrameBytes(c.grading, kMorning));
    // The 46 kept characters: STX in column 1, the fields up to column 45, ETX in column 46.
    ASSERT_EQ(kept.size(), 46u) << kept;
    EXPECT_EQ(kept.front(), '\x02');
    EXPECT_EQ(kept.back(), '\x03');
    EXPECT_EQ(columns(kept, 10, 14), c.number);
    EXPECT_EQ(columns(kept, 26, 29), c.backfat);
    EXPECT_EQ(columns(kept, 34, 37), c.loin);
    EXPECT_EQ(columns(kept, 42, 45), c.lean);
    // The columns the station does not read hold the time and date, never a letter.
    EXPECT_EQ(columns(kept, 2, 9), "07:05:09");
    EXPECT_EQ(columns(kept, 15, 25), "  15.03.24 ");
}

// Measurements are in tenths and print as two digits, a point and one digit, for example 80 gives
// "08.0" and 5 gives "00.5". The sequence is right-aligned in five columns with leading blanks.
INSTANTIATE_TEST_SUITE_P(
    Values, FrameColumns,
    testing::Values(ColumnCase{{1, {155, 550, 583}}, "    1", "15.5", "55.0", "58.3"},
                    ColumnCase{{1234, {80, 400, 450}}, " 1234", "08.0", "40.0", "45.0"},
                    ColumnCase{{99999, {999, 995, 650}}, "99999", "99.9", "99.5", "65.0"},
                    ColumnCase{{0, {0, 5, 9}}, "    0", "00.0", "00.5", "00.9"}));

TEST(FrameNoise, LettersAndLineBreaksLieInsideTheFrameAndAreAllDropped) {
    const std::string bytes = gradingFrameBytes({12, {155, 550, 583}}, kMorning);
    ASSERT_EQ(bytes.front(), '\x02');
    ASSERT_EQ(bytes.back(), '\x03');
    // The frame without its STX and ETX, where the noise must lie.
    const std::string inside = bytes.substr(1, bytes.size() - 2);
    EXPECT_NE(inside.find("\r\n"), std::string::npos);
    EXPECT_NE(inside.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // Exactly one STX and one ETX, so the station sees one frame.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x02'), 1);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x03'), 1);
    const std::string kept = frameCharacters(bytes);
    EXPECT_LT(kept.size(), bytes.size());
    // Every byte outside the kept set must be missing from the result, whichever letter or control
    // byte the frame happened to use.
    for (const char c : bytes)
        if (std::string("0123456789.: \x02\x03").find(c) == std::string::npos) {
            EXPECT_EQ(kept.find(c), std::string::npos) << int(c);
        }
}

// The kept set is digits, '.', ':', blank, STX and ETX. Lowercase letters, commas, other control
// bytes and bytes of 0x80 and above are all dropped.
TEST(FrameNoise, TheStationsCharacterSetIsKeptAndEverythingElseDropped) {
    const struct {
        std::string bytes;
        std::string kept;
    } cases[] = {
        {"ABC12", "12"},
        {"\x02 1:2.3\x03", "\x02 1:2.3\x03"},
        {"\r\n\x05\x06\x1b\x7f\x80\xff,;-", ""},
        {"a1\rb2\nc3", "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameCharacters(c.bytes), c.kept);
}

// Each case puts one value past its columns: a sequence below 0 or above 99999, or a measurement
// below 0 or at 1000 tenths, which would need three integer digits.
TEST(FrameValues, ValuesBeyondTheColumnsAreRefused) {
    const Grading cases[] = {
        {-1, {100, 500, 550}}, {100000, {100, 500, 550}}, {1, {1000, 500, 550}},
        {1, {100, -1, 550}},   {1, {100, 500, 1000}},
    };
    for (const Grading& grading : cases)
        EXPECT_THROW(gradingFrameBytes(grading, kMorning), framework::Exception)
            << grading.sequence;
}

// At most two integer digits and one decimal digit. A bare integer such as "8" means 80 tenths,
// while "8.", ".5", a comma or a sign are refused. tenths is compared only for valid texts.
TEST(FrameValues, MeasurementTextsReadAsTenths) {
    const struct {
        const char* text;
        bool valid;
        int tenths;
    } cases[] = {
        {"15.5", true, 155}, {"8", true, 80},   {"08.0", true, 80}, {"99.9", true, 999},
        {"0", true, 0},      {"100", false, 0}, {"8.", false, 0},   {".5", false, 0},
        {"1.25", false, 0},  {"-1", false, 0},  {"1a", false, 0},   {"", false, 0},
        {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        int tenths = -1;
        EXPECT_EQ(parseTenths(c.text, tenths), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(tenths, c.tenths) << c.text;
        }
    }
}

// Two sources with seed 7 must give identical values for 2000 draws, and seed 8 must differ at
// least once. More than 100 distinct backfat values show the draws spread over the range.
TEST(RandomGradings, StayInRealisticRangesAndFollowTheSeed) {
    GradingSource source(7), same(7), other(8);
    std::set<int> backfats;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const Measurements values = source.next();
        const Measurements again = same.next();
        const Measurements elsewhere = other.next();
        EXPECT_EQ(values.backfatTenths, again.backfatTenths);
        EXPECT_EQ(values.leanTenths, again.leanTenths);
        differs = differs || values.backfatTenths != elsewhere.backfatTenths;
        EXPECT_GE(values.backfatTenths, 80);
        EXPECT_LE(values.backfatTenths, 300);
        EXPECT_GE(values.loinTenths, 400);
        EXPECT_LE(values.loinTenths, 750);
        EXPECT_GE(values.leanTenths, 450);
        EXPECT_LE(values.leanTenths, 650);
        backfats.insert(values.backfatTenths);
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(backfats.size(), 100u);
}

} // namespace
