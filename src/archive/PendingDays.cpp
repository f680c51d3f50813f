/*
 * Keeps the pending list in memory and mirrors it to a file. load rebuilds it from the file
 * without duplicates; add and remove change the vector and then rewrite the whole file through
 * save.
 */
#include "archive/PendingDays.h"

#include "dayfile/DayFileRows.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"
#include "processing/ProcessingRun.h"

#include <algorithm>

namespace archive {

PendingDays::PendingDays(std::string appDir) : appDir_(std::move(appDir)) {}

void PendingDays::load() {
    days_.clear();
    // What a crash in the middle of saving the list left behind.
    framework::removeLeftoverTemporariesOf(path());
    if (!framework::fileExists(path()))
        return;
    // A repeated line adds its day once, and days keep the order in which they first appear.
    for (const std::string& line : framework::loadLines(path()))
        if (const auto date = dayfile::dayFileDateOf(line))
            if (std::find(days_.begin(), days_.end(), *date) == days_.end())
                days_.push_back(*date);
}

void PendingDays::add(std::chrono::year_month_day date) {
    if (std::find(days_.begin(), days_.end(), date) == days_.end())
        days_.push_back(date);
    save();
}

void PendingDays::remove(std::chrono::year_month_day date) {
    std::erase(days_, date);
    save();
}

void PendingDays::save() const {
    std::vector<std::string> lines;
    for (const auto date : days_)
        lines.push_back("M" + processing::yymmdd(date) + ".txt");
    framework::saveLines(path(), lines);
}

} // namespace archive
