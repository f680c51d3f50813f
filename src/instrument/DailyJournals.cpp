#include "instrument/DailyJournals.h"

#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"

#include <cstdio>
#include <vector>

namespace instrument {

namespace {

using framework::kPathSeparator;

std::string journalPath(const std::string& appDir, char kind, std::chrono::year_month_day date) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d%02u%02u",
                  (static_cast<int>(date.year()) % 100 + 100) % 100,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return appDir + "TERM" + kPathSeparator + kind + digits + ".txt";
}

// The lines of a journal file, or none for a day that has no file yet.
std::vector<std::string> existingLines(const std::string& path) {
    return framework::fileExists(path) ? framework::loadLines(path) : std::vector<std::string>{};
}

void createWhenMissing(const std::string& path) {
    if (!framework::fileExists(path))
        framework::saveLines(path, {});
}

} // namespace

DailyJournals::DailyJournals(WorkingFields& fields, JournalView& grading, JournalView& weight)
    : fields_(fields), grading_(grading), weight_(weight) {}

std::string DailyJournals::gradingJournalPath(const std::string& appDir,
                                              std::chrono::year_month_day date) {
    return journalPath(appDir, 'V', date);
}

std::string DailyJournals::weightJournalPath(const std::string& appDir,
                                             std::chrono::year_month_day date) {
    return journalPath(appDir, 'S', date);
}

void DailyJournals::DateEdit1Change(std::chrono::year_month_day date) {
    const std::string gradingPath = gradingJournalPath(fields_.AppDir, date);
    const std::string weightPath = weightJournalPath(fields_.AppDir, date);
    // Everything that can fail happens before a view or a path changes.
    std::vector<std::string> gradingLines = existingLines(gradingPath);
    std::vector<std::string> weightLines = existingLines(weightPath);
    // A day without files starts empty, whatever day the views showed before.
    createWhenMissing(gradingPath);
    createWhenMissing(weightPath);

    grading_.setLines(gradingLines);
    fields_.GradingJournalPath = gradingPath;
    weight_.setLines(weightLines);
    fields_.WeightJournalPath = weightPath;
}

void DailyJournals::saveBoth() {
    grading_.saveToFile(fields_.GradingJournalPath);
    weight_.saveToFile(fields_.WeightJournalPath);
}

std::string lastLineOrEmpty(const JournalView& view) {
    return view.count() > 0 ? view.lastLine() : std::string{};
}

} // namespace instrument
