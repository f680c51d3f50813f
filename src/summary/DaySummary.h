#pragma once

#include "instrument/JournalView.h"
#include "processing/JournalPair.h"
#include "summary/CarcassOutcome.h"
#include "summary/DayFileBooking.h"
#include "summary/FigureRules.h"
#include "summary/Histogram.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace summary {

// Weight bars start at 0 kg; both band limits fall on their edges.
inline constexpr int kWeightBarWidth = 2;
static_assert(processing::kNormalWeightFromKg % kWeightBarWidth == 0 &&
              processing::kNormalWeightToKg % kWeightBarWidth == 0);

// How the day file stands beside the journals.
enum class DayFileState {
    NotProcessed, // no day file yet: numbers are the instrument's, categories not chosen
    InStep,       // every carcass that gets a row has its row, and there is no other row
    OutOfStep,    // the journals changed after the run (or the file is another run's)
    Unreadable,   // the file is there but does not read
};

// The day at a glance, as the processing run would classify it.
struct DayFigures {
    // Journal pairs by outcome; carcasses are all pairs but those without a sequence number.
    std::array<int, kOutcomeCount> counts{};
    int carcasses = 0;
    // Hot carcass weight of every carcass with a weight above 0; lean, backfat and loin (as
    // the day file holds them) of every carcass with a class.
    Measure weight;
    Measure lean;
    Measure backfat;
    Measure loin;
    // Lean % of the classed carcasses in bars of one percent, by the class rounding (tenths),
    // so every bar lies in one class; weights above 0 in bars of 2 kg up to 250 kg, the band
    // limits on bar edges and 120 kg in the normal band's last bar, so every bar lies in one band.
    Histogram leanBars{0, 1, 100};
    Histogram weightBars{0, kWeightBarWidth, 125, {processing::kNormalWeightToKg}};
    // Lines of each journal view; the pairs are read up to the shorter one.
    int gradingLines = 0;
    int weightLines = 0;
    // The instrument's sequence numbers of the carcasses.
    Measure sequence;
    // The day file beside the journals: its name, state and rows, the carcasses that have their
    // row, the running numbers (VAGSORSZ) of those, and the categories the operator chose for
    // the carcasses over 120 kg that have theirs (by EUROP, Windows-1250 bytes).
    std::string dayFileName;
    DayFileState dayFile = DayFileState::NotProcessed;
    std::string dayFileError;
    int dayFileRows = 0;
    int rowsDue = 0; // carcasses that get a row: every pair that read
    int booked = 0;
    Measure running;
    std::map<std::string, int> manualCategories;
    // Graded carcasses that came with no weight waiting: dropped, in no journal line.
    int droppedWithoutWeight = 0;

    int count(Outcome outcome) const { return counts[static_cast<std::size_t>(outcome)]; }
    // Percent of all carcasses, 0 for a day without any.
    double share(Outcome outcome) const {
        return carcasses > 0 ? 100.0 * count(outcome) / carcasses : 0;
    }

    bool operator==(const DayFigures&) const = default;
};

// The day's figures, kept in step with the two journal views. Record intake only appends a pair
// or replaces the last one, so following the views re-reads the last pair and reads the new
// ones: the cost of a record does not grow with the day. A change further up (the operator
// editing a view by hand) is taken in by a rebuild.
class DaySummary {
public:
    // Reads every pair of the views anew.
    void rebuild(const instrument::JournalView& grading, const instrument::JournalView& weight,
                 char decimalSeparator);
    // Takes in pairs appended, removed or replaced at the end of the views.
    void follow(const instrument::JournalView& grading, const instrument::JournalView& weight,
                char decimalSeparator);
    // Sets the day file beside the journals (kept across rebuilds until set again). In journal
    // order, each carcass that gets a row takes the file's next row while time and weight
    // agree; from the first that does not, the carcasses have no row.
    void setDayFile(DayFileBookings dayFile);
    // The journals cannot tell of dropped carcasses; the station counts them as they come.
    void setDroppedWithoutWeight(int count) { figures_.droppedWithoutWeight = count; }

    const DayFigures& figures() const { return figures_; }
    // One per journal pair, in journal order.
    const std::vector<Carcass>& carcasses() const { return carcasses_; }

private:
    // What the pairs up to each one add up to, so taking the last pair back is exact.
    struct UpTo {
        Measures measures;
        Measure sequence, running;
        int gettingRows = 0; // carcasses that get a row in the day file
        bool inStep = true;  // each of them has its row
    };

    void push(Carcass carcass);
    void pop();
    void publish();
    void countCategory(const Carcass& carcass, int delta);

    DayFileBookings dayFile_;
    std::vector<Carcass> carcasses_;
    std::vector<UpTo> upTo_;
    DayFigures figures_;
};

} // namespace summary
