/*
 * Turns one carcass's grading and weight journal lines into a day-file row. Both lines are checked
 * against the station's layout, then the sequence, weight and lean columns are read, the weight
 * picks a band, and the band decides the grading values. Read failures become outcomes rather than
 * exceptions, split by whether the row was already due its slaughter number.
 */
#include "processing/JournalPair.h"

#include "framework/Exception.h"
#include "instrument/FrameLayout.h"
#include "instrument/JournalLineLayout.h"
#include "processing/DecimalText.h"
#include "processing/EuropClass.h"

#include <algorithm>

namespace processing {

namespace {

using instrument::ColumnRange;
using instrument::columnText;

// The grading columns read as decimal numbers, point included, and the weight line's texts.
constexpr ColumnRange kBackfatText{26, 29};
constexpr ColumnRange kLoinText{34, 37};
constexpr ColumnRange kSlaughterDate{1, 10};
constexpr ColumnRange kGradingTime{12, 16};

// Applied before any column is read, so a point in the text reaches the number reading as a comma.
std::string pointsAsCommas(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

GradingValues normalBandValues(std::string_view grading, double lean, char separator) {
    // A lean of exactly 0 gives zeros and an empty class without reading backfat or loin, so
    // unreadable text in those columns cannot fail the pair.
    if (lean == 0)
        return {};
    GradingValues values;
    values.backfat = roundHalfEven(decimalFromText(columnText(grading, kBackfatText), separator));
    values.loin = roundHalfEven(decimalFromText(columnText(grading, kLoinText), separator));
    values.lean = lean;
    values.europClass = EuropClassOf(lean);
    return values;
}

} // namespace

WeightBand weightBandOf(double weightKg) {
    // Each test stands alone: a negative weight or NaN passes none of them and gets None, while 50
    // and 120 themselves are Normal.
    if (weightKg == 0)
        return WeightBand::Zero;
    if (weightKg > 0 && weightKg < kNormalWeightFromKg)
        return WeightBand::Light;
    if (weightKg >= kNormalWeightFromKg && weightKg <= kNormalWeightToKg)
        return WeightBand::Normal;
    if (weightKg > kNormalWeightToKg)
        return WeightBand::Heavy;
    return WeightBand::None;
}

PairReading readJournalPair(std::string_view gradingLine, std::string_view weightLine,
                            char decimalSeparator) {
    if (!instrument::fitsGradingLayout(gradingLine) || !instrument::fitsWeightLayout(weightLine))
        return {PairOutcome::OutOfLayout, {}};
    const std::string grading = pointsAsCommas(gradingLine);
    PairReading reading;
    CarcassRow& row = reading.row;
    double lean = 0;
    try {
        row.sequence = integerFromText(columnText(grading, instrument::kSequenceColumns));
        // A sequence of 0 or less returns the default outcome, NotGraded, before the weight or
        // lean is read.
        if (row.sequence <= 0)
            return reading;
        row.weight = decimalFromText(
            pointsAsCommas(columnText(weightLine, instrument::kWeightLineWeightColumns)),
            decimalSeparator);
        lean = decimalFromText(columnText(grading, instrument::kLeanColumns), decimalSeparator);
    } catch (const framework::Exception&) {
        reading.outcome = PairOutcome::UnreadableBeforeNumber;
        return reading;
    }

    // Date and time are taken from the weight line as they stand, without the point conversion.
    row.slaughterDate = columnText(weightLine, kSlaughterDate);
    row.gradingTime = columnText(weightLine, kGradingTime);
    row.band = weightBandOf(row.weight);
    try {
        switch (row.band) {
        case WeightBand::Zero:
        case WeightBand::Heavy:
            // The optional is set here, with zeros and an empty class; only the None band leaves
            // it unset.
            row.values = GradingValues{};
            break;
        case WeightBand::Light:
            row.values = GradingValues{0, 0, 0, "SA"};
            break;
        case WeightBand::Normal:
            row.values = normalBandValues(grading, lean, decimalSeparator);
            break;
        case WeightBand::None:
            break;
        }
    } catch (const framework::Exception&) {
        reading.outcome = PairOutcome::UnreadableAfterNumber;
        return reading;
    }
    reading.outcome = PairOutcome::Readable;
    return reading;
}

} // namespace processing
