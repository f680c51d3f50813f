#pragma once

#include "dayfile/DayFileRows.h"
#include "summary/DaySummary.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace summary {

// A processed day's figures from its day file, by the rules of the day summary: every row is
// a carcass; weights count when above 0; lean, backfat and loin count for the carcasses with a
// SEUROP class.
struct DayFileFigures {
    int carcasses = 0;
    // Rows by their EUROP column in UTF-8: the class letters, "SA", the manual categories, and
    // "" for the rows without one.
    std::map<std::string, int> classes;
    Measure weight;
    Measure lean;
    Measure backfat;
    Measure loin;

    int count(std::string_view code) const {
        const auto found = classes.find(std::string(code));
        return found == classes.end() ? 0 : found->second;
    }

    bool operator==(const DayFileFigures&) const = default;
};

DayFileFigures dayFileFiguresOf(const std::vector<dayfile::DayFileRow>& rows);

// Whether a day file's EUROP text is one of the six SEUROP class letters.
bool isClassLetter(std::string_view code);

} // namespace summary
