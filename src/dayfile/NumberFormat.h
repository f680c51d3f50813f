#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dayfile {

// The general number format: at most 15 significant digits, no trailing zeros, no thousands
// separator; an exponent ("1,5E-6", "1E20") only below 0.00001 or beyond 15 integer digits.
std::string formatGeneral(double value, char decimalSeparator);

// A display format of digit placeholders such as "#0.0": "0" is a digit that is always shown,
// "#" one shown only when it is significant; the "." marks where the decimal separator goes.
// Rounds halfway cases away from zero, as people expect from a display.
std::string formatWithPattern(double value, std::string_view pattern, char decimalSeparator);

// A number as a person types it: blanks around it, an optional sign, digits with at most one
// decimal separator and an optional exponent; anything else, or a value out of range, gives
// nothing.
std::optional<double> parseDecimal(std::string_view text, char decimalSeparator);

} // namespace dayfile
