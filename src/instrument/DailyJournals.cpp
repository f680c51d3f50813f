/*
 * Loads, creates and saves the chosen day's grading and weight journals, keeping the two files and
 * the two views in step. DateEdit1Change first tidies the journal folder and reports each stuck
 * pair-save of another day once. It refuses a day whose own save is stuck, then reads both files
 * and creates any that are missing. Only after all of that succeeds does it fill the views, the
 * fields and the marker path. saveBoth writes both views under that one pair marker. dayState_
 * stops saves after a failed load, and toldStuck_ remembers which stuck markers the operator has
 * already heard of.
 */
#include "instrument/DailyJournals.h"

#include "framework/ErrorReport.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"
#include "instrument/JournalFolder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace instrument {

namespace {

using framework::kPathSeparator;

// The double modulo keeps the year digits non-negative: 2024-03-15 gives "240315", and year -1
// gives (-1 % 100 + 100) % 100 = 99.
std::string yymmdd(std::chrono::year_month_day date) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d%02u%02u",
                  (static_cast<int>(date.year()) % 100 + 100) % 100,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return digits;
}

// No separator is inserted, so appDir must already end with one.
std::string journalFolder(const std::string& appDir) {
    return appDir + "TERM";
}

// Kind 'V' and 2024-03-15 give appDir + "TERM" + separator + "V240315.txt".
std::string journalPath(const std::string& appDir, char kind, std::chrono::year_month_day date) {
    return journalFolder(appDir) + kPathSeparator + kind + yymmdd(date) + ".txt";
}

const char* const kDayNotLoaded =
    "Ez a nap addig nem tölthető be: a kommunikáció, a feldolgozás és a napi jelentés erre a "
    "napra nem indítható.";

// The lines of a journal file, or none for a day that has no file yet.
std::vector<std::string> existingLines(const std::string& path) {
    return framework::fileExists(path) ? framework::loadLines(path) : std::vector<std::string>{};
}

// A new day's two empty journals come as a pair too, so a crash never leaves one of them.
void createWhenMissing(const std::string& gradingPath, const std::string& weightPath,
                       const std::string& pairMarkerPath) {
    const bool gradingMissing = !framework::fileExists(gradingPath);
    const bool weightMissing = !framework::fileExists(weightPath);
    // Only when both files are missing are they made together under the marker; when one exists,
    // the other is written alone.
    if (gradingMissing && weightMissing)
        framework::replaceFilesTogether({{gradingPath, ""}, {weightPath, ""}}, pairMarkerPath);
    else if (gradingMissing)
        framework::saveLines(gradingPath, {});
    else if (weightMissing)
        framework::saveLines(weightPath, {});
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
    return journalFolder(appDir) + kPathSeparator + yymmdd(date) +
           std::string(framework::kPairMarkerEnding);
}

void DailyJournals::DateEdit1Change(std::chrono::year_month_day date) {
    const std::string gradingPath = gradingJournalPath(fields_.AppDir, date);
    const std::string weightPath = weightJournalPath(fields_.AppDir, date);
    const std::string marker = pairMarkerPath(fields_.AppDir, date);
    std::vector<std::string> gradingLines;
    std::vector<std::string> weightLines;
    // Any failure while tidying, reading or creating empties the views before the exception goes
    // on, so the previous day is never left on show.
    try {
        const std::vector<framework::UnfinishedReplacement> stuck =
            putJournalFolderInOrder(journalFolder(fields_.AppDir));
        tellStuckOnce(stuck, marker);
        // The chosen day's own files are older than the lines its stuck save holds.
        for (const framework::UnfinishedReplacement& pair : stuck) {
            // A stuck pair whose marker has the chosen day's digits blocks loading. It is recorded
            // as told because this exception already carries its message.
            if (dayDigitsOfMarker(pair.markerPath) == dayDigitsOfMarker(marker)) {
                toldStuck_.insert(pair.markerPath);
                throw framework::FileError(stuckSaveMessage(pair) + "\n" + kDayNotLoaded);
            }
        }
        // The lines are read before the files are created; for a day with no files both lists stay
        // empty either way.
        gradingLines = existingLines(gradingPath);
        weightLines = existingLines(weightPath);
        // A day without files starts empty, whatever day the views showed before.
        createWhenMissing(gradingPath, weightPath, marker);
    } catch (...) {
        showNoDay();
        throw;
    }

    // Views and fields change only once every step above has succeeded.
    grading_.setLines(gradingLines);
    fields_.GradingJournalPath = gradingPath;
    weight_.setLines(weightLines);
    fields_.WeightJournalPath = weightPath;
    pairMarkerPath_ = marker;
    dayState_ = DayState::Loaded;
}

void DailyJournals::tellStuckOnce(const std::vector<framework::UnfinishedReplacement>& stuck,
                                  const std::string& chosenMarker) {
    // A pair completed since is told again should it stick once more.
    std::erase_if(toldStuck_, [&](const std::string& told) {
        return std::none_of(stuck.begin(), stuck.end(),
                            [&](const auto& pair) { return pair.markerPath == told; });
    });
    for (const framework::UnfinishedReplacement& pair : stuck) {
        // The chosen day's own pair is skipped because DateEdit1Change reports it through its
        // exception; a false second from insert means the operator has already been told.
        if (dayDigitsOfMarker(pair.markerPath) == dayDigitsOfMarker(chosenMarker) ||
            !toldStuck_.insert(pair.markerPath).second)
            continue;
        framework::reportError(stuckSaveMessage(pair));
    }
}

// CannotLoad makes saveBoth refuse until a later DateEdit1Change succeeds.
void DailyJournals::showNoDay() {
    grading_.clear();
    weight_.clear();
    fields_.GradingJournalPath.clear();
    fields_.WeightJournalPath.clear();
    pairMarkerPath_.clear();
    dayState_ = DayState::CannotLoad;
}

void DailyJournals::saveBoth() {
    // Checked before the empty-marker case, because showNoDay also clears the marker.
    if (dayState_ == DayState::CannotLoad)
        throw framework::FileError(std::string("A kiválasztott nap naplói nincsenek betöltve, a "
                                               "sorok nem menthetők. ") +
                                   kDayNotLoaded);
    // No day chosen yet: each save fails on its empty path as it always did.
    if (pairMarkerPath_.empty()) {
        grading_.saveToFile(fields_.GradingJournalPath);
        weight_.saveToFile(fields_.WeightJournalPath);
        return;
    }
    const std::string gradingBytes = grading_.fileBytes();
    const std::string weightBytes = weight_.fileBytes();
    try {
        framework::replaceFilesTogether(
            {{fields_.GradingJournalPath, gradingBytes}, {fields_.WeightJournalPath, weightBytes}},
            pairMarkerPath_);
    } catch (const framework::FileError& error) {
        // Without a marker nothing was kept, and the plain reason is the whole story.
        if (!framework::fileExists(pairMarkerPath_))
            throw;
        // A marker left on disk means the new lines wait beside the files. It is marked as told so
        // the next load of another day does not repeat this message.
        toldStuck_.insert(pairMarkerPath_);
        throw framework::FileError(stuckSaveMessage({pairMarkerPath_, error.what()}));
    }
    // The pair is in place, so the marker is no longer stuck; forgetting it lets a later failure
    // be told again.
    toldStuck_.erase(pairMarkerPath_);
}

std::string lastLineOrEmpty(const JournalView& view) {
    return view.count() > 0 ? view.lastLine() : std::string{};
}

} // namespace instrument
