#pragma once

#include "framework/ReplaceTogether.h"
#include "instrument/JournalView.h"
#include "instrument/WorkingFields.h"

#include <chrono>
#include <set>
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
    // TERM/yymmdd.di300-pair: names the day's two new journal files while they are put in
    // place.
    static std::string pairMarkerPath(const std::string& appDir, std::chrono::year_month_day date);

    // The date field changed: show that day's journals, creating empty files for a day that
    // has none. First the journal folder is put in order (see JournalFolder.h); a pair of saves
    // of another day that cannot be completed is told once (framework::reportError) and holds
    // nothing up. When the day itself cannot be loaded (FileError), the views are emptied and
    // no save goes anywhere until a day loads: the views never show a day other than the date
    // field's.
    void DateEdit1Change(std::chrono::year_month_day date);

    // Both views to their files as one replacement: after a crash at any moment the next
    // DateEdit1Change finds both journals as before or both as after. When the files cannot
    // be put in place, their new lines stay on disk beside them until a later save of the day
    // succeeds, and the FileError says so.
    void saveBoth();

    enum class DayState { NoneChosen, Loaded, CannotLoad };
    DayState dayState() const { return dayState_; }

    JournalView& grading() { return grading_; }
    JournalView& weight() { return weight_; }

private:
    void tellStuckOnce(const std::vector<framework::UnfinishedReplacement>& stuck,
                       const std::string& chosenMarker);
    void showNoDay();

    WorkingFields& fields_;
    JournalView& grading_;
    JournalView& weight_;
    std::string pairMarkerPath_;
    DayState dayState_ = DayState::NoneChosen;
    // The stuck pairs of saves the operator has heard of, by marker path.
    std::set<std::string> toldStuck_;
};

// The last line of a view, or the empty text when the view has none.
std::string lastLineOrEmpty(const JournalView& view);

} // namespace instrument
