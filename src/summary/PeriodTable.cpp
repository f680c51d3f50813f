/*
 * Turns a period's days into one table of UTF-8 texts and writes it as CSV. categoryColumns fixes
 * the count columns once for all days. periodTable builds the heads from them, then one row per
 * day through rowOf, with the total last, so each row lines up with the heads. periodCsv renders
 * that table with csvLine, and periodNotes names the days that rowOf fills with the none text.
 */
#include "summary/PeriodTable.h"

#include "framework/Cp1250.h"
#include "summary/FigureText.h"

#include <algorithm>
#include <set>

namespace summary {

namespace {

const std::vector<std::string> kFixedCategories{"S", "E", "U", "R", "O", "P", "SA"};

std::vector<std::string> rowOf(const std::string& caption, const PeriodDay& day,
                               const std::vector<std::string>& categories, std::string_view none) {
    // Cell order must match the heads built in periodTable: caption, carcasses, one count per
    // category, then the four means.
    std::vector<std::string> row{caption};
    if (!day.failure.empty()) {
        // A failed day keeps the full width so columns stay aligned. With the eight default
        // columns, 1 + 1 + 8 + 4 gives 14 cells, and every cell but the caption is set to none.
        row.resize(1 + 1 + categories.size() + 4, std::string(none));
        return row;
    }
    row.push_back(std::to_string(day.carcasses));
    for (const std::string& category : categories)
        row.push_back(std::to_string(day.count(category)));
    row.push_back(meanText(day.measures.weight, 1, none));
    row.push_back(meanText(day.measures.lean, 2, none));
    row.push_back(meanText(day.measures.backfat, 2, none));
    row.push_back(meanText(day.measures.loin, 2, none));
    return row;
}

// A cell in double quotes when it holds the separator, a quote or a line break.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        // An inner quote is doubled, so a"b is written as "a""b".
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

std::string meanText(const Measure& measure, int decimals, std::string_view none) {
    return measure.count > 0 ? decimalText(measure.mean(), decimals) : std::string(none);
}

std::string csvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i)
        line += (i > 0 ? ";" : "") + csvCell(cells[i]);
    return line + "\r\n";
}

std::vector<std::string> categoryColumns(const std::vector<PeriodDay>& days) {
    std::set<std::string> others;
    for (const PeriodDay& day : days) {
        for (const auto& [category, count] : day.categories) {
            // The empty category and the fixed ones are skipped here. std::set sorts the rest
            // bytewise and drops repeats across days.
            if (!category.empty() && std::find(kFixedCategories.begin(), kFixedCategories.end(),
                                               category) == kFixedCategories.end())
                others.insert(category);
        }
    }
    std::vector<std::string> columns = kFixedCategories;
    columns.insert(columns.end(), others.begin(), others.end());
    // The column for rows without a category is always last, whether or not any day has such rows.
    columns.push_back("");
    return columns;
}

std::string categoryHead(const std::string& category) {
    return category.empty() ? "nincs" : framework::cp1250ToUtf8(category);
}

PeriodTable periodTable(const std::vector<PeriodDay>& days, std::string_view none) {
    const std::vector<std::string> categories = categoryColumns(days);
    PeriodTable table;
    table.heads = {"Dátum", "Darab"};
    for (const std::string& category : categories)
        table.heads.push_back(categoryHead(category));
    // The means start after the date, count and category heads, at index 2 + categories.size().
    table.firstMean = table.heads.size();
    for (const char* head :
         {"Átl. súly (kg)", "Átl. színhús (%)", "Átl. szalonna (mm)", "Átl. karajizom (mm)"})
        table.heads.push_back(head);
    for (const PeriodDay& day : days)
        table.rows.push_back(rowOf(dateText(day.date), day, categories, none));
    table.rows.push_back(rowOf("Összesen", periodTotal(days), categories, none));
    return table;
}

std::string periodCsv(const std::vector<PeriodDay>& days) {
    // An empty none text makes every missing value an empty CSV cell.
    const PeriodTable table = periodTable(days, "");
    std::string csv = "\xEF\xBB\xBF" + csvLine(table.heads);
    for (const auto& row : table.rows)
        csv += csvLine(row);
    return csv;
}

std::vector<std::string> periodNotes(const std::vector<PeriodDay>& days) {
    std::vector<std::string> notes;
    for (const PeriodDay& day : days) {
        if (!day.failure.empty())
            notes.push_back(dateText(day.date) + ": a napi fájl nem olvasható, a nap kimarad. " +
                            day.failure);
    }
    return notes;
}

} // namespace summary
