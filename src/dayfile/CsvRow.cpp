/*
 * Splits a file's text into row lines and indexes each line by its column start offsets, so a row
 * stays one string that columns are read from and written into in place. setColumn keeps starts_
 * in step with line_ whenever a column's text changes.
 */
#include "dayfile/CsvRow.h"

#include "dayfile/DataSetError.h"
#include "framework/Cp1250.h"

namespace dayfile {

std::vector<std::string> splitCsvLines(std::string_view text) {
    std::vector<std::string> lines;
    const auto take = [&lines](std::string_view line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        if (line.empty())
            return;
        if (line.size() > kMaxLineLength)
            throw DataSetError(
                "CSV string is too long: " + framework::cp1250ToUtf8(line.substr(0, 40)) + "...");
        lines.emplace_back(line);
    };
    bool inQuotes = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if ((c == '\r' || c == '\n') && !inQuotes) {
            // CR LF is one break. With "a,b\r\nc", the CR at 3 and the LF at 4 end one piece
            // "a,b\r\n", and start moves to 5.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            take(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    // The text after the last break is a line too, so a file need not end with a break.
    take(text.substr(start));
    return lines;
}

CsvRow CsvRow::empty(int columns, char separator) {
    CsvRow row;
    // Each start sits just past its separator: three columns with ',' give the line ",," and
    // starts 0, 1 and 2. Zero columns give no columns at all.
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            row.line_ += separator;
        row.starts_.push_back(row.line_.size());
    }
    return row;
}

CsvRow CsvRow::parse(std::string line, char separator, bool backslashEscapes) {
    CsvRow row;
    row.line_ = std::move(line);
    const std::string& text = row.line_;
    // The first column always starts at 0, so even an empty line has one column.
    row.starts_.push_back(0);
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes, a doubled quote and a backslash escape each skip the next character, so
        // that character cannot end the quotes.
        if (inQuotes && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
        } else if (inQuotes && c == '\\' && backslashEscapes) {
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == separator && !inQuotes) {
            // The check runs before a start is added, so a line holds at most kMaxColumns columns,
            // and the separator that would open one more throws.
            if (static_cast<int>(row.starts_.size()) >= kMaxColumns)
                throw DataSetError("CsvData - Internal Limit of MAXCOLUMNS (" +
                                   std::to_string(kMaxColumns) +
                                   ") reached. CSV Data has too many columns");
            row.starts_.push_back(i + 1);
        }
    }
    return row;
}

std::string_view CsvRow::column(int index) const {
    if (index < 0 || index >= columnCount())
        return {};
    const auto i = static_cast<std::size_t>(index);
    const std::size_t begin = starts_[i];
    // A column ends just before the next column's separator. For "a,bc", with starts 0 and 2,
    // column 0 is "a" and column 1 runs to the line's end, "bc".
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : line_.size();
    return std::string_view(line_).substr(begin, end - begin);
}

void CsvRow::setColumn(int index, std::string_view text, char separator) {
    if (starts_.empty())
        starts_.push_back(0);
    while (columnCount() <= index) {
        line_ += separator;
        starts_.push_back(line_.size());
    }
    const auto i = static_cast<std::size_t>(index);
    const std::size_t oldLength = column(index).size();
    line_.replace(starts_[i], oldLength, text);
    // Later starts shift by the change in length: setting column 0 of "a,bc" to "xyz" gives
    // "xyz,bc" and moves start 2 to 4.
    for (std::size_t j = i + 1; j < starts_.size(); ++j)
        starts_[j] = starts_[j] + text.size() - oldLength;
}

} // namespace dayfile
