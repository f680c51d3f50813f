#pragma once

#include "framework/Operator.h"

#include <string>

namespace processing {

// The results of the holding-code check; there is no result 2.
enum HoldingCodeResult : int {
    HoldingCodeValid = 0,
    HoldingCodeWrongLength = 1,
    HoldingCodeWrongCheckDigit = 3,
    HoldingCodeNotDigits = 4,
};

// Checks the slaughterhouse holding code as typed (Windows-1250 bytes): 6 or 7 characters,
// a six-character code counting as one with a leading "0", digits weighted 3, 9, 1, 7, 3, 9,
// the sum's last digit equal to the seventh character. Reports a fault to the operator itself
// (an Error with OK) and returns its result; the caller only looks at the result.
int CheckHoldingCode(const std::string& code, framework::Operator& person);

} // namespace processing
