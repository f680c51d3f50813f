#pragma once

#include <cstdint>
#include <string>

namespace processing {

// The lean-meat percentage in tenths: the exact product of the percentage and 10, rounded to
// the nearest whole number with ties to even (57.3 gives 573).
std::int32_t leanTenths(double leanPercent);

// The SEUROP class letter of a lean-meat percentage, or empty when it has none.
std::string EuropClassOf(double leanPercent);

} // namespace processing
