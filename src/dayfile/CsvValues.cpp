/*
 * Converts between typed field values and the raw text of one CSV column under a CsvStyle. Writers
 * give a column's file text, quoting through quoted when the value or the style needs it. Readers
 * trim the column, strip and unescape its quotes where present, then parse, giving std::nullopt
 * when the text does not convert. Dates are written as YYYY-MM-DD, times as hh:mm:ss, and both
 * Unix time types as eight uppercase hex digits of seconds, and each reader accepts the form its
 * writer produces.
 */
#include "dayfile/CsvValues.h"

#include "dayfile/NumberFormat.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace dayfile {

namespace {

// A negative size counts as 0, and the cut is in bytes.
std::string_view cut(std::string_view text, int size) {
    return text.substr(0, static_cast<std::size_t>(std::max(size, 0)));
}

bool needsQuotes(std::string_view value, const CsvStyle& style) {
    if (style.quoteAllTexts)
        return true;
    // Only characters that would end the column or the quotes, or start an escape, force quotes.
    for (const char c : value)
        if (c == style.separator || c == '\r' || c == '\n' || c == '"' ||
            (c == '\\' && style.backslashEscapes))
            return true;
    return false;
}

// The value inside a quoted column: doubled quotes become one, and with backslash escapes on
// a backslash takes the next character ("\n", "\r", "\s", "\t" name the blanks).
std::string unquoted(std::string_view inner, const CsvStyle& style) {
    std::string value;
    value.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '"' && i + 1 < inner.size() && inner[i + 1] == '"') {
            value += '"';
            ++i;
        } else if (c == '\\' && style.backslashEscapes && i + 1 < inner.size()) {
            switch (const char next = inner[++i]) {
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 's':
                value += ' ';
                break;
            case 't':
                value += '\t';
                break;
            default:
                value += next;
                break;
            }
        } else {
            value += c;
        }
    }
    return value;
}

std::string textOfColumn(std::string_view column, const CsvStyle& style) {
    const std::string_view text = trimColumn(column);
    // Only a column that both starts and ends with a quote counts as quoted. Any other text comes
    // back as it is, doubled quotes included.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return unquoted(text.substr(1, text.size() - 2), style);
    return std::string(text);
}

template <typename Number> std::optional<Number> wholeNumber(std::string_view text, int base = 10) {
    // from_chars rejects a leading '+', so one is dropped first. The whole text must then be used,
    // and an out-of-range value sets an error; either failure gives no value.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string twoDigits(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string dateText(const std::chrono::year_month_day& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string timeText(const framework::DateTime& value) {
    return twoDigits(value.hour) + ":" + twoDigits(value.minute) + ":" + twoDigits(value.second);
}

std::int64_t secondsSince1970(const framework::DateTime& value) {
    const auto days = std::chrono::sys_days(value.date).time_since_epoch().count();
    // Whole days since the epoch times 86400, plus the time of day: day 1 at 01:00:00 gives 86400
    // + 3600 = 90000.
    return days * 86400 + value.hour * 3600 + value.minute * 60 + value.second;
}

framework::DateTime fromSecondsSince1970(std::int64_t seconds) {
    // Days round down for negative counts, so the rest stays between 0 and 86399. For -1, days is
    // (-1 - 86399) / 86400 = -1 and the rest is 86399, which is 23:59:59 on the day before the
    // epoch.
    const auto days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const auto rest = seconds - days * 86400;
    framework::DateTime value;
    value.date = std::chrono::sys_days(std::chrono::days(days));
    value.hour = static_cast<int>(rest / 3600);
    value.minute = static_cast<int>(rest / 60 % 60);
    value.second = static_cast<int>(rest % 60);
    return value;
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = wholeNumber<int>(text.substr(0, 4));
    const auto month = wholeNumber<unsigned>(text.substr(5, 2));
    const auto day = wholeNumber<unsigned>(text.substr(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{*month},
                                           std::chrono::day{*day}};
    // year_month_day::ok rejects days past the month's end, such as day 30 of month 2.
    return date.ok() ? std::optional(date) : std::nullopt;
}

bool parseTime(std::string_view text, framework::DateTime& value) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    const auto hour = wholeNumber<int>(text.substr(0, 2));
    const auto minute = wholeNumber<int>(text.substr(3, 2));
    const auto second = wholeNumber<int>(text.substr(6, 2));
    // The value is touched only after every part passes, so a failed parse leaves it unchanged.
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return false;
    value.hour = *hour;
    value.minute = *minute;
    value.second = *second;
    return true;
}

} // namespace

std::string_view leadingCharacters(std::string_view utf8, int size) {
    std::size_t end = 0;
    // Each step takes one lead byte and then its continuation bytes (10xxxxxx). "né!" with size 2
    // ends after the two bytes of é, giving "né".
    for (int taken = 0; end < utf8.size() && taken < size; ++taken) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
    }
    return utf8.substr(0, end);
}

std::string quoted(std::string_view value, const CsvStyle& style) {
    std::string text;
    text.reserve(value.size() + 2);
    text += '"';
    for (const char c : value) {
        // Doubling a quote, and with escapes on a backslash, lets unquoted turn each pair back
        // into one character. Line breaks stay raw inside the quotes, where splitCsvLines keeps
        // them within the line.
        if (c == '"' || (c == '\\' && style.backslashEscapes))
            text += c;
        text += c;
    }
    text += '"';
    return text;
}

