#include "processing/EuropClass.h"

#include <cmath>
#include <limits>

namespace processing {

namespace {

// Rounds the exact value product + error (error being the part of the exact product that the
// double product lost) to the nearest whole number, ties to even.
double roundExactSumHalfEven(double product, double error) {
    const double nearest = std::nearbyint(product);
    const double fraction = product - nearest; // exact: both lie within one unit of each other
    if (error == 0 || std::fabs(fraction) != 0.5)
        return nearest;
    // The double product sits exactly halfway; the lost part decides the side.
    if (fraction > 0)
        return error > 0 ? nearest + 1 : nearest;
    return error < 0 ? nearest - 1 : nearest;
}

} // namespace

std::int32_t leanTenths(double leanPercent) {
    const double product = leanPercent * 10.0;
    const double error = std::fma(leanPercent, 10.0, -product);
    const double rounded = roundExactSumHalfEven(product, error);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::min(); // classless, like any value below 0
    return static_cast<std::int32_t>(rounded);
}

std::string EuropClassOf(double leanPercent) {
    const std::int32_t tenths = leanTenths(leanPercent);
    for (const ClassBand& band : kClassBands) {
        if (tenths >= band.firstTenth && tenths <= band.lastTenth)
            return band.letter;
    }
    return {};
}

} // namespace processing
