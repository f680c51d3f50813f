/*
 * Reads day-file text into typed DayFileRow values without a dataset. splitCsvLines cuts the text
 * into lines, CsvRow::parse splits each line at the TAB, and rowOf converts the eleven columns by
 * position with the same read helpers and style. dayFileDateOf separately turns a day file's name
 * into its date.
 */
#include "dayfile/DayFileRows.h"

#include "dayfile/CsvRow.h"
#include "dayfile/CsvValues.h"
#include "framework/SafeFile.h"

namespace dayfile {

namespace {

// The day file's own settings: TAB, no backslash escapes; a comma as the station writes it
// (a point reads too, see readFloat).
constexpr CsvStyle kDayFileStyle{'\t', ',', false, false, false, 0};

// Columns are taken by position 0 to 10, in the order of kDayFileFieldDef, and the text sizes 10,
// 2, 20, 3, 6 and 7 repeat its $ sizes.
DayFileRow rowOf(const CsvRow& row) {
    const auto text = [&](int column, int size) {
        return readText(row.column(column), size, kDayFileStyle);
    };
    const auto number = [&](int column) { return readFloat(row.column(column), kDayFileStyle); };
    return DayFileRow{
        text(0, 10), readInteger(row.column(1)),
        number(2),   number(3),
        number(4),   number(5),
        text(6, 2),  text(7, 20),
        text(8, 3),  text(9, 6),
        text(10, 7),
    };
}

bool isDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::vector<DayFileRow> parseDayFileRows(std::string_view text) {
    std::vector<DayFileRow> rows;
    for (std::string& line : splitCsvLines(text))
        rows.push_back(rowOf(CsvRow::parse(std::move(line), kDayFileStyle.separator, false)));
    return rows;
}

std::vector<DayFileRow> readDayFileRows(const std::string& path) {
    return parseDayFileRows(framework::readWholeFile(path));
}

std::optional<std::chrono::year_month_day> dayFileDateOf(std::string_view fileName) {
    // The name must be exactly "M", six digits and ".txt", with the case as written, so
    // "m241213.txt" or "M241213.TXT" give none.
    if (fileName.size() != 11 || fileName[0] != 'M' || fileName.substr(7) != ".txt" ||
        !isDigits(fileName.substr(1, 6)))
        return std::nullopt;
    const auto two = [&](std::size_t at) {
        return (fileName[at] - '0') * 10 + fileName[at + 1] - '0';
    };
    // For "M241213.txt", two(1) is 24, two(3) is 12 and two(5) is 13, giving year 2024, month 12,
    // day 13.
    const std::chrono::year_month_day date{std::chrono::year{2000 + two(1)},
                                           std::chrono::month{static_cast<unsigned>(two(3))},
                                           std::chrono::day{static_cast<unsigned>(two(5))}};
    // ok() rejects a day the month lacks, so "M240230.txt" gives none, while "M240229.txt" is a
    // leap day and reads.
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace dayfile
