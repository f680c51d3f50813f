#include "instrument/DailyJournals.h"

#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/ReplaceTogether.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace instrument {

namespace {

using framework::kPathSeparator;

std::string yymmdd(std::chrono::year_month_day date) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d%02u%02u",
                  (static_cast<int>(date.year()) % 100 + 100) % 100,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return digits;
}

std::string journalFolder(const std::string& appDir) {
    return appDir + "TERM";
}

std::string journalPath(const std::string& appDir, char kind, std::chrono::year_month_day date) {
    return journalFolder(appDir) + kPathSeparator + kind + yymmdd(date) + ".txt";
}

bool isSixDigits(std::string_view text) {
    return text.size() == 6 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// yymmdd.pair
bool isPairMarkerName(std::string_view name) {
    return name.size() == 11 && isSixDigits(name.substr(0, 6)) && name.substr(6) == ".pair";
}

// Vyymmdd.txt, Syymmdd.txt and the pair markers: the only names the station writes in TERM.
bool isJournalFolderName(std::string_view name) {
    const bool journal = name.size() == 11 && (name[0] == 'V' || name[0] == 'S') &&
                         isSixDigits(name.substr(1, 6)) && name.substr(7) == ".txt";
    return journal || isPairMarkerName(name);
}

// The lines of a journal file, or none for a day that has no file yet.
std::vector<std::string> existingLines(const std::string& path) {
    return framework::fileExists(path) ? framework::loadLines(path) : std::vector<std::string>{};
}

// A new day's two empty journals come as a pair too, so a crash never leaves one of them.
void createWhenMissing(const std::string& gradingPath, const std::string& weightPath,
                       const std::string& pairMarkerPath) {
    const bool gradingMissing = !framework::fileExists(gradingPath);
    const bool weightMissing = !framework::fileExists(weightPath);
    if (gradingMissing && weightMissing)
        framework::replaceFilesTogether({{gradingPath, ""}, {weightPath, ""}}, pairMarkerPath);
    else if (gradingMissing)
        framework::saveLines(gradingPath, {});
    else if (weightMissing)
        framework::saveLines(weightPath, {});
}

// Completes the pairs of saves that a crash interrupted (of any day, so that none of their
// temporary files is taken for a leftover), then removes what crashes left behind.
void putJournalFolderInOrder(const std::string& appDir) {
    const std::string folder = journalFolder(appDir);
    framework::finishInterruptedReplacements(folder, isPairMarkerName);
    framework::removeLeftoverTemporaries(folder, isJournalFolderName);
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

std::string DailyJournals::pairMarkerPath(const std::string& appDir,
                                          std::chrono::year_month_day date) {
    return journalFolder(appDir) + kPathSeparator + yymmdd(date) + ".pair";
}

void DailyJournals::DateEdit1Change(std::chrono::year_month_day date) {
    const std::string gradingPath = gradingJournalPath(fields_.AppDir, date);
    const std::string weightPath = weightJournalPath(fields_.AppDir, date);
    // Everything that can fail happens before a view or a path changes.
    putJournalFolderInOrder(fields_.AppDir);
    std::vector<std::string> gradingLines = existingLines(gradingPath);
    std::vector<std::string> weightLines = existingLines(weightPath);
    // A day without files starts empty, whatever day the views showed before.
    createWhenMissing(gradingPath, weightPath, pairMarkerPath(fields_.AppDir, date));

    grading_.setLines(gradingLines);
    fields_.GradingJournalPath = gradingPath;
    weight_.setLines(weightLines);
    fields_.WeightJournalPath = weightPath;
    pairMarkerPath_ = pairMarkerPath(fields_.AppDir, date);
}

void DailyJournals::saveBoth() {
    // No day chosen yet: each save fails on its empty path as it always did.
    if (pairMarkerPath_.empty()) {
        grading_.saveToFile(fields_.GradingJournalPath);
        weight_.saveToFile(fields_.WeightJournalPath);
        return;
    }
    const std::string gradingBytes = grading_.fileBytes();
    const std::string weightBytes = weight_.fileBytes();
    framework::replaceFilesTogether(
        {{fields_.GradingJournalPath, gradingBytes}, {fields_.WeightJournalPath, weightBytes}},
        pairMarkerPath_);
}

std::string lastLineOrEmpty(const JournalView& view) {
    return view.count() > 0 ? view.lastLine() : std::string{};
}

} // namespace instrument
