/*
 * Tests the number formatting and parsing helpers with a chosen decimal separator. formatGeneral
 * writes up to 15 significant digits with no trailing zeros, formatWithPattern follows a display
 * pattern such as #0.0, and parseDecimal accepts only text that is entirely a number.
 */
#include "dayfile/NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using dayfile::formatGeneral;
using dayfile::formatWithPattern;
using dayfile::parseDecimal;

TEST(NumberFormat, GeneralFormatWritesWhatTheDayFileNeeds) {
    struct Case {
        double value;
        const char* comma;
    };
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 writes 0,3 and 999999999999999.9
    // rounds up to 1E15. Below 0.00001 the exponent form takes over, written with E, no plus sign
    // and no leading zeros. Negative zero loses its sign.
    const Case cases[] = {
        {95.5, "95,5"},
        {12, "12"},
        {0, "0"},
        {-0.0, "0"},
        {57.3, "57,3"},
        {-1.5, "-1,5"},
        {120.1, "120,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {0.00001, "0,00001"},
        {0.000015, "0,000015"},
        {0.0000015, "1,5E-6"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e20, "1E20"},
        {-2.5e-7, "-2,5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comma);
        EXPECT_EQ(formatGeneral(c.value, ','), c.comma);
    }
    EXPECT_EQ(formatGeneral(95.5, '.'), "95.5");
}

TEST(NumberFormat, DisplayPatternShowsOneDecimalAndAnIntegerDigit) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // Halves round away from zero, as -3.25 giving -3,3 shows. A result that rounds to zero drops
    // its minus sign, and 99.96 carries into 100,0. The pattern 000 pads with zeros, and #
    // decimals vanish when they are zero.
    const Case cases[] = {
        {95.5, "#0.0", "95,5"},   {0, "#0.0", "0,0"},     {120, "#0.0", "120,0"},
        {0.05, "#0.0", "0,1"},    {-0.04, "#0.0", "0,0"}, {-3.25, "#0.0", "-3,3"},
        {99.96, "#0.0", "100,0"}, {57.3, "#0.0", "57,3"}, {1234.5678, "#0.00", "1234,57"},
        {7, "000", "007"},        {2.5, "#0.##", "2,5"},  {2, "#0.##", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatWithPattern(c.value, c.pattern, ','), c.text);
    }
}

TEST(NumberFormat, TypedNumbersConvertOnlyWhenWhole) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Unlike readFloat, parseDecimal refuses the point, fails on trailing text, gives no value for
    // a lone minus, and fails on an exponent out of range.
    const Case cases[] = {
        {"0", 0.0},        {" 95,5 ", 95.5}, {"-1,5", -1.5}, {"+7", 7.0},
        {"1,5E3", 1500.0}, {"5,", 5.0},      {",5", 0.5},    {"", {}},
        {"   ", {}},       {"95.5", {}},     {"1,2,3", {}},  {"abc", {}},
        {"1e", {}},        {"1e999", {}},    {"-", {}},      {"12 kg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimal(c.text, ','), c.value);
    }
}

} // namespace
