#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace processing {

// The weight bands of a carcass, tested each on its own; a negative weight falls in none.
enum class WeightBand { None, Zero, Light, Normal, Heavy };

// The limits of the normal band in kg, both included.
inline constexpr int kNormalWeightFromKg = 50;
inline constexpr int kNormalWeightToKg = 120;

// 0: Zero; above 0 and below 50: Light; 50 to 120, both included: Normal; above 120: Heavy.
WeightBand weightBandOf(double weightKg);

// What the bands put into a row's backfat, loin, lean and class columns.
struct GradingValues {
    double backfat = 0;
    double loin = 0;
    double lean = 0;
    std::string europClass;
};

// One carcass as its journal pair reads: the texts and numbers of a day-file row.
struct CarcassRow {
    // The instrument's slaughter sequence number (grading columns 10 to 14), once it read.
    std::int32_t sequence = 0;
    std::string slaughterDate; // weight line columns 1 to 10
    std::string gradingTime;   // weight line columns 12 to 16
    double weight = 0;
    WeightBand band = WeightBand::None;
    // Unset for a negative weight: those columns stay empty. A heavy carcass gets zeros and
    // an empty class here; its class is the operator's manual category.
    std::optional<GradingValues> values;
};

enum class PairOutcome {
    // A line is not laid out as the station writes it, so its columns cannot be trusted: no
    // row, no slaughter number.
    OutOfLayout,
    // The sequence number reads 0 or less: no row, no slaughter number.
    NotGraded,
    // The sequence number, weight or lean text is not a number: no row, no slaughter number.
    UnreadableBeforeNumber,
    // The backfat or loin text of a normal-band carcass is not a number. The row was due and
    // has taken its slaughter number, but it is not written half-filled.
    UnreadableAfterNumber,
    Readable,
};

struct PairReading {
    PairOutcome outcome = PairOutcome::NotGraded;
    CarcassRow row; // meaningful when Readable
};

// Reads grading journal line and weight journal line of one carcass, once both have the
// station's layout (instrument/JournalLineLayout). Points in the grading
// line and in the weight text are read as commas first; numbers are then read with the given
// decimal separator.
PairReading readJournalPair(std::string_view gradingLine, std::string_view weightLine,
                            char decimalSeparator);

} // namespace processing
