#pragma once

#include "instrument/JournalView.h"
#include "instrument/WorkingFields.h"

#include <chrono>
#include <string>

namespace instrument {

// The two journals of the chosen slaughter day: TERM/Vyymmdd.txt (grading, one frame a line)
// and TERM/Syymmdd.txt (weights), shown in their views. Line n of one belongs to line n of
// the other. Main thread only.
class DailyJournals {
public:
    DailyJournals(WorkingFields& fields, JournalView& grading, JournalView& weight);

    static std::string gradingJournalPath(const std::string& appDir,
                                          std::chrono::year_month_day date);
    static std::string weightJournalPath(const std::string& appDir,
                                         std::chrono::year_month_day date);
    // TERM/yymmdd.pair: names the day's two new journal files while they are put in place.
    static std::string pairMarkerPath(const std::string& appDir, std::chrono::year_month_day date);

    // The date field changed: show that day's journals, creating empty files for a day that
    // has none. Either both views and both paths move to the new day or, when a file cannot
    // be read or created, nothing moves (FileError), so a save never writes one day's lines
    // into another day's file. First the journal folder is put in order: a pair of saves a
    // crash interrupted is completed, and temporary files left by crashes are removed.
    void DateEdit1Change(std::chrono::year_month_day date);

    // Both views to their files as one replacement: after a crash at any moment the next
    // DateEdit1Change finds both journals as before or both as after.
    void saveBoth();

    JournalView& grading() { return grading_; }
    JournalView& weight() { return weight_; }

private:
    WorkingFields& fields_;
    JournalView& grading_;
    JournalView& weight_;
    std::string pairMarkerPath_;
};

// The last line of a view, or the empty text when the view has none.
std::string lastLineOrEmpty(const JournalView& view);

} // namespace instrument
