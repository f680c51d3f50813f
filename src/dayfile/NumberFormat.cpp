/*
 * Formats doubles as decimal text and reads them back, with the decimal separator passed in.
 * formatGeneral prints up to 15 significant digits taken from significantDigits and switches to an
 * E exponent for large and small magnitudes. formatWithPattern rounds by a '0'/'#' pattern through
 * roundDecimals. parseDecimal rebuilds the input with a '.' and hands it to from_chars.
 */
#include "dayfile/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dayfile {

namespace {

constexpr int kGeneralPrecision = 15;

// The value's decimal digits (no leading zeros) and the power of ten of the first one, after
// rounding to the given number of significant digits.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Digits significantDigits(double value, int precision) {
    char buffer[64];
    // Scientific form with precision - 1 decimals holds exactly that many significant digits,
    // rounded from the double. 0.1 gives "1.00000000000000e-01", which becomes digits "1" and
    // exponent -1 once the trailing zeros go.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Digits parts;
    std::size_t i = 0;
    if (text[i] == '-') {
        parts.negative = true;
        ++i;
    }
    const auto e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.')
            parts.digits += text[i];
    parts.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (parts.digits.size() > 1 && parts.digits.back() == '0')
        parts.digits.pop_back();
    return parts;
}

// Rounds a plain decimal text ("123.4567") to the given number of decimals, halfway cases away
// from zero; returns the integer and the fraction digits.
std::pair<std::string, std::string> roundDecimals(std::string_view plain, int decimals) {
    const auto point = plain.find('.');
    std::string whole(plain.substr(0, point));
    std::string fraction =
        point == std::string_view::npos ? "" : std::string(plain.substr(point + 1));
    fraction.resize(
        static_cast<std::size_t>(std::max<int>(decimals, static_cast<int>(fraction.size()))), '0');
    // Rounding looks only at the first dropped digit: "2.345" to 2 decimals gives ("2", "35"). A
    // carry can lengthen the integer, so "9.995" gives ("10", "00").
    const bool roundUp = static_cast<int>(fraction.size()) > decimals &&
                         fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals));
    if (roundUp) {
        std::string all = whole + fraction;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0 && all[static_cast<std::size_t>(i)] == '9'; --i)
            all[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<std::size_t>(i)];
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    return {whole, fraction};
}

} // namespace

std::string formatGeneral(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    const Digits parts = significantDigits(value, kGeneralPrecision);
    std::string text = parts.negative ? "-" : "";
    const std::string& digits = parts.digits;
    // With a comma separator, 1e15 prints "1E15", 123456.5 "123456,5", 0.00001 "0,00001", 0.000001
    // "1E-6" and 1.5e-7 "1,5E-7".
    if (parts.exponent >= kGeneralPrecision || parts.exponent < -5) {
        text += digits[0];
        if (digits.size() > 1)
            text += decimalSeparator + digits.substr(1);
        return text + "E" + std::to_string(parts.exponent);
    }
    if (parts.exponent < 0)
        return text + "0" + decimalSeparator +
               std::string(static_cast<std::size_t>(-parts.exponent - 1), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(parts.exponent) + 1;
    // An integer with fewer significant digits than places is filled out with zeros: 1200 has
    // digits "12" and exponent 3, giving "1200".
    if (digits.size() <= integerDigits)
        return text + digits + std::string(integerDigits - digits.size(), '0');
    return text + digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
}

std::string formatWithPattern(double value, std::string_view pattern, char decimalSeparator) {
    if (!std::isfinite(value))
        return formatGeneral(value, decimalSeparator);
    const auto point = pattern.find('.');
    const std::string_view integerPart = pattern.substr(0, point);
    const std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    const auto countOf = [](std::string_view text, char c) {
        return static_cast<int>(std::count(text.begin(), text.end(), c));
    };
    // Only '0' and '#' count, and any other pattern character is ignored and never printed. '0's
    // before the point set the minimum integer digits, and '0's after it the decimals always
    // shown. '#'s after it add decimals that are dropped when zero.
    const int minimumIntegerDigits = countOf(integerPart, '0');
    const int requiredDecimals = countOf(fractionPart, '0');
    const int decimals = requiredDecimals + countOf(fractionPart, '#');

    // Enough digits that the rounding below sees the value as the double holds it.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, decimals + 20);
    // 87.25 with "#0.0" rounds to ("87", "3") and prints "87,3" with a comma separator.
    auto [whole, fraction] = roundDecimals(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), decimals);

    // Leading zeros are cut and then refilled to the '0' count, so 0.5 with "#.##" prints ",5"
    // while "0.##" prints "0,5".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (static_cast<int>(whole.size()) < minimumIntegerDigits)
        whole.insert(0, static_cast<std::size_t>(minimumIntegerDigits) - whole.size(), '0');
    while (static_cast<int>(fraction.size()) > requiredDecimals && fraction.back() == '0')
        fraction.pop_back();
    // A value that rounds to all zeros gets no minus sign, so -0.04 with "#0.0" prints "0,0".
    const bool zero = (whole + fraction).find_first_not_of('0') == std::string::npos;
    std::string text = value < 0 && !zero ? "-" : "";
    text += whole;
    if (!fraction.empty())
        text += decimalSeparator + fraction;
    return text;
}

std::optional<double> parseDecimal(std::string_view text, char decimalSeparator) {
    // Only blanks are trimmed, and text that is empty or all blanks reads as none.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    std::string plain;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    // One sign is allowed, then digits with at most one separator. ",5" reads 0.5 and "5," reads
    // 5, but "," alone has no digit and fails.
    int mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++mantissaDigits;
        } else if (c == decimalSeparator && !seenSeparator) {
            plain += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        int exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits)
            plain += text[i];
        // An exponent needs at least one digit, so "1e5" reads and "1e" fails.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over fails the whole text, so with a comma separator "1.5" and "1.000,5" both
    // read none.
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A result out of double range fails, so "1e999" reads none rather than infinity.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace dayfile
