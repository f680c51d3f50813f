/*
 * Turns one grading and weight journal pair into a Carcass, and maps between outcomes and their
 * letters. carcassOf reads the pair with processing::readJournalPair, then picks the outcome with
 * outcomeOfBand and classOutcome. outcomeLetter reverses classOutcome for the six classes and adds
 * "SA" for Light.
 */
#include "summary/CarcassOutcome.h"

namespace summary {

Outcome classOutcome(std::string_view letter) {
    // The letters are in the order of kClasses, so a match at index i is class i: "R" matches at 3
    // and gives Outcome::R. The comparison is exact, so "r" or "" give NoClass.
    static constexpr std::array<std::string_view, 6> kLetters{"S", "E", "U", "R", "O", "P"};
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        if (letter == kLetters[i])
            return kClasses[i];
    }
    return Outcome::NoClass;
}

Carcass carcassOf(std::string_view gradingLine, std::string_view weightLine,
                  char decimalSeparator) {
    using processing::PairOutcome;
    using processing::WeightBand;
    const processing::PairReading reading =
        processing::readJournalPair(gradingLine, weightLine, decimalSeparator);
    Carcass carcass;
    // The sequence is copied before the switch, so NotGraded and Unreadable carcasses also carry
    // whatever sequence the reading holds.
    carcass.sequence = reading.row.sequence;
    switch (reading.outcome) {
    case PairOutcome::NotGraded:
        carcass.outcome = Outcome::NotGraded;
        return carcass;
    case PairOutcome::OutOfLayout:
    // These readings keep the default empty time and zero weight, so hasWeight and getsRow both
    // leave them out.
    case PairOutcome::UnreadableBeforeNumber:
    case PairOutcome::UnreadableAfterNumber:
        carcass.outcome = Outcome::Unreadable;
        return carcass;
    case PairOutcome::Readable:
        break;
    }
    const processing::CarcassRow& row = reading.row;
    carcass.time = row.gradingTime;
    carcass.weight = row.weight;
    // The class letter is looked up, and row.values read, only in the Normal band. For example,
    // Heavy gives Heavy whatever the letter, Normal with "U" gives U, and Normal with an unknown
    // letter gives NoClass.
    carcass.outcome = outcomeOfBand(row.band, row.band == WeightBand::Normal
                                                  ? classOutcome(row.values->europClass)
                                                  : Outcome::NoClass);
    // Light, Heavy and NoClass carcasses keep zero measurements.
    if (isClass(carcass.outcome)) {
        carcass.backfat = row.values->backfat;
        carcass.loin = row.values->loin;
        carcass.lean = row.values->lean;
    }
    return carcass;
}

Outcome outcomeOfBand(processing::WeightBand band, Outcome normalClass) {
    using processing::WeightBand;
    switch (band) {
    case WeightBand::Light:
        return Outcome::Light;
    case WeightBand::Heavy:
        return Outcome::Heavy;
    case WeightBand::Normal:
        return normalClass;
    case WeightBand::Zero:
    // A zero weight and no band both count as without a class.
    case WeightBand::None:
        break;
    }
    return Outcome::NoClass;
}

std::string outcomeLetter(Outcome outcome) {
    static constexpr std::array<const char*, 7> kLetters{"S", "E", "U", "R", "O", "P", "SA"};
    // The index is the enum's position, so S to P (0 to 5) and Light (6) get a letter. Heavy (7)
    // and every later outcome give "".
    const auto index = static_cast<std::size_t>(outcome);
    return index < kLetters.size() ? kLetters[index] : "";
}

} // namespace summary
