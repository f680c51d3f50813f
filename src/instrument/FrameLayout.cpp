/*
 * Reads fixed columns from frame and journal lines. columnText cuts a 1-based range, and
 * readWholeNumber turns blanks followed by digits into an int32 or throws ConvertError.
 * measurementMillimetres joins three single-column digits and rounds the tenths to millimetres.
 * PadStr fits text to an exact width.
 */
#include "instrument/FrameLayout.h"

#include "framework/Cp1250.h"

#include <algorithm>

namespace instrument {

namespace {

std::string notAnIntegerMessage(std::string_view text) {
    std::string message = "'";
    // The offending text is converted from Windows-1250 so the message is valid UTF-8.
    message.append(framework::cp1250ToUtf8(text));
    message.append("' is not a valid integer value");
    return message;
}

} // namespace

ConvertError::ConvertError(std::string_view text)
    : framework::Exception(notAnIntegerMessage(text)) {}

std::string columnText(std::string_view line, ColumnRange range) {
    // Columns count from 1: range {10,14} on a 12-character line starts at index 9, and substr
    // cuts the result to 3 characters.
    const auto start = static_cast<std::size_t>(range.first - 1);
    if (start >= line.size())
        return {};
    return std::string(line.substr(start, static_cast<std::size_t>(range.last - range.first + 1)));
}

std::int32_t readWholeNumber(std::string_view text) {
    // Leading blanks are skipped; an empty or all-blank text throws, and so does a trailing blank,
    // since only digits are accepted after the first non-blank.
    const auto digits = text.find_first_not_of(' ');
    if (digits == std::string_view::npos)
        throw ConvertError(text);
    std::int64_t value = 0;
    for (const char c : text.substr(digits)) {
        if (c < '0' || c > '9')
            throw ConvertError(text);
        value = value * 10 + (c - '0');
        // Checked after each digit in 64 bits, so "2147483648" throws before any 32-bit overflow.
        if (value > INT32_MAX)
            throw ConvertError(text);
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t readWholeNumber(std::string_view line, ColumnRange range) {
    return readWholeNumber(columnText(line, range));
}

std::int32_t measurementMillimetres(std::string_view line, MeasurementColumns columns) {
    std::string digits;
    // The point column is left out; a line too short for a column contributes no digit, so "12"
    // alone reads as 12 tenths.
    for (const int column : {columns.tens, columns.units, columns.tenths})
        digits += columnText(line, {column, column});
    const std::int32_t tenths = readWholeNumber(digits);
    std::int32_t whole = tenths / 10;
    const std::int32_t rest = tenths % 10;
    // Ties go to the even neighbour: 125 tenths gives 12, 135 gives 14, and 127 gives 13.
    if (rest > 5 || (rest == 5 && whole % 2 != 0))
        ++whole;
    return whole;
}

std::string PadStr(std::string_view s, char fill, bool front, std::int16_t width) {
    // A negative width counts as zero and yields an empty string.
    const auto size = static_cast<std::size_t>(std::max<std::int16_t>(width, 0));
    if (s.size() >= size)
        return std::string(s.substr(0, size));
    const std::string filling(size - s.size(), fill);
    return front ? filling + std::string(s) : std::string(s) + filling;
}

} // namespace instrument
