/*
 * Checks the rules behind the validated field on plain FieldFormat values. isAcceptable decides
 * one character at one place in the current text. commitText filters a whole text and applies the
 * limits, returning the value text and the shown text. integerValue and numericValue read numbers
 * back. The helpers build the station's formats, so cases differ only in the setting under test.
 */
#include "widgets/ValidateRules.h"

#include <gtest/gtest.h>

namespace {

using widgets::DisplayFormat;
using widgets::FieldFormat;

// The station's fields, as the main window configures them.
FieldFormat startingNumber() {
    // The other settings keep the FieldFormat defaults, under which the comma is the decimal
    // separator, as the decimal cases show.
    FieldFormat format;
    format.displayFormat = DisplayFormat::dfInteger;
    format.hasMinValue = true;
    format.minValue = 1;
    format.maxValue = 9999; // present but not enforced
    return format;
}

FieldFormat decimalField() {
    FieldFormat format;
    format.displayFormat = DisplayFormat::dfDecimal;
    return format;
}

FieldFormat serialNumberField() {
    FieldFormat format;
    format.displayFormat = DisplayFormat::dfCheckChars;
    format.checkChars = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/ -";
    return format;
}

// Adds a currency symbol, which is stripped from the ends of the text before the characters are
// checked.
FieldFormat withCurrency(FieldFormat format) {
    format.currencySymbol = U"Ft";
    return format;
}

// Each limit has its own flag, and a limit whose flag is off is not applied, as the empty case
// with both flags off shows.
FieldFormat withLimits(FieldFormat format, bool hasMin, double min, bool hasMax, double max) {
    format.hasMinValue = hasMin;
    format.minValue = min;
    format.hasMaxValue = hasMax;
    format.maxValue = max;
    return format;
}

// One call of isAcceptable: the character, the index where it would go, the text before it, and
// whether a selection is about to be replaced.
struct AcceptCase {
    const char* what;
    FieldFormat format;
    char32_t c;
    std::size_t index;
    std::u32string text;
    bool hasSelection;
    bool accepted;
};

// A sign is taken only at index 0. A second minus before a text that starts with one is refused
// unless a selection will replace the old sign, yet a plus there is taken. The decimal separator
// is taken once, and a check-chars field takes exactly the listed characters.
TEST(ValidatedFieldRules, AcceptsCharactersByFormatPlaceAndText) {
    const AcceptCase cases[] = {
        {"digit in an integer", startingNumber(), U'7', 2, U"12", false, true},
        {"letter in an integer", startingNumber(), U'a', 0, U"", false, false},
        {"comma in an integer", startingNumber(), U',', 1, U"1", false, false},
        {"minus first", startingNumber(), U'-', 0, U"12", false, true},
        {"minus after a digit", startingNumber(), U'-', 1, U"12", false, false},
        {"second minus", startingNumber(), U'-', 0, U"-12", false, false},
        {"second minus over a selection", startingNumber(), U'-', 0, U"-12", true, true},
        {"plus beside a minus", startingNumber(), U'+', 0, U"-12", false, true},
        {"first comma", decimalField(), U',', 2, U"12", false, true},
        {"second comma", decimalField(), U',', 4, U"12,3", false, false},
        {"full stop in a decimal", decimalField(), U'.', 2, U"12", false, false},
        {"plus after a digit", decimalField(), U'+', 2, U"12", false, false},
        {"plus first", decimalField(), U'+', 0, U"12", false, true},
        {"listed letter", serialNumberField(), U'q', 3, U"AB-", false, true},
        {"listed blank and slash", serialNumberField(), U'/', 0, U" ", false, true},
        {"asterisk", serialNumberField(), U'*', 0, U"", false, false},
        {"accented letter", serialNumberField(), U'\u00e9', 0, U"", false, false},
        {"sign not listed", serialNumberField(), U'+', 0, U"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgets::isAcceptable(c.c, c.index, c.text, c.hasSelection, c.format), c.accepted)
            << c.what;
}

// With a full stop as the separator, the comma becomes the refused character. At commit, "1,5.25"
// loses its comma and keeps the full stop.
TEST(ValidatedFieldRules, TheDecimalSeparatorInForceIsTheOneAccepted) {
    FieldFormat format = decimalField();
    format.decimalSeparator = U'.';
    EXPECT_TRUE(widgets::isAcceptable(U'.', 1, U"1", false, format));
    EXPECT_FALSE(widgets::isAcceptable(U',', 1, U"1", false, format));
    EXPECT_EQ(widgets::commitText(U"1,5.25", format).valueText, U"15.25");
}

struct CommitCase {
    const char* what;
    FieldFormat format;
    std::u32string text;
    std::u32string valueText;
    std::u32string shownText;
};

// Commit drops refused characters by their place in the given text. In "HU-12a,3,4+" the minus is
// not first, so it goes even though the letters before it are dropped too. Values rise to the
// minimum and fall to the maximum only when that flag is set. An integer minimum of 2.5 commits as
// 2. An empty integer with no minimum keeps an empty value text but shows "0".
TEST(ValidatedFieldRules, CommitFiltersLimitsAndRefreshes) {
    const CommitCase cases[] = {
        {"cleared starting number", startingNumber(), U"", U"1", U"1"},
        {"zero", startingNumber(), U"0", U"1", U"1"},
        {"negative", startingNumber(), U"-5", U"1", U"1"},
        {"lone sign", startingNumber(), U"-", U"1", U"1"},
        {"leading zeros", startingNumber(), U"0042", U"0042", U"42"},
        {"plus sign", startingNumber(), U"+12", U"+12", U"12"},
        {"letters dropped", startingNumber(), U"a1b2", U"12", U"12"},
        {"maximum not enforced", startingNumber(), U"123456", U"123456", U"123456"},
        {"empty without minimum", withLimits(startingNumber(), false, 0, false, 0), U"", U"", U"0"},
        {"integer maximum", withLimits(startingNumber(), false, 0, true, 9999), U"12345", U"9999",
         U"9999"},
        {"integer minimum as whole number", withLimits(startingNumber(), true, 2.5, false, 0), U"1",
         U"2", U"2"},
        {"second comma dropped", decimalField(), U"12,3,4", U"12,34", U"12,34"},
        {"plus after a digit dropped", decimalField(), U"1+2", U"12", U"12"},
        {"site value with letters", decimalField(), U"HU-12a,3,4+", U"12,34", U"12,34"},
        {"sign kept in first place", decimalField(), U"-12,5x", U"-12,5", U"-12,5"},
        {"decimal minimum in shortest form", withLimits(decimalField(), true, 2.5, false, 0),
         U"1,75", U"2,5", U"2,5"},
        {"decimal maximum", withLimits(decimalField(), false, 0, true, 100), U"100,5", U"100",
         U"100"},
        {"decimal within limits", withLimits(decimalField(), true, -1, true, 1), U"0,5", U"0,5",
         U"0,5"},
        {"asterisk and accents lost", serialNumberField(), U"UF*300 \u00e9\u0151-1/2",
         U"UF300 -1/2", U"UF300 -1/2"},
        {"trailing currency, integer", withCurrency(startingNumber()), U"12Ft", U"12", U"12"},
        {"trailing currency, decimal", withCurrency(decimalField()), U"1,5Ft", U"1,5", U"1,5"},
        {"trailing currency, characters", withCurrency(serialNumberField()), U"ABFt", U"AB", U"AB"},
        {"leading currency", withCurrency(serialNumberField()), U"FtAB", U"AB", U"AB"},
        {"currency only once at each end", withCurrency(serialNumberField()), U"FtABFtFt", U"ABFt",
         U"ABFt"},
    };
    for (const auto& c : cases) {
        const auto commit = widgets::commitText(c.text, c.format);
        EXPECT_EQ(commit.valueText, c.valueText) << c.what;
        EXPECT_EQ(commit.shownText, c.shownText) << c.what;
    }
}

// Prefix and suffix are stripped before the currency symbol. "<AB Ft>" loses its brackets, then
// the trailing symbol, leaving "AB ". In "Ft<AB>" only the suffix matches; the leading symbol then
// goes, leaving "<AB".
TEST(ValidatedFieldRules, DisplayPrefixAndSuffixGoBeforeTheCurrency) {
    FieldFormat format = withCurrency(serialNumberField());
    format.displayPrefix = U"<";
    format.displaySuffix = U">";
    EXPECT_EQ(widgets::normalizeText(U"<AB Ft>", format), U"AB ");
    EXPECT_EQ(widgets::normalizeText(U"Ft<AB>", format), U"<AB");
}

// Only a single optional sign followed by digits reads as a number, up to INT64_MAX itself.
// Anything else, including a value beyond the int64 range, reads as 0.
TEST(ValidatedFieldRules, IntegerValueReadsOnlyWholeSignedNumbers) {
    const std::pair<std::u32string, std::int64_t> cases[] = {
        {U"", 0},
        {U"+", 0},
        {U"-", 0},
        {U"42", 42},
        {U"-7", -7},
        {U"+12", 12},
        {U"0042", 42},
        {U"1,5", 0},
        {U"12a", 0},
        {U" 12", 0},
        {U"-+1", 0},
        {U"9223372036854775807", INT64_MAX},
        {U"99999999999999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(widgets::integerValue(text), value) << std::string(text.begin(), text.end());
}

// Reads the leading number up to the first character that does not fit, using the separator passed
// in. An empty text or a lone sign gives 0.
TEST(ValidatedFieldRules, NumericValueReadsLeniently) {
    const std::pair<std::u32string, double> cases[] = {
        {U"", 0},     {U"-", 0},        {U"+", 0},     {U"12", 12},    {U"-3,25", -3.25},
        {U",5", 0.5}, {U"12,5x", 12.5}, {U"7abc9", 7}, {U"+0042", 42},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(widgets::numericValue(text, U','), value)
            << std::string(text.begin(), text.end());
}

} // namespace
