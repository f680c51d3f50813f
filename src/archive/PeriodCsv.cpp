#include "archive/PeriodCsv.h"

#include "framework/Cp1250.h"
#include "summary/FigureText.h"

#include <cstdio>
#include <set>

namespace archive {

namespace {

constexpr const char* kFixedCodes[] = {"S", "E", "U", "R", "O", "P", "SA"};

bool isFixedCode(const std::string& code) {
    for (const char* fixed : kFixedCodes)
        if (code == fixed)
            return true;
    return code.empty();
}

// A column in double quotes when it holds the separator, a quote or a line break.
std::string field(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string meanText(const summary::Measure& measure) {
    return measure.count > 0 ? summary::decimalText(measure.mean(), 1) : "";
}

std::string dottedDate(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

} // namespace

std::string periodCsv(const std::vector<ArchivedDay>& days) {
    std::set<std::string> categories;
    for (const ArchivedDay& day : days)
        for (const auto& [code, count] : day.figures.categories)
            if (!isFixedCode(code))
                categories.insert(code);

    std::string csv = "\xEF\xBB\xBF";
    const auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            csv += (i ? ";" : "") + field(fields[i]);
        csv += "\r\n";
    };
    std::vector<std::string> head{"Dátum", "Műszer gy. sz.", "Darab"};
    head.insert(head.end(), std::begin(kFixedCodes), std::end(kFixedCodes));
    for (const std::string& code : categories)
        head.push_back(framework::cp1250ToUtf8(code));
    for (const char* caption : {"Osztály nélkül", "Átl. súly (kg)", "Átl. színhús %",
                                "Átl. szalonna (mm)", "Átl. karajizom (mm)"})
        head.push_back(caption);
    line(head);

    for (const ArchivedDay& day : days) {
        const summary::PeriodDay& figures = day.figures;
        std::vector<std::string> row{dottedDate(day.date), day.station,
                                     std::to_string(figures.carcasses)};
        for (const char* code : kFixedCodes)
            row.push_back(std::to_string(figures.count(code)));
        for (const std::string& code : categories)
            row.push_back(std::to_string(figures.count(code)));
        row.push_back(std::to_string(figures.count("")));
        for (const summary::Measure* measure : {&figures.measures.weight, &figures.measures.lean,
                                                &figures.measures.backfat, &figures.measures.loin})
            row.push_back(meanText(*measure));
        line(row);
    }
    return csv;
}

} // namespace archive
