/*
 * Builds the period CSV text. The header comes from fixed captions and the category columns found
 * across all days, then one line per archived day follows with its counts and means.
 */
#include "archive/PeriodCsv.h"

#include "framework/Cp1250.h"
#include "summary/FigureText.h"
#include "summary/PeriodTable.h"

namespace archive {

std::string periodCsv(const std::vector<ArchivedDay>& days) {
    std::vector<summary::PeriodDay> figures;
    for (const ArchivedDay& day : days)
        figures.push_back(day.figures);
    // Computed once over all days, so every row has the same columns in the same order as the
    // header.
    const std::vector<std::string> categories = summary::categoryColumns(figures);

    std::vector<std::string> head{"Dátum", "Műszer gy. sz.", "Darab"};
    for (const std::string& code : categories)
        head.push_back(code.empty() ? "Osztály nélkül" : framework::cp1250ToUtf8(code));
    for (const char* caption :
         {"Átl. súly (kg)", "Átl. színhús %", "Átl. szalonna (mm)", "Átl. karajizom (mm)"})
        head.push_back(caption);
    // The byte-order mark goes once, before the header line.
    std::string csv = "\xEF\xBB\xBF" + summary::csvLine(head);

    for (const ArchivedDay& day : days) {
        const summary::PeriodDay& figures = day.figures;
        std::vector<std::string> row{summary::dateText(day.date), day.station,
                                     std::to_string(figures.carcasses)};
        for (const std::string& code : categories)
            row.push_back(std::to_string(figures.count(code)));
        for (const summary::Measure* measure : {&figures.measures.weight, &figures.measures.lean,
                                                &figures.measures.backfat, &figures.measures.loin})
            row.push_back(summary::meanText(*measure, 1, ""));
        csv += summary::csvLine(row);
    }
    return csv;
}

} // namespace archive
