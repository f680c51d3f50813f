/*
 * Parses integer and decimal text strictly, throwing framework::Exception with the text quoted
 * when the shape is wrong or the value does not fit; it also rounds halves to even. The decimal
 * parser checks the shape by hand, rebuilds it with a point, and passes that to std::from_chars.
 */
#include "processing/DecimalText.h"

#include "framework/Exception.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace processing {

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

[[noreturn]] void notAnInteger(std::string_view text) {
    throw framework::Exception("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void notADecimal(std::string_view text) {
    throw framework::Exception("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

// Leading blanks and one sign are allowed, but trailing characters are not: " 42" gives 42, while
// "42 " and "" throw.
std::int32_t integerFromText(std::string_view text) {
    std::size_t at = skipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::size_t digitsBegin = at;
    at = skipDigits(text, at);
    if (at == digitsBegin || at != text.size())
        notAnInteger(text);
    // The magnitude may reach 2147483648 so that -2147483648 parses; the loop stops past that,
    // long before int64 could overflow.
    std::int64_t magnitude = 0;
    for (std::size_t i = digitsBegin; i < at; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            notAnInteger(text);
    }
    // +2147483648 gets through the loop and is rejected by the check below.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        notAnInteger(text);
    return static_cast<std::int32_t>(value);
}

// Blanks may stand on both sides. A digit must stand on one side of the separator at least: with
// ',' the texts "5", ",5" and "5," pass the shape check, while "," throws.
double decimalFromText(std::string_view text, char decimalSeparator) {
    // Check the shape first: the standard parser would also take "inf", "nan" and hex forms.
    std::size_t at = skipBlanks(text, 0);
    std::string normal;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            normal += '-';
        ++at;
    }
    std::size_t mantissaDigits = 0;
    std::size_t from = at;
    at = skipDigits(text, at);
    mantissaDigits += at - from;
    normal.append(text.substr(from, at - from));
    if (at < text.size() && text[at] == decimalSeparator) {
        normal += '.';
        from = ++at;
        at = skipDigits(text, at);
        mantissaDigits += at - from;
        normal.append(text.substr(from, at - from));
    }
    if (mantissaDigits == 0)
        notADecimal(text);
    // An exponent letter needs digits after its optional sign, so "1e" throws.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        normal += 'e';
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            normal += text[at++];
        from = at;
        at = skipDigits(text, at);
        if (at == from)
            notADecimal(text);
        normal.append(text.substr(from, at - from));
    }
    if (skipBlanks(text, at) != text.size())
        notADecimal(text);

    // An out-of-range result such as "1e999" makes from_chars report an error, and the text
    // throws.
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc{} || end != normal.data() + normal.size() || !std::isfinite(value))
        notADecimal(text);
    return value;
}

// Halfway cases go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value) {
    // The default floating-point rounding mode is to nearest, ties to even.
    return std::nearbyint(value);
}

} // namespace processing
