/*
 * Tests readJournalPair, which combines one grading journal line and one weight journal line into
 * a CarcassRow, or into an outcome saying why it cannot. It also tests weightBandOf, whose band
 * decides which grading values the row keeps. Lines are built with gradingLine and weightLine,
 * then altered by inserting, erasing, cutting or prefixing characters, and any line that leaves
 * the column layout must come out as OutOfLayout. A further suite checks variants that still fit,
 * such as the instrument's longer frames and hand-corrected lines.
 */
#include "processing/JournalPair.h"

#include "JournalLines.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace processing;
using processing_testing::gradingLine;
using processing_testing::weightLine;

struct BandCase {
    double weight;
    WeightBand band;
};

// The bounds 50 and 120 belong to Normal. Both 0 and negative zero are Zero, and anything below
// zero is None.
TEST(WeightBandTest, BoundsBelongToTheNormalBand) {
    const BandCase cases[] = {
        {0, WeightBand::Zero},    {0.1, WeightBand::Light},  {49.9, WeightBand::Light},
        {50, WeightBand::Normal}, {120, WeightBand::Normal}, {120.1, WeightBand::Heavy},
        {-1, WeightBand::None},   {-0.0, WeightBand::Zero},  {999.9, WeightBand::Heavy},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(weightBandOf(c.weight), c.band) << c.weight;
}

struct PairCase {
    const char* name;
    std::string sequence, backfat, loin, lean, weight;
    PairOutcome outcome;
    WeightBand band;
    // An empty optional means a Readable row that carries no grading values at all.
    std::optional<GradingValues> values;
};

class ReadJournalPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(ReadJournalPairTest, ReadsTheRowOrSaysWhyNot) {
    const PairCase& c = GetParam();
    // The lines carry points, yet ',' is passed: the last test shows points are read as commas, so
    // ',' is the separator that reads them.
    const PairReading reading = readJournalPair(gradingLine(c.sequence, c.backfat, c.loin, c.lean),
                                                weightLine(c.weight), ',');
    ASSERT_EQ(reading.outcome, c.outcome);
    // Only a Readable outcome fills the row, so the other outcomes are judged by the outcome
    // alone.
    if (c.outcome != PairOutcome::Readable)
        return;
    const CarcassRow& row = reading.row;
    EXPECT_EQ(row.sequence, std::stoi(c.sequence));
    EXPECT_EQ(row.slaughterDate, "2024.03.15");
    EXPECT_EQ(row.gradingTime, "14:07");
    EXPECT_EQ(row.band, c.band);
    ASSERT_EQ(row.values.has_value(), c.values.has_value());
    if (!c.values)
        return;
    EXPECT_EQ(row.values->backfat, c.values->backfat);
    EXPECT_EQ(row.values->loin, c.values->loin);
    EXPECT_EQ(row.values->lean, c.values->lean);
    EXPECT_EQ(row.values->europClass, c.values->europClass);
}

// Zeros with no class, as the Zero and Heavy bands and a lean of 0 expect.
const GradingValues kZeros{0, 0, 0, ""};

// Light rows get zero measurements and class SA without backfat or loin being read. Normal rows
// round backfat and loin half to even (12.5 to 12, 13.5 to 14, 45.6 to 46, 44.5 to 44) and take
// the class from the lean. A sequence of 0 or below is NotGraded. A bad sequence, weight or lean,
// even in the Light band, is UnreadableBeforeNumber, while bad backfat or loin is
// UnreadableAfterNumber.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ReadJournalPairTest,
    testing::Values(
        PairCase{"zero", "17", "12.5", "45.6", "57.3", "000.0", PairOutcome::Readable,
                 WeightBand::Zero, kZeros},
        PairCase{"light", "17", "12.5", "45.6", "57.3", "049.9", PairOutcome::Readable,
                 WeightBand::Light, GradingValues{0, 0, 0, "SA"}},
        PairCase{"lowerBound", "17", "12.5", "45.6", "57.3", "050.0", PairOutcome::Readable,
                 WeightBand::Normal, GradingValues{12, 46, 57.3, "E"}},
        PairCase{"upperBound", "17", "13.5", "44.5", "40.0", "120.0", PairOutcome::Readable,
                 WeightBand::Normal, GradingValues{14, 44, 40.0, "O"}},
        PairCase{"heavy", "17", "12.5", "45.6", "57.3", "120.1", PairOutcome::Readable,
                 WeightBand::Heavy, kZeros},
        PairCase{"negative", "17", "12.5", "45.6", "57.3", "-1.00", PairOutcome::Readable,
                 WeightBand::None, std::nullopt},
        PairCase{"leanZero", "17", "12.5", "45.6", "00.0", "095.5", PairOutcome::Readable,
                 WeightBand::Normal, kZeros},
        // A lean of 0 never reads the measurements, so bad ones do no harm there.
        PairCase{"leanZeroBadBackfat", "17", "a.b", "45.6", "00.0", "095.5", PairOutcome::Readable,
                 WeightBand::Normal, kZeros},
        PairCase{"lightBadBackfat", "17", "a.b", "c.d", "57.3", "030.0", PairOutcome::Readable,
                 WeightBand::Light, GradingValues{0, 0, 0, "SA"}},
        PairCase{"sequenceZero", "0", "12.5", "45.6", "57.3", "095.5", PairOutcome::NotGraded,
                 WeightBand::None, std::nullopt},
        PairCase{"sequenceNegative", "-3", "12.5", "45.6", "57.3", "095.5", PairOutcome::NotGraded,
                 WeightBand::None, std::nullopt},
        PairCase{"sequenceBlank", "", "12.5", "45.6", "57.3", "095.5",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"sequenceSplit", "12 34", "12.5", "45.6", "57.3", "095.5",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"weightBad", "17", "12.5", "45.6", "57.3", "09x.5",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"weightMissing", "17", "12.5", "45.6", "57.3", "", PairOutcome::OutOfLayout,
                 WeightBand::None, std::nullopt},
        PairCase{"leanBadInLightBand", "17", "12.5", "45.6", "5x.3", "030.0",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"backfatBad", "17", "1x.5", "45.6", "57.3", "095.5",
                 PairOutcome::UnreadableAfterNumber, WeightBand::None, std::nullopt},
        PairCase{"loinBad", "17", "12.5", "4:.6", "57.3", "095.5",
                 PairOutcome::UnreadableAfterNumber, WeightBand::None, std::nullopt}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(ReadJournalPairTest, AShortFrameHasAnEmptyLeanAndIsLeftOut) {
    // Cutting at 41 drops the ETX and the lean in columns 42 to 45.
    const std::string frame = gradingLine("17", "12.5", "45.6", "57.3").substr(0, 41);
    EXPECT_EQ(readJournalPair(frame, weightLine("095.5"), ',').outcome, PairOutcome::OutOfLayout);
}

// A station-written pair with one of its lines changed.
struct LayoutCase {
    const char* name;
    std::string grading;
    std::string weight;
};

// A well-formed pair that each layout case changes in one place.
const std::string kFrame = gradingLine("17", "12.5", "45.6", "57.3");
const std::string kWeight = weightLine("095.5");

// Both helpers take the line by value, so the shared constants stay unchanged.
std::string inserted(std::string line, std::size_t at, const std::string& text) {
    return line.insert(at, text);
}
std::string erased(std::string line, std::size_t at) {
    return line.erase(at, 1);
}

class OutOfLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Columns are read by position: a line shifted by one character would read as another
// carcass's values, so it is no row at all.
TEST_P(OutOfLayoutTest, IsLeftOutWithoutReadingItsColumns) {
    EXPECT_EQ(readJournalPair(GetParam().grading, GetParam().weight, ',').outcome,
              PairOutcome::OutOfLayout);
}

// A tail after the ETX, an ETX inside the frame or a second STX puts the grading line out. The
// weight line is out when its date or time is not real or not written as yyyy.mm.dd HH:MM, such as
// 2024.02.30, month 13, 24:00 or minute 60.
INSTANTIATE_TEST_SUITE_P(
    Lines, OutOfLayoutTest,
    testing::Values(
        LayoutCase{"gradingShiftedRight", inserted(kFrame, 1, " "), kWeight},
        LayoutCase{"gradingShiftedLeft", erased(kFrame, 3), kWeight},
        LayoutCase{"gradingNoiseBeforeStx", "7" + kFrame, kWeight},
        LayoutCase{"gradingAltOTypedInFront", "o" + kFrame, kWeight},
        LayoutCase{"gradingShiftedBetweenBackfatAndLoin", inserted(kFrame, 30, "0"), kWeight},
        LayoutCase{"gradingShiftedInLean", erased(kFrame, 41), kWeight},
        LayoutCase{"gradingTruncatedInLean", kFrame.substr(0, 44), kWeight},
        LayoutCase{"gradingTruncatedFront", kFrame.substr(1), kWeight},
        LayoutCase{"gradingEmpty", "", kWeight},
        LayoutCase{"gradingTwoFrames", kFrame + kFrame, kWeight},
        LayoutCase{"gradingTailAfterEtx", kFrame + "12", kWeight},
        LayoutCase{"gradingEtxInside", kFrame.substr(0, 45) + "\x03 1\x03", kWeight},
        LayoutCase{"gradingSecondStx", inserted(kFrame, 45, "\x02"), kWeight},
        LayoutCase{"weightAltOTypedInFront", kFrame, "o" + kWeight},
        LayoutCase{"weightShiftedRight", kFrame, inserted(kWeight, 17, " ")},
        LayoutCase{"weightShiftedLeft", kFrame, erased(kWeight, 17)},
        LayoutCase{"weightTimeShifted", kFrame, "2024.03.15  14:0  095.5"},
        LayoutCase{"weightTruncated", kFrame, kWeight.substr(0, 22)},
        LayoutCase{"weightDateOnly", kFrame, "2024.03.15"},
        LayoutCase{"weightOverLong", kFrame, kWeight + "0"},
        LayoutCase{"weightTwoLines", kFrame, kWeight + kWeight},
        LayoutCase{"weightNoRealDate", kFrame, weightLine("095.5", "2024.02.30")},
        LayoutCase{"weightMonthThirteen", kFrame, weightLine("095.5", "2024.13.01")},
        LayoutCase{"weightDateWithDashes", kFrame, weightLine("095.5", "2024-03-15")},
        LayoutCase{"weightTwoDigitYear", kFrame, weightLine("095.5", "  24.03.15")},
        LayoutCase{"weightNoRealTime", kFrame, weightLine("095.5", "2024.03.15", "24:00")},
        LayoutCase{"weightMinuteSixty", kFrame, weightLine("095.5", "2024.03.15", "14:60")},
        LayoutCase{"weightTimeWithPoint", kFrame, weightLine("095.5", "2024.03.15", "14.07")}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

struct FittingCase {
    const char* name;
    std::string grading;
    std::string weight;
    double weightKg;
    double lean;
};

class InLayoutTest : public testing::TestWithParam<FittingCase> {};

TEST_P(InLayoutTest, ReadsAsBefore) {
    const FittingCase& c = GetParam();
    const PairReading reading = readJournalPair(c.grading, c.weight, ',');
    // Every fitting case must read as carcass 17 with its given weight and lean.
    ASSERT_EQ(reading.outcome, PairOutcome::Readable);
    EXPECT_EQ(reading.row.sequence, 17);
    EXPECT_EQ(reading.row.weight, c.weightKg);
    ASSERT_TRUE(reading.row.values.has_value());
    EXPECT_EQ(reading.row.values->lean, c.lean);
}

// The instrument frame is 48 characters, longer than the 46 from gradingLine. The hand-typed frame
// is 45 characters, with a blank for the STX and no ETX, and still reads, while a frame cut to 44
// characters in the layout suite does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, InLayoutTest,
    testing::Values(
        FittingCase{"stationLines", kFrame, kWeight, 95.5, 57.3},
        // The instrument's own frames carry more after the lean.
        FittingCase{"instrumentFrame",
                    std::string("\x02") + "24:03:15" + "   17" + " 14:07:00  " + "12.5" + " 01 " +
                        "45.6" + " 02 " + "57.3" + " 1\x03",
                    kWeight, 95.5, 57.3},
        FittingCase{"leapDay", kFrame, weightLine("095.5", "2024.02.29", "23:59"), 95.5, 57.3},
        // Corrected by hand in place, or typed anew without the control characters.
        FittingCase{"handCorrectedWeight", kFrame, weightLine("101.0"), 101, 57.3},
        FittingCase{"handCorrectedWeightBlankInFront", kFrame, weightLine(" 95.5"), 95.5, 57.3},
        FittingCase{"handTypedFrame", " " + kFrame.substr(1, 44), kWeight, 95.5, 57.3},
        FittingCase{"handCorrectedLean", gradingLine("17", "12.5", "45.6", "61.0"), kWeight, 95.5,
                    61.0}),
    [](const testing::TestParamInfo<FittingCase>& info) { return std::string(info.param.name); });

TEST(ReadJournalPairTest, ReadsWithTheProcessSeparatorAfterPointsBecameCommas) {
    // With a point as the decimal separator, the commas made from the points do not read.
    EXPECT_EQ(readJournalPair(gradingLine("17", "12.5", "45.6", "57.3"), weightLine("095.5"), '.')
                  .outcome,
              PairOutcome::UnreadableBeforeNumber);
}

} // namespace
