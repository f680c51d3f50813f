/*
 * Keeps the day's figures in step with the two journal views, one carcass per journal pair,
 * changed only at the end through push and pop. Each push stores an UpTo snapshot that adds the
 * carcass to the one before it: measures, sequence and running numbers, and how far the day file's
 * rows still match. So pop just drops the last snapshot and takes the carcass back out of the
 * counts, bars and categories. publish copies the last snapshot into the figures and decides the
 * day-file state. setDayFile pushes every held carcass again so row matching restarts from the
 * file's first row.
 */
#include "summary/DaySummary.h"

#include "processing/EuropClass.h"

#include <algorithm>
#include <cmath>

namespace summary {

namespace {

// The lean bar of a classed carcass: its whole percent by the rounding its class comes from.
double leanBarValue(double lean) {
    // With whole tenths, integer division gives the bar: 573 tenths is bar 57.
    return static_cast<double>(processing::leanTenths(lean) / 10);
}

// Push passes delta 1 and pop passes -1, so adding and taking back follow the same rules.
void countBars(DayFigures& figures, const Carcass& carcass, int delta) {
    if (isClass(carcass.outcome))
        figures.leanBars.count(leanBarValue(carcass.lean), delta);
    if (hasWeight(carcass))
        figures.weightBars.count(carcass.weight, delta);
}

// The row the run wrote for this carcass: same grading time, same weight.
bool isRowOf(const DayFileBooking& row, const Carcass& carcass) {
    // Weights come from text, so a difference under half a thousandth counts as equal: 95.5 and
    // 95.5004 match.
    return row.time == carcass.time && std::abs(row.weight - carcass.weight) < 0.0005;
}

} // namespace

// dayFile_ is not cleared, so the day file stays across a rebuild; with no carcasses held, follow
// reads every pair.
void DaySummary::rebuild(const instrument::JournalView& grading,
                         const instrument::JournalView& weight, char decimalSeparator) {
    carcasses_.clear();
    upTo_.clear();
    figures_ = DayFigures{};
    follow(grading, weight, decimalSeparator);
}

void DaySummary::follow(const instrument::JournalView& grading,
                        const instrument::JournalView& weight, char decimalSeparator) {
    figures_.gradingLines = grading.count();
    figures_.weightLines = weight.count();
    const auto pairs = static_cast<std::size_t>(std::min(grading.count(), weight.count()));
    // The views shrank: each surplus carcass is popped from the end.
    while (carcasses_.size() > pairs)
        pop();
    // The last pair may have been replaced by a repeated record.
    if (!carcasses_.empty())
        pop();
    // Reading resumes at the held count: with 10 held and 12 pairs, the last is popped and pairs 9
    // to 11 are read.
    for (std::size_t i = carcasses_.size(); i < pairs; ++i) {
        const int line = static_cast<int>(i);
        push(carcassOf(grading.line(line), weight.line(line), decimalSeparator));
    }
    publish();
}

// dayFile_ is set before the pushes because push reads its rows; line counts and dropped carcasses
// are not reset.
void DaySummary::setDayFile(DayFileBookings dayFile) {
    dayFile_ = std::move(dayFile);
    std::vector<Carcass> carcasses = std::move(carcasses_);
    carcasses_.clear();
    upTo_.clear();
    figures_.counts = {};
    figures_.carcasses = 0;
    figures_.leanBars = DayFigures{}.leanBars;
    figures_.weightBars = DayFigures{}.weightBars;
    figures_.manualCategories.clear();
    for (Carcass& carcass : carcasses)
        push(std::move(carcass));
    publish();
}

// Only heavy carcasses with a booked row count. An entry that falls to zero is erased, so a push
// and its pop leave the map exactly as it was.
void DaySummary::countCategory(const Carcass& carcass, int delta) {
    if (carcass.outcome != Outcome::Heavy || !carcass.booked)
        return;
    int& count = figures_.manualCategories[carcass.booked->europ];
    count += delta;
    if (count == 0)
        figures_.manualCategories.erase(carcass.booked->europ);
}

void DaySummary::push(Carcass carcass) {
    // The snapshot starts as a copy of the last one, or as empty for the first pair.
    UpTo upTo = upTo_.empty() ? UpTo{} : upTo_.back();
    // Any booking from an earlier day file is dropped; the row is matched again below.
    carcass.booked.reset();
    if (getsRow(carcass)) {
        // The row index is the number of earlier carcasses that get a row.
        const auto row = static_cast<std::size_t>(upTo.gettingRows++);
        // Once out of step it stays so: if the third row's time differs, neither that carcass nor
        // any later one is booked.
        upTo.inStep =
            upTo.inStep && row < dayFile_.rows.size() && isRowOf(dayFile_.rows[row], carcass);
        if (upTo.inStep) {
            carcass.booked = dayFile_.rows[row];
            upTo.running.add(carcass.booked->runningNumber);
        }
    }
    if (carcass.outcome != Outcome::NotGraded && carcass.sequence > 0)
        upTo.sequence.add(carcass.sequence);
    upTo.measures.add(carcass);
    upTo_.push_back(upTo);

    ++figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        ++figures_.carcasses;
    countBars(figures_, carcass, 1);
    countCategory(carcass, 1);
    carcasses_.push_back(std::move(carcass));
}

// Callers pop only while carcasses are held. Restoring the measures by dropping the snapshot
// avoids subtracting floating-point sums.
void DaySummary::pop() {
    const Carcass& carcass = carcasses_.back();
    --figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        --figures_.carcasses;
    countBars(figures_, carcass, -1);
    countCategory(carcass, -1);
    carcasses_.pop_back();
    upTo_.pop_back();
}

void DaySummary::publish() {
    const UpTo upTo = upTo_.empty() ? UpTo{} : upTo_.back();
    figures_.weight = upTo.measures.weight;
    figures_.lean = upTo.measures.lean;
    figures_.backfat = upTo.measures.backfat;
    figures_.loin = upTo.measures.loin;
    figures_.sequence = upTo.sequence;
    figures_.running = upTo.running;
    figures_.booked = upTo.running.count;
    figures_.rowsDue = upTo.gettingRows;
    figures_.dayFileName = dayFile_.name;
    figures_.dayFileError = dayFile_.error;
    figures_.dayFileRows = static_cast<int>(dayFile_.rows.size());
    // Checked in this order. In step also needs as many booked carcasses as the file has rows: 5
    // rows with 4 booked is out of step.
    if (!dayFile_.exists)
        figures_.dayFile = DayFileState::NotProcessed;
    else if (!dayFile_.error.empty())
        figures_.dayFile = DayFileState::Unreadable;
    else if (upTo.inStep && figures_.booked == figures_.dayFileRows)
        figures_.dayFile = DayFileState::InStep;
    else
        figures_.dayFile = DayFileState::OutOfStep;
}

} // namespace summary
