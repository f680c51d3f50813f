#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace widgets {

enum class DisplayFormat { dfInteger, dfDecimal, dfCheckChars };

// What a validated field accepts and how it brings a value inside its limits. Texts are
// sequences of characters (code points), so a position is a character, as the operator sees it.
struct FieldFormat {
    DisplayFormat displayFormat = DisplayFormat::dfInteger;
    std::u32string checkChars; // only for dfCheckChars; the other formats derive theirs
    bool hasMinValue = false;
    double minValue = 0;
    bool hasMaxValue = false;
    double maxValue = 0;

    // The regional pieces in force.
    char32_t decimalSeparator = U',';
    std::u32string currencySymbol;
    std::u32string displayPrefix;
    std::u32string displaySuffix;
};

// The characters the format takes anywhere in the text (signs come on top of these).
std::u32string acceptedCharacters(const FieldFormat& format);

// Strips the display suffix and prefix, then the currency symbol at the end, then at the start.
std::u32string normalizeText(std::u32string_view text, const FieldFormat& format);

// Whether c may stand at the 0-based index in a field whose (normalised) text is text.
bool isAcceptable(char32_t c, std::size_t index, std::u32string_view text, bool hasSelection,
                  const FieldFormat& format);

// Keeps each character that is acceptable at its own place, judged against the characters of
// the text before it.
std::u32string filterText(std::u32string_view text, const FieldFormat& format);

// An optional sign and digits, nothing else; 0 for anything else (and for an overflow).
std::int64_t integerValue(std::u32string_view valueText);

// Lenient reading for the limits: the longest leading [sign]digits[separator digits]; 0 when
// there are no digits.
double numericValue(std::u32string_view valueText, char32_t decimalSeparator);

// The text the field shows for a value text once it has committed or received the focus.
std::u32string shownTextFor(std::u32string_view valueText, const FieldFormat& format);

struct Commit {
    std::u32string valueText;
    std::u32string shownText;
};

// Normalise, filter, apply the maximum and then the minimum, and work out the shown text.
Commit commitText(std::u32string_view text, const FieldFormat& format);

} // namespace widgets
