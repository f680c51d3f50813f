#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dayfile {

inline constexpr std::size_t kMaxLineLength = 16382;
inline constexpr int kMaxColumns = 120;

// The lines of a file's text: a line ends at LF, CR or CR LF outside double quotes; inside
// quotes CR and LF belong to the line. Empty lines are skipped. A line longer than
// kMaxLineLength raises DataSetError ("CSV string is too long: ...").
std::vector<std::string> splitCsvLines(std::string_view text);

// One row: its line of file text and where each of its columns begins. Values live only in
// the text; setting a column replaces its text and moves the columns after it.
class CsvRow {
public:
    // A row of the given number of empty columns.
    static CsvRow empty(int columns, char separator);
    // Finds the columns of a line read from a file; kMaxColumns or more separators outside
    // quotes raise DataSetError ("CsvData - Internal Limit of MAXCOLUMNS ...").
    static CsvRow parse(std::string line, char separator, bool backslashEscapes);

    const std::string& line() const { return line_; }
    int columnCount() const { return static_cast<int>(starts_.size()); }
    // The raw text of a column; a column the line does not have is empty.
    std::string_view column(int index) const;
    // Replaces a column's raw text, first adding empty columns when the line is short.
    void setColumn(int index, std::string_view text, char separator);

private:
    std::string line_;
    std::vector<std::size_t> starts_;
};

} // namespace dayfile
