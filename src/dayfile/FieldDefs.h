#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dayfile {

// The value type of a column, named by its type character in the field definitions.
enum class ColumnType {
    Text,          // '$' (and every character from 'A' to '}')
    Integer,       // '%' 32-bit signed
    Float,         // '&' double
    Boolean,       // '!'
    Date,          // '/' yyyy-mm-dd
    Time,          // '*' hh:nn:ss
    DateTime,      // '@' yyyy-mm-dd hh:nn:ss
    UnixTime,      // '#' 8 hex digits of seconds since 1970
    UnixTimeLocal, // '-' as '#', less the time-zone correction
    WideText,      // '~' UTF-8, always quoted
};

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Text;
    int size = 0; // characters of a text column; 0 for the others

    bool operator==(const ColumnDef&) const = default;
};

inline constexpr int kDefaultTextSize = 80;
// The room one row's text has; each column claims a share (rowSpaceOf).
inline constexpr int kRowSpace = 2048;

// The room a column claims in a row: a text column its size, the others by their type.
int rowSpaceOf(const ColumnDef& column);

// Parses a field-definition string such as "VAGDAT:$10<TAB>VAGSORSZ:%". The entries are split
// by the dataset's separator when it is "," or occurs in the string, otherwise by ",".
// Faults in an entry raise DefinitionError; a definition that claims more than kRowSpace
// raises DataSetError ("Too many fields, ..."). An empty string gives no columns.
std::vector<ColumnDef> parseFieldDefs(std::string_view definition, char separator);

} // namespace dayfile
