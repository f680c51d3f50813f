/*
 * Tests CheckHoldingCode against a scripted operator that records every message it is shown. Each
 * case gives a code, the number the check returns and the one message it must show, or none; a
 * valid code returns 0.
 */
#include "processing/HoldingCode.h"

#include "ScriptedOperator.h"

#include <gtest/gtest.h>

namespace {

using processing::CheckHoldingCode;
using processing_testing::ScriptedOperator;

struct HoldingCodeCase {
    const char* code;
    int result;
    const char* message; // nullptr: no message
};

class HoldingCodeTest : public testing::TestWithParam<HoldingCodeCase> {};

TEST_P(HoldingCodeTest, ReportsEachFaultOnceAsAnError) {
    const HoldingCodeCase& c = GetParam();
    ScriptedOperator person;
    EXPECT_EQ(CheckHoldingCode(c.code, person), c.result);
    if (c.message == nullptr) {
        EXPECT_TRUE(person.shown.empty());
        return;
    }
    // Each fault yields exactly one message, always an error with only an OK button.
    ASSERT_EQ(person.shown.size(), 1u);
    EXPECT_EQ(person.shown[0].text, c.message);
    EXPECT_EQ(person.shown[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(person.shown[0].buttons, framework::OK);
}

constexpr const char* kLength = "A tenyészetkód 6 vagy 7 számjegyből áll!";
constexpr const char* kCheckDigit = "A tenyészetkód CDV hibás!";
constexpr const char* kDigits = "A tenyészetkód csak számjegyekből állhat!";

// Both six- and seven-digit codes pass. The length is judged first, so an empty code returns 1. A
// non-digit in the last position is reported as a check-digit fault (3), while a non-digit
// earlier, a leading blank or a sign gives 4.
INSTANTIATE_TEST_SUITE_P(
    Codes, HoldingCodeTest,
    testing::Values(HoldingCodeCase{"1234561", 0, nullptr}, HoldingCodeCase{"234568", 0, nullptr},
                    HoldingCodeCase{"0234568", 0, nullptr}, HoldingCodeCase{"0000000", 0, nullptr},
                    HoldingCodeCase{"1234567", 3, kCheckDigit},
                    HoldingCodeCase{"234567", 3, kCheckDigit},
                    HoldingCodeCase{"123456X", 3, kCheckDigit},
                    HoldingCodeCase{"123456 ", 3, kCheckDigit},
                    HoldingCodeCase{"12A4561", 4, kDigits}, HoldingCodeCase{" 234568", 4, kDigits},
                    HoldingCodeCase{"+23456", 4, kDigits}, HoldingCodeCase{"", 1, kLength},
                    HoldingCodeCase{"12345", 1, kLength}, HoldingCodeCase{"12345678", 1, kLength}));

} // namespace
