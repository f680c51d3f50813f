/*
 * Tests three text-to-number helpers. integerFromText must read a whole int that may be signed and
 * may have leading blanks, and must throw framework::Exception for anything else. decimalFromText
 * must read a number with a decimal separator the caller chooses. roundHalfEven must send exact
 * halves to the even neighbour. The parameterised suites pair each text with its expected value,
 * and an empty optional means the call must throw.
 */
#include "processing/DecimalText.h"

#include "framework/Exception.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using processing::decimalFromText;
using processing::integerFromText;
using processing::roundHalfEven;

struct IntegerCase {
    const char* text;
    std::optional<int> value; // nullopt: not a number
};

class IntegerFromTextTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFromTextTest, ReadsWholeDecimalNumbers) {
    const IntegerCase& c = GetParam();
    if (c.value)
        EXPECT_EQ(integerFromText(c.text), *c.value);
    else
        EXPECT_THROW(integerFromText(c.text), framework::Exception);
}

// Leading blanks are accepted but a trailing blank is not ("123 " throws). Both ends of int read
// exactly, while one past the maximum throws. The minimum is written as -2147483647 - 1 because
// the literal 2147483648 does not fit in int before it is negated.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerFromTextTest,
    testing::Values(IntegerCase{"12345", 12345}, IntegerCase{" 1234", 1234},
                    IntegerCase{"    0", 0}, IntegerCase{"  -17", -17}, IntegerCase{"+5", 5},
                    IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", {}},
                    IntegerCase{"99999999999", {}}, IntegerCase{"12 34", {}},
                    IntegerCase{"123 ", {}}, IntegerCase{"     ", {}}, IntegerCase{"", {}},
                    IntegerCase{"1,5", {}}, IntegerCase{"-", {}}, IntegerCase{"$1F", {}}));

TEST(IntegerFromTextTest, NamesTheTextInItsMessage) {
    try {
        integerFromText("12 34");
        FAIL();
    } catch (const framework::Exception& e) {
        // The message quotes the text as it was given, with its inner blank.
        EXPECT_STREQ(e.what(), "'12 34' is not a valid integer value");
    }
}

struct DecimalCase {
    const char* text;
    char separator;
    std::optional<double> value;
};

class DecimalFromTextTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalFromTextTest, ReadsWithTheGivenSeparator) {
    const DecimalCase& c = GetParam();
    if (c.value)
        EXPECT_DOUBLE_EQ(decimalFromText(c.text, c.separator), *c.value);
    else
        EXPECT_THROW(decimalFromText(c.text, c.separator), framework::Exception);
}

// Unlike the integer reader, blanks on both sides are accepted, a digit may be missing on either
// side of the separator, and an exponent is read. The other separator, a second separator, inf,
// nan, hex floats and an exponent out of range such as 1e999 all throw.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalFromTextTest,
    testing::Values(
        DecimalCase{"095,5", ',', 95.5}, DecimalCase{"12,5", ',', 12.5},
        DecimalCase{" 57,3 ", ',', 57.3}, DecimalCase{"-1", ',', -1.0},
        DecimalCase{"+2,0", ',', 2.0}, DecimalCase{"5,", ',', 5.0}, DecimalCase{",5", ',', 0.5},
        DecimalCase{"1E2", ',', 100.0}, DecimalCase{"1,5e-1", ',', 0.15},
        DecimalCase{"95.5", '.', 95.5}, DecimalCase{"95.5", ',', {}}, DecimalCase{"95,5", '.', {}},
        DecimalCase{"", ',', {}}, DecimalCase{"   ", ',', {}}, DecimalCase{",", ',', {}},
        DecimalCase{"1,2,3", ',', {}}, DecimalCase{"12:5", ',', {}}, DecimalCase{"1e", ',', {}},
        DecimalCase{"inf", ',', {}}, DecimalCase{"nan", ',', {}}, DecimalCase{"0x1p3", ',', {}},
        DecimalCase{"1e999", ',', {}}, DecimalCase{"9 5", ',', {}}));

TEST(RoundHalfEvenTest, SendsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        double rounded;
    } cases[] = {{12.5, 12}, {13.5, 14}, {45.6, 46}, {0.5, 0}, {1.5, 2}, {12.4, 12}, {-2.5, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

} // namespace
