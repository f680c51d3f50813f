/*
 * Turns a field-definition string into column definitions. splitEntries picks the splitter and
 * trims each entry, and parseEntry separates the name from its type spec and reads the type
 * character and a text size. parseFieldDefs adds up each column's row space against kRowSpace.
 */
#include "dayfile/FieldDefs.h"

#include "dayfile/DataSetError.h"

#include <charconv>

namespace dayfile {

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> splitEntries(std::string_view definition, char separator) {
    // For the day file the separator is TAB and the string holds TABs, so it splits at TAB. A ';'
    // separator absent from the string falls back to ','.
    const char splitter = (separator == ',' || definition.find(separator) != std::string_view::npos)
                              ? separator
                              : ',';
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    for (;;) {
        const auto end = definition.find(splitter, start);
        // Empty entries are kept, so "A,,B" or a trailing comma yields an empty entry that
        // parseEntry rejects for its missing name.
        entries.push_back(trimBlanks(definition.substr(start, end - start)));
        if (end == std::string_view::npos)
            return entries;
        start = end + 1;
    }
}

// Only a plain run of decimal digits that fits an int is a size; anything else is the default.
int sizeFrom(std::string_view digits) {
    int size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    const bool whole = error == std::errc() && end == digits.data() + digits.size();
    // "10" gives 10 and "0" gives 0, while "", "-5", "+5", "10x" and a number too large for int
    // give 80.
    return whole && !digits.empty() && digits.front() != '-' ? size : kDefaultTextSize;
}

ColumnType typeOf(char character) {
    switch (character) {
    case '$':
        return ColumnType::Text;
    case '%':
        return ColumnType::Integer;
    case '&':
        return ColumnType::Float;
    case '!':
        return ColumnType::Boolean;
    case '/':
        return ColumnType::Date;
    case '*':
        return ColumnType::Time;
    case '@':
        return ColumnType::DateTime;
    case '#':
        return ColumnType::UnixTime;
    case '-':
        return ColumnType::UnixTimeLocal;
    case '~':
        return ColumnType::WideText;
    default:
        throw DefinitionError("Invalid field type character: " + std::string(1, character));
    }
}

ColumnDef parseEntry(std::string_view entry) {
    // ':' is looked for first and ';' only when the entry has no ':'. An entry with neither is a
    // text column of the default size 80.
    auto mark = entry.find(':');
    if (mark == std::string_view::npos)
        mark = entry.find(';');
    ColumnDef column;
    column.name = std::string(entry.substr(0, mark));
    if (column.name.empty())
        throw DefinitionError("Unexpected error parsing CSV Field Definitions");
    if (mark == std::string_view::npos) {
        column.size = kDefaultTextSize;
        return column;
    }
    const std::string_view spec = entry.substr(mark + 1);
    if (spec.empty())
        throw DefinitionError("Invalid field type character: ");
    // This range also covers '[' to '`' and '{' to '}', not only letters, and such a spec gives a
    // text column.
    if (spec.front() >= 'A' && spec.front() <= '}') {
        column.size = sizeFrom(spec); // a letter is never a number: the default size
        return column;
    }
    // Characters after a non-text type character are ignored, so "X:%abc" is an Integer column
    // with size 0.
    column.type = typeOf(spec.front());
    if (column.type == ColumnType::Text || column.type == ColumnType::WideText)
        column.size = sizeFrom(spec.substr(1));
    return column;
}

} // namespace

// For the day-file definition the sum is 10 + 5 + 4×5 + 2 + 20 + 3 + 6 + 7 = 73 of 2048.
int rowSpaceOf(const ColumnDef& column) {
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::WideText:
        return column.size;
    case ColumnType::Integer:
    case ColumnType::Float:
        return 5;
    case ColumnType::Boolean:
        return 1;
    case ColumnType::DateTime:
        return 20;
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::UnixTime:
    case ColumnType::UnixTimeLocal:
        return 10;
    }
    return 0;
}

std::vector<ColumnDef> parseFieldDefs(std::string_view definition, char separator) {
    std::vector<ColumnDef> columns;
    // Checked before splitting, since an empty string would otherwise give one empty entry and
    // throw.
    if (definition.empty())
        return columns;
    // The check after each column throws at the first one that crosses the limit. The 26th default
    // text column fails (26 × 80 = 2080), while 25 fit in 2000.
    long long claimed = 0;
    for (const auto entry : splitEntries(definition, separator)) {
        columns.push_back(parseEntry(entry));
        claimed += rowSpaceOf(columns.back());
        if (claimed > kRowSpace)
            throw DataSetError("Too many fields, or too many long string fields in this record. "
                               "You must increase the internal record size of the CsvDataSet");
    }
    return columns;
}

} // namespace dayfile
