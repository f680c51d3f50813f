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
    std::optional<GradingValues> values;
};

class ReadJournalPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(ReadJournalPairTest, ReadsTheRowOrSaysWhyNot) {
    const PairCase& c = GetParam();
    const PairReading reading = readJournalPair(gradingLine(c.sequence, c.backfat, c.loin, c.lean),
                                                weightLine(c.weight), ',');
    ASSERT_EQ(reading.outcome, c.outcome);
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

const GradingValues kZeros{0, 0, 0, ""};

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
        PairCase{"leanZeroBadBackfat", "17", "ab", "45.6", "00.0", "095.5", PairOutcome::Readable,
                 WeightBand::Normal, kZeros},
        PairCase{"lightBadBackfat", "17", "ab", "cd", "57.3", "030.0", PairOutcome::Readable,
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
        PairCase{"weightMissing", "17", "12.5", "45.6", "57.3", "",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"leanBadInLightBand", "17", "12.5", "45.6", "5x.3", "030.0",
                 PairOutcome::UnreadableBeforeNumber, WeightBand::None, std::nullopt},
        PairCase{"backfatBad", "17", "1x.5", "45.6", "57.3", "095.5",
                 PairOutcome::UnreadableAfterNumber, WeightBand::None, std::nullopt},
        PairCase{"loinBad", "17", "12.5", "4:.6", "57.3", "095.5",
                 PairOutcome::UnreadableAfterNumber, WeightBand::None, std::nullopt}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(ReadJournalPairTest, AShortFrameHasAnEmptyLeanAndIsUnreadable) {
    const std::string frame = gradingLine("17", "12.5", "45.6", "57.3").substr(0, 41);
    EXPECT_EQ(readJournalPair(frame, weightLine("095.5"), ',').outcome,
              PairOutcome::UnreadableBeforeNumber);
}

TEST(ReadJournalPairTest, ReadsWithTheProcessSeparatorAfterPointsBecameCommas) {
    // With a point as the decimal separator, the commas made from the points do not read.
    EXPECT_EQ(readJournalPair(gradingLine("17", "12.5", "45.6", "57.3"), weightLine("095.5"), '.')
                  .outcome,
              PairOutcome::UnreadableBeforeNumber);
}

} // namespace
