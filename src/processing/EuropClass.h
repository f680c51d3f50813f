#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace processing {

// One SEUROP class: the lean tenths it spans, both included, and its letter.
struct ClassBand {
    std::int32_t firstTenth;
    std::int32_t lastTenth;
    const char* letter;
};

// The classes from the leanest up; a lean outside them has no class. The run, the summary and
// its charts all classify by this one table.
inline constexpr std::array<ClassBand, 6> kClassBands{{
    {0, 399, "P"},
    {400, 449, "O"},
    {450, 499, "R"},
    {500, 549, "U"},
    {550, 599, "E"},
    {600, 999, "S"},
}};

// The lean-meat percentage in tenths: the exact product of the percentage and 10, rounded to
// the nearest whole number with ties to even (57.3 gives 573).
std::int32_t leanTenths(double leanPercent);

// The SEUROP class letter of a lean-meat percentage, or empty when it has none.
std::string EuropClassOf(double leanPercent);

} // namespace processing
