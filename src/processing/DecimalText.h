#pragma once

#include <cstdint>
#include <string_view>

namespace processing {

// The run's readings of journal columns. Both throw framework::Exception when the text is
// not a number, which ends the work on that journal pair.

// A whole decimal number: leading blanks and a sign allowed, nothing after the digits, and
// it must fit 32 bits.
std::int32_t integerFromText(std::string_view text);

// A decimal number with the given decimal separator: blanks around it, a sign, digits with
// one separator and an exponent allowed; anything else fails.
double decimalFromText(std::string_view text, char decimalSeparator);

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour.
double roundHalfEven(double value);

} // namespace processing
