/*
 * Tests reading fixed columns out of instrument frame text. columnText cuts a 1-based inclusive
 * column range, clamped to the line's end. readWholeNumber reads digits after leading blanks and
 * throws ConvertError naming the text. measurementMillimetres reads a two-digit, point, one-digit
 * field as rounded millimetres, and PadStr fills or cuts text to a width. gradingFrame builds a
 * test frame with values at their columns.
 */
#include "instrument/FrameLayout.h"

#include "MemoryChannel.h"

#include <gtest/gtest.h>
#include <optional>

using namespace instrument;
using testing_support::gradingFrame;

TEST(FrameLayout, TestFrameHasItsValuesInTheirColumns) {
    const std::string frame = gradingFrame("  123", "15.5", "60.0", "58.3");
    EXPECT_EQ(columnText(frame, kSequenceColumns), "  123");
    EXPECT_EQ(columnText(frame, {26, 29}), "15.5");
    EXPECT_EQ(columnText(frame, {34, 37}), "60.0");
    EXPECT_EQ(columnText(frame, kLeanColumns), "58.3");
}

// Ranges are 1-based and inclusive: columns 10 to 14 of a 12-character line give "012", the three
// characters that exist. A 44-character line gives three lean characters and a 41-character one
// gives none, so the lean range starts at column 42.
TEST(FrameLayout, ColumnRangesPastTheEndHoldOnlyWhatExists) {
    const struct {
        std::string line;
        ColumnRange range;
        std::string expected;
    } cases[] = {
        {"123456789012", {10, 14}, "012"},
        {"123456789", {10, 14}, ""},
        {"", {1, 5}, ""},
        {std::string(44, '1'), kLeanColumns, "111"},
        {std::string(41, '1'), kLeanColumns, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnText(c.line, c.range), c.expected) << c.line;
}

// Only leading blanks are skipped: a trailing blank, an inner blank, a sign or a point fails.
// 2147483647 fits an int and one more overflows, which also fails.
TEST(FrameLayout, WholeNumbersSkipLeadingBlanksAndNothingElse) {
    const struct {
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {" 1234", 1234},    {"00011", 11},    {"7", 7},
        {"0", 0},           {"12 34", {}},    {"     ", {}},
        {"", {}},           {"12.3", {}},     {"1:00", {}},
        {"123 ", {}},       {"-12", {}},      {"+12", {}},
        {"\x02", {}},       {"99999", 99999}, {"2147483647", 2147483647},
        {"2147483648", {}},
    };
    for (const auto& c : cases) {
        if (c.value) {
            EXPECT_EQ(readWholeNumber(c.text), *c.value) << c.text;
        } else {
            try {
                readWholeNumber(c.text);
                ADD_FAILURE() << "no failure for '" << c.text << "'";
            } catch (const ConvertError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "'" + c.text + "' is not a valid integer value");
            }
        }
    }
}

TEST(FrameLayout, FailureMessageShowsNonAsciiBytesAsTheOperatorReadsThem) {
    try {
        readWholeNumber("\xe1"); // a with acute in Windows-1250
        FAIL();
    } catch (const ConvertError& error) {
        // The message shows the Windows-1250 byte in its UTF-8 form, two bytes.
        EXPECT_EQ(std::string(error.what()), "'\xc3\xa1' is not a valid integer value");
    }
}

// Halves round to even: 14.5 gives 14, 15.5 gives 16, 00.5 gives 0, 01.5 gives 2. 99.5 gives 100,
// and "15x5" gives 16 because the third character is skipped.
TEST(FrameLayout, MeasurementsRoundToWholeMillimetresTiesToEven) {
    const struct {
        std::string measurement;
        int millimetres;
    } cases[] = {
        {"15.5", 16},  {"14.5", 14}, {"15.4", 15}, {"00.0", 0},
        {"08.0", 8},   {"00.5", 0},  {"01.5", 2},  {"99.5", 100},
        {"99.9", 100}, {"12.6", 13}, {" 8.0", 8},  {"15x5", 16}, // the point column is never read
    };
    for (const auto& c : cases) {
        const std::string frame = gradingFrame("   11", c.measurement, c.measurement);
        EXPECT_EQ(measurementMillimetres(frame, kBackfatColumns), c.millimetres) << c.measurement;
        EXPECT_EQ(measurementMillimetres(frame, kLoinColumns), c.millimetres) << c.measurement;
    }
}

// The message shows the three digit characters with the point column dropped. "1 .5" gives "1 5",
// and "1..5" takes characters 1, 2 and 4, giving "1.5".
TEST(FrameLayout, MeasurementDigitsThatDoNotReadNameTheirThreeCharacters) {
    const struct {
        std::string measurement;
        std::string message;
    } cases[] = {
        {"1 .5", "'1 5' is not a valid integer value"},
        {"  . ", "'   ' is not a valid integer value"},
        {"1..5", "'1.5' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        try {
            measurementMillimetres(gradingFrame("   11", c.measurement), kBackfatColumns);
            ADD_FAILURE() << c.measurement;
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // A frame that ends before the columns has no digits at all.
    EXPECT_THROW(measurementMillimetres("\x02 short\x03", kLoinColumns), ConvertError);
}

// Filling goes at the front or the back. Text that is too long is cut to its first width
// characters, so "100" at width 2 gives "10", and a width of zero or less gives an empty string.
TEST(FrameLayout, PadStrFillsOrCutsToWidth) {
    const struct {
        std::string s;
        char fill;
        bool front;
        std::int16_t width;
        std::string expected;
    } cases[] = {
        {"5", '0', true, 2, "05"},         {"123", '0', true, 2, "12"},
        {"95.5", '0', true, 5, "095.5"},   {"12", ' ', false, 5, "12   "},
        {"123456", '0', true, 5, "12345"}, {"", ' ', false, 5, "     "},
        {"100", '0', true, 2, "10"},       {"abc", '0', true, 0, ""},
        {"abc", '0', true, -3, ""},        {"95", '0', true, 5, "00095"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadStr(c.s, c.fill, c.front, c.width), c.expected) << c.s;
}