std::string writeText(std::string_view value, int size, const CsvStyle& style) {
    // The value is cut first, so the quoting check and the quotes apply to the text actually
    // written.
    value = cut(value, size);
    return needsQuotes(value, style) ? quoted(value, style) : std::string(value);
}

std::string writeWideText(std::string_view utf8, int size, const CsvStyle& style) {
    // Wide text is always quoted and is cut by characters rather than bytes.
    return quoted(leadingCharacters(utf8, size), style);
}

std::string writeInteger(std::int32_t value) {
    return std::to_string(value);
}

std::string writeFloat(double value, const CsvStyle& style) {
    std::string text = formatGeneral(value, style.decimalSeparator);
    // When the decimal separator is also the column separator, an unquoted "1,5" would split into
    // two columns.
    const bool quote = style.quoteAllFloats || style.separator == style.decimalSeparator;
    return quote ? quoted(text, style) : text;
}

std::string writeBoolean(bool value) {
    return value ? "1" : "0";
}

std::string writeDateTime(const framework::DateTime& value, ColumnType type,
                          const CsvStyle& style) {
    switch (type) {
    case ColumnType::Date:
        return dateText(value.date);
    case ColumnType::Time:
        return timeText(value);
    case ColumnType::DateTime:
        return dateText(value.date) + " " + timeText(value);
    case ColumnType::UnixTime:
    case ColumnType::UnixTimeLocal: {
        std::int64_t seconds = secondsSince1970(value);
        if (type == ColumnType::UnixTimeLocal)
            seconds -= style.timeZoneCorrection;
        char buffer[24];
        // Seconds are cut to 32 bits, so the text is always eight hex digits: 90000 is written as
        // 00015F90. UnixTimeLocal first takes off the correction that readDateTime adds back.
        std::snprintf(buffer, sizeof buffer, "%08llX",
                      static_cast<unsigned long long>(static_cast<std::uint32_t>(seconds)));
        return buffer;
    }
    default:
        return {};
    }
}

std::string_view trimColumn(std::string_view column) {
    // Only spaces and tabs are trimmed, and an all-blank column gives an empty view.
    const auto first = column.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return column.substr(first, column.find_last_not_of(" \t") - first + 1);
}

std::string readText(std::string_view column, int size, const CsvStyle& style) {
    std::string text = textOfColumn(column, style);
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(size, 0))));
    return text;
}

std::string readWideText(std::string_view column, int size, const CsvStyle& style) {
    return std::string(leadingCharacters(textOfColumn(column, style), size));
}

std::optional<std::int32_t> readInteger(std::string_view column) {
    return wholeNumber<std::int32_t>(trimColumn(column));
}

std::optional<double> readFloat(std::string_view column, const CsvStyle& style) {
    const std::string_view text = trimColumn(column);
    // A point serves as the decimal separator only when the style's own separator is absent. With
    // ',' as the style's separator, "1.5" is read with '.', while "1.234,5" is read with ','.
    const bool pointServes = text.find('.') != std::string_view::npos &&
                             text.find(style.decimalSeparator) == std::string_view::npos;
    const char separator = pointServes ? '.' : style.decimalSeparator;
    std::string kept;
    // Every other character is dropped, quotes and grouping marks included, so "1.234,5" keeps
    // "1234,5" and a quoted "1,5" reads like 1,5.
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e' ||
            c == separator)
            kept += c;
    if (kept.empty())
        return std::nullopt;
    // A dangling sign or separator gets a 0: "5," becomes "5,0" and "-" becomes "-0".
    if (kept.back() == '-' || kept.back() == separator)
        kept += '0';
    return parseDecimal(kept, separator);
}

std::optional<bool> readBoolean(std::string_view column) {
    const auto number = wholeNumber<long long>(trimColumn(column));
    if (!number)
        return std::nullopt;
    // Any whole number counts and only 0 is false, while text such as "yes" gives no value.
    return *number != 0;
}

std::optional<framework::DateTime> readDateTime(std::string_view column, ColumnType type,
                                                const CsvStyle& style) {
    const std::string_view text = trimColumn(column);
    framework::DateTime value;
    switch (type) {
    case ColumnType::Date: {
        const auto date = parseDate(text);
        if (!date)
            return std::nullopt;
        value.date = *date;
        return value;
    }
    case ColumnType::Time:
        // A time on its own carries framework::kNullDate as its date.
        value.date = framework::kNullDate;
        return parseTime(text, value) ? std::optional(value) : std::nullopt;
    case ColumnType::DateTime: {
        // Only the 19-character form "YYYY-MM-DD hh:mm:ss", with one space at index 10, is read.
        const auto date =
            text.size() == 19 && text[10] == ' ' ? parseDate(text.substr(0, 10)) : std::nullopt;
        if (!date || !parseTime(text.substr(11), value))
            return std::nullopt;
        value.date = *date;
        return value;
    }
    case ColumnType::UnixTime:
    case ColumnType::UnixTimeLocal: {
        // Only eight characters of hex are read, as writeDateTime writes them; UnixTimeLocal then
        // adds the correction back.
        const auto seconds = text.size() == 8 ? wholeNumber<std::uint32_t>(text, 16) : std::nullopt;
        if (!seconds)
            return std::nullopt;
        std::int64_t since1970 = *seconds;
        if (type == ColumnType::UnixTimeLocal)
            since1970 += style.timeZoneCorrection;
        return fromSecondsSince1970(since1970);
    }
    default:
        return std::nullopt;
    }
}

} // namespace dayfile
