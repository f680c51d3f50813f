#pragma once

#include "summary/PeriodDay.h"

#include <string>
#include <string_view>
#include <vector>

namespace summary {

// The period's table as texts (UTF-8), the same in the window, the CSV file and the PDF: the
// date, the carcasses, one column per class and category, then the means; one row per day and
// the period's total last.
struct PeriodTable {
    std::vector<std::string> heads;
    std::vector<std::vector<std::string>> rows;
    // The columns of counts, between the date and the means.
    std::size_t firstCount = 1;
    std::size_t firstMean = 0;
};

// The classes S to P and SA always, then every other category the days hold in byte order,
// then the rows without either (the empty text). Windows-1250 bytes, as the day files hold
// them.
std::vector<std::string> categoryColumns(const std::vector<PeriodDay>& days);
// A column's head: the letter or code, "nincs" for the rows without a class or category.
std::string categoryHead(const std::string& category);

// A mean without any value, and a day whose file could not be read, show none in its cells.
PeriodTable periodTable(const std::vector<PeriodDay>& days, std::string_view none);

// The table as a CSV file for a spreadsheet: UTF-8 with a byte-order mark, ";" between the
// cells, decimal commas, CR LF after each line; no value is an empty cell.
std::string periodCsv(const std::vector<PeriodDay>& days);

// A mean's figure with the decimals given, or none where there is no value.
std::string meanText(const Measure& measure, int decimals, std::string_view none);

// One line of a CSV file as the period's files write it: ";" between the cells, a cell in
// double quotes when it holds ";", a quote or a line break, CR LF at the end.
std::string csvLine(const std::vector<std::string>& cells);

// What the user should know beside the figures: the days whose file could not be read.
std::vector<std::string> periodNotes(const std::vector<PeriodDay>& days);

} // namespace summary
