/*
 * Counts a day file's rows into DayFileFigures. Every row is a carcass and is counted under its
 * EUROP text. Weights above 0 go into the weight measure. Lean, backfat and loin count only for
 * rows whose EUROP is a SEUROP class letter.
 */
#include "summary/DayFileFigures.h"

#include "framework/Cp1250.h"
#include "summary/CarcassOutcome.h"

namespace summary {

bool isClassLetter(std::string_view code) {
    // The code is compared with outcomeLetter of the six classes, so "SA" and empty text are not
    // class letters.
    for (Outcome outcome : kClasses)
        if (code == outcomeLetter(outcome))
            return true;
    return false;
}

DayFileFigures dayFileFiguresOf(const std::vector<dayfile::DayFileRow>& rows) {
    DayFileFigures figures;
    for (const dayfile::DayFileRow& row : rows) {
        ++figures.carcasses;
        // The key is the UTF-8 form of the EUROP text, so a row without one is counted under "".
        ++figures.classes[framework::cp1250ToUtf8(row.EUROP)];
        if (row.HASITOTTSULY && *row.HASITOTTSULY > 0)
            figures.weight.add(*row.HASITOTTSULY);
        if (!isClassLetter(row.EUROP))
            continue;
        if (row.SZINHUS_SZ)
            figures.lean.add(*row.SZINHUS_SZ);
        if (row.SZALONNA)
            figures.backfat.add(*row.SZALONNA);
        if (row.KARAJIZOM)
            figures.loin.add(*row.KARAJIZOM);
    }
    return figures;
}

} // namespace summary
