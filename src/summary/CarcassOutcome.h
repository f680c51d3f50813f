#pragma once

#include "processing/JournalPair.h"
#include "summary/DayFileBooking.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace summary {

// What the processing run makes of one journal pair, as the day's figures count it.
enum class Outcome {
    S,
    E,
    U,
    R,
    O,
    P,
    Light,      // above 0 and below 50 kg: written as "SA"
    Heavy,      // above 120 kg: the operator gives its category at processing
    NoClass,    // weight 0 or negative, lean 0, or a lean outside every class
    Unreadable, // a number does not read: the run leaves the pair out and says so
    NotGraded,  // sequence number 0 or less: not a carcass, the run skips it silently
};
inline constexpr std::size_t kOutcomeCount = 11;

// The SEUROP classes in their order on the scale.
inline constexpr std::array<Outcome, 6> kClasses{Outcome::S, Outcome::E, Outcome::U,
                                                 Outcome::R, Outcome::O, Outcome::P};

constexpr bool isClass(Outcome outcome) {
    return outcome <= Outcome::P;
}

// One journal pair as the run reads it. The measurements are the values the run writes into
// the day file (backfat and loin rounded); they are meaningful only where said.
struct Carcass {
    Outcome outcome = Outcome::NotGraded;
    std::int32_t sequence = 0; // the instrument's number, 0 when it did not read
    std::string time;          // "HH:MM" from the weight line, empty when the pair did not read
    double weight = 0;         // read for every outcome but Unreadable and NotGraded
    double backfat = 0;        // these three only for a class
    double loin = 0;
    double lean = 0;
    // The carcass's row in the day file, once a processing run wrote it.
    std::optional<DayFileBooking> booked;

    bool operator==(const Carcass&) const = default;
};

// Whether the carcass's weight counts in the day's weights: it read and is above 0.
inline bool hasWeight(const Carcass& carcass) {
    return carcass.outcome != Outcome::Unreadable && carcass.outcome != Outcome::NotGraded &&
           carcass.weight > 0;
}

// Whether the run writes a row for the carcass: every pair that read, whatever its band.
inline bool getsRow(const Carcass& carcass) {
    return carcass.outcome != Outcome::Unreadable && carcass.outcome != Outcome::NotGraded;
}

// Reads one grading and weight journal line with the processing run's own reading and bands.
Carcass carcassOf(std::string_view gradingLine, std::string_view weightLine, char decimalSeparator);

// The class letter, "SA", or empty for every other outcome.
std::string outcomeLetter(Outcome outcome);

// The class of a SEUROP letter; NoClass for any other text.
Outcome classOutcome(std::string_view letter);

// What a carcass of the weight band counts as: light, heavy, without a class, or in the normal
// band the class it was given (normalClass).
Outcome outcomeOfBand(processing::WeightBand band, Outcome normalClass);

} // namespace summary
