/*
 * Decides which characters a formatted field accepts and what a committed text becomes. commitText
 * strips the prefix, suffix and currency symbol and drops every character isAcceptable refuses. It
 * replaces a value beyond maxValue or minValue with the limit's own text and returns the stored
 * value with the text to show. Integer fields show their parsed value; decimal and check-character
 * fields show the value text unchanged.
 */
#include "widgets/ValidateRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace widgets {

namespace {

constexpr std::u32string_view kDigits = U"0123456789";

bool isSign(char32_t c) {
    return c == U'+' || c == U'-';
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::u32string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// An empty tail or head never matches, so an unset affix strips nothing.
bool endsWith(std::u32string_view text, std::u32string_view tail) {
    return !tail.empty() && text.size() >= tail.size() &&
           text.substr(text.size() - tail.size()) == tail;
}

bool startsWith(std::u32string_view text, std::u32string_view head) {
    return !head.empty() && text.substr(0, head.size()) == head;
}

// A limit stored as a value: a whole number for integer fields, the shortest decimal form with
// the separator in force for decimal ones.
std::u32string limitText(double limit, const FieldFormat& format) {
    char buffer[400];
    std::to_chars_result result{};
    if (format.displayFormat == DisplayFormat::dfInteger) {
        constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
        // The highest bound stays below 2^63, since int64's maximum as a double rounds up to 2^63
        // and that cast would overflow; the lowest, -2^63, is exact.
        constexpr double highest = 9.2e18;
        // NaN becomes 0. nearbyint rounds in the current mode, so by default 2.5 gives 2.
        const double whole = std::nearbyint(std::isnan(limit) ? 0.0 : limit);
        const auto value = static_cast<std::int64_t>(std::clamp(whole, lowest, highest));
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    } else {
        // The buffer holds the fixed form of any finite double, which runs to a few hundred
        // characters.
        result = std::to_chars(buffer, buffer + sizeof buffer, limit, std::chars_format::fixed);
    }
    std::u32string text = widen({buffer, result.ptr});
    // The point becomes the field's separator so that filterText keeps it: 12.5 with a comma gives
    // "12,5".
    for (char32_t& c : text)
        if (c == U'.')
            c = format.decimalSeparator;
    return text;
}

} // namespace

std::u32string acceptedCharacters(const FieldFormat& format) {
    switch (format.displayFormat) {
    case DisplayFormat::dfInteger:
        return std::u32string{kDigits};
    case DisplayFormat::dfDecimal:
        return std::u32string{kDigits} + format.decimalSeparator;
    case DisplayFormat::dfCheckChars:
        return format.checkChars;
    }
    return {};
}

// Each affix is removed at most once, in this order; a suffix " kg" turns "12 kg" into "12".
std::u32string normalizeText(std::u32string_view text, const FieldFormat& format) {
    if (endsWith(text, format.displaySuffix))
        text.remove_suffix(format.displaySuffix.size());
    if (startsWith(text, format.displayPrefix))
        text.remove_prefix(format.displayPrefix.size());
    if (endsWith(text, format.currencySymbol))
        text.remove_suffix(format.currencySymbol.size());
    if (startsWith(text, format.currencySymbol))
        text.remove_prefix(format.currencySymbol.size());
    return std::u32string{text};
}

// A check-character field only tests the set. The decimal separator passes while text holds none
// yet. A sign passes only at index 0, and only if that sign is not already in text or a selection
// will replace it.
bool isAcceptable(char32_t c, std::size_t index, std::u32string_view text, bool hasSelection,
                  const FieldFormat& format) {
    const bool inSet = acceptedCharacters(format).find(c) != std::u32string::npos;
    if (format.displayFormat == DisplayFormat::dfCheckChars)
        return inSet;
    if (format.displayFormat == DisplayFormat::dfDecimal && c == format.decimalSeparator)
        return inSet && text.find(c) == std::u32string_view::npos;
    if (inSet)
        return true;
    return isSign(c) && index == 0 && (text.find(c) == std::u32string_view::npos || hasSelection);
}

// Each character is judged against the original text before it, not against what was kept, and by
// its index in the original. In a decimal field with a comma, "1,2,3" keeps "1,23", and a sign
// survives only as the very first character.
std::u32string filterText(std::u32string_view text, const FieldFormat& format) {
    std::u32string kept;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isAcceptable(text[i], i, text.substr(0, i), false, format))
            kept += text[i];
    return kept;
}

std::int64_t integerValue(std::u32string_view valueText) {
    std::string ascii;
    std::size_t start = 0;
    if (!valueText.empty() && isSign(valueText[0])) {
        if (valueText[0] == U'-')
            ascii += '-';
        start = 1;
    }
    if (start == valueText.size())
        return 0;
    for (std::size_t i = start; i < valueText.size(); ++i) {
        if (!isDigit(valueText[i]))
            return 0;
        ascii += static_cast<char>(valueText[i]);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A lone sign, any non-digit or a number outside int64's range gives 0. The plus sign is
    // dropped before parsing, so only a minus reaches from_chars.
    return error == std::errc{} && end == ascii.data() + ascii.size() ? value : 0;
}

double numericValue(std::u32string_view valueText, char32_t decimalSeparator) {
    std::string ascii;
    std::size_t i = 0;
    bool negative = false;
    if (i < valueText.size() && isSign(valueText[i]))
        negative = valueText[i++] == U'-';
    bool anyDigit = false;
    // Reads only a leading sign, digits and one separator with digits after it; reading stops at
    // the first other character.
    for (; i < valueText.size() && isDigit(valueText[i]); ++i, anyDigit = true)
        ascii += static_cast<char>(valueText[i]);
    if (i < valueText.size() && valueText[i] == decimalSeparator) {
        ascii += '.';
        for (++i; i < valueText.size() && isDigit(valueText[i]); ++i, anyDigit = true)
            ascii += static_cast<char>(valueText[i]);
    }
    if (!anyDigit)
        return 0;
    // anyDigit guarantees ascii is not empty. A leading point gets a 0 before it, as for ",5".
    if (ascii.front() == '.')
        ascii.insert(ascii.begin(), '0');
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return negative ? -value : value;
}

std::u32string shownTextFor(std::u32string_view valueText, const FieldFormat& format) {
    if (format.displayFormat != DisplayFormat::dfInteger)
        return std::u32string{valueText};
    // Integer fields show the parsed value, so "+007" shows as "7" and a lone "-" as "0".
    return widen(std::to_string(integerValue(valueText)));
}

Commit commitText(std::u32string_view text, const FieldFormat& format) {
    std::u32string value = filterText(normalizeText(text, format), format);
    // A stored limit is a commit of its own text, which cannot reach a limit again.
    const auto storeLimit = [&](double limit) {
        value = filterText(normalizeText(limitText(limit, format), format), format);
    };
    if (format.displayFormat != DisplayFormat::dfCheckChars) {
        if (format.hasMaxValue && numericValue(value, format.decimalSeparator) > format.maxValue)
            storeLimit(format.maxValue);
        // The minimum is tested against the value after any max clamp, so when minValue is above
        // maxValue the minimum wins: with max 10 and min 20, "50" ends as "20".
        if (format.hasMinValue && numericValue(value, format.decimalSeparator) < format.minValue)
            storeLimit(format.minValue);
    }
    return {value, shownTextFor(value, format)};
}

} // namespace widgets
