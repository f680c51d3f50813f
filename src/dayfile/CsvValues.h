#pragma once

#include "dayfile/FieldDefs.h"
#include "framework/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dayfile {

// How values are written into and read out of the columns of one dataset's file.
struct CsvStyle {
    char separator = '\t';
    char decimalSeparator = '.';
    bool backslashEscapes = false; // a backslash in quotes escapes the next character
    bool quoteAllTexts = false;
    bool quoteAllFloats = false;
    std::int64_t timeZoneCorrection = 0; // seconds taken off the '-' time stamps
};

// Writing: each function gives a column's text in the file.
std::string quoted(std::string_view value, const CsvStyle& style);
std::string writeText(std::string_view value, int size, const CsvStyle& style);
std::string writeWideText(std::string_view utf8, int size, const CsvStyle& style);
std::string writeInteger(std::int32_t value);
std::string writeFloat(double value, const CsvStyle& style);
std::string writeBoolean(bool value);
std::string writeDateTime(const framework::DateTime& value, ColumnType type, const CsvStyle& style);

// Reading: each function takes a column's raw text (between its separators); a text that does
// not convert gives no value.
std::string_view trimColumn(std::string_view column);
std::string readText(std::string_view column, int size, const CsvStyle& style);
std::string readWideText(std::string_view column, int size, const CsvStyle& style);
std::optional<std::int32_t> readInteger(std::string_view column);
std::optional<double> readFloat(std::string_view column, const CsvStyle& style);
std::optional<bool> readBoolean(std::string_view column);
std::optional<framework::DateTime> readDateTime(std::string_view column, ColumnType type,
                                                const CsvStyle& style);

// The first size characters of UTF-8 text, never splitting a character.
std::string_view leadingCharacters(std::string_view utf8, int size);

} // namespace dayfile
