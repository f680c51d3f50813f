#include "summary/DaySummary.h"

#include "processing/EuropClass.h"

#include <algorithm>
#include <cmath>

namespace summary {

namespace {

// The lean bar of a classed carcass: its whole percent by the rounding its class comes from.
double leanBarValue(double lean) {
    return static_cast<double>(processing::leanTenths(lean) / 10);
}

void countBars(DayFigures& figures, const Carcass& carcass, int delta) {
    if (isClass(carcass.outcome))
        figures.leanBars.count(leanBarValue(carcass.lean), delta);
    if (hasWeight(carcass))
        figures.weightBars.count(carcass.weight, delta);
}

// The row the run wrote for this carcass: same grading time, same weight.
bool isRowOf(const DayFileRow& row, const Carcass& carcass) {
    return row.time == carcass.time && std::abs(row.weight - carcass.weight) < 0.0005;
}

} // namespace

void DaySummary::rebuild(const instrument::JournalView& grading,
                         const instrument::JournalView& weight, char decimalSeparator) {
    carcasses_.clear();
    measuresUpTo_.clear();
    figures_ = DayFigures{};
    follow(grading, weight, decimalSeparator);
}

void DaySummary::follow(const instrument::JournalView& grading,
                        const instrument::JournalView& weight, char decimalSeparator) {
    figures_.gradingLines = grading.count();
    figures_.weightLines = weight.count();
    const auto pairs = static_cast<std::size_t>(std::min(grading.count(), weight.count()));
    while (carcasses_.size() > pairs)
        pop();
    // The last pair may have been replaced by a repeated record.
    if (!carcasses_.empty())
        pop();
    for (std::size_t i = carcasses_.size(); i < pairs; ++i) {
        const int line = static_cast<int>(i);
        push(carcassOf(grading.line(line), weight.line(line), decimalSeparator));
    }
    publish();
}

void DaySummary::setDayFile(DayFileRows dayFile) {
    dayFile_ = std::move(dayFile);
    std::vector<Carcass> carcasses = std::move(carcasses_);
    carcasses_.clear();
    measuresUpTo_.clear();
    figures_.counts = {};
    figures_.carcasses = 0;
    figures_.leanBars = DayFigures{}.leanBars;
    figures_.weightBars = DayFigures{}.weightBars;
    figures_.manualCategories.clear();
    for (Carcass& carcass : carcasses)
        push(std::move(carcass));
    publish();
}

void DaySummary::countCategory(const Carcass& carcass, int delta) {
    if (carcass.outcome != Outcome::Heavy || !carcass.booked)
        return;
    int& count = figures_.manualCategories[carcass.booked->europ];
    count += delta;
    if (count == 0)
        figures_.manualCategories.erase(carcass.booked->europ);
}

void DaySummary::push(Carcass carcass) {
    Measures measures = measuresUpTo_.empty() ? Measures{} : measuresUpTo_.back();
    carcass.booked.reset();
    if (getsRow(carcass)) {
        const auto row = static_cast<std::size_t>(measures.gettingRows++);
        measures.inStep =
            measures.inStep && row < dayFile_.rows.size() && isRowOf(dayFile_.rows[row], carcass);
        if (measures.inStep) {
            carcass.booked = dayFile_.rows[row];
            measures.running.add(carcass.booked->runningNumber);
        }
    }
    if (carcass.outcome != Outcome::NotGraded && carcass.sequence > 0)
        measures.sequence.add(carcass.sequence);
    if (isClass(carcass.outcome)) {
        measures.lean.add(carcass.lean);
        measures.backfat.add(carcass.backfat);
        measures.loin.add(carcass.loin);
    }
    if (hasWeight(carcass))
        measures.weight.add(carcass.weight);
    measuresUpTo_.push_back(measures);

    ++figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        ++figures_.carcasses;
    countBars(figures_, carcass, 1);
    countCategory(carcass, 1);
    carcasses_.push_back(std::move(carcass));
}

void DaySummary::pop() {
    const Carcass& carcass = carcasses_.back();
    --figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        --figures_.carcasses;
    countBars(figures_, carcass, -1);
    countCategory(carcass, -1);
    carcasses_.pop_back();
    measuresUpTo_.pop_back();
}

void DaySummary::publish() {
    const Measures measures = measuresUpTo_.empty() ? Measures{} : measuresUpTo_.back();
    figures_.weight = measures.weight;
    figures_.lean = measures.lean;
    figures_.backfat = measures.backfat;
    figures_.loin = measures.loin;
    figures_.sequence = measures.sequence;
    figures_.running = measures.running;
    figures_.booked = measures.running.count;
    figures_.rowsDue = measures.gettingRows;
    figures_.dayFileName = dayFile_.name;
    figures_.dayFileError = dayFile_.error;
    figures_.dayFileRows = static_cast<int>(dayFile_.rows.size());
    if (!dayFile_.exists)
        figures_.dayFile = DayFileState::NotProcessed;
    else if (!dayFile_.error.empty())
        figures_.dayFile = DayFileState::Unreadable;
    else if (measures.inStep && figures_.booked == figures_.dayFileRows)
        figures_.dayFile = DayFileState::InStep;
    else
        figures_.dayFile = DayFileState::OutOfStep;
}

} // namespace summary
