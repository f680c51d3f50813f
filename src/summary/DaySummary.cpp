#include "summary/DaySummary.h"

#include "processing/EuropClass.h"

#include <algorithm>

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
    publishMeasures();
}

void DaySummary::push(const Carcass& carcass) {
    Measures measures = measuresUpTo_.empty() ? Measures{} : measuresUpTo_.back();
    measures.add(carcass);
    measuresUpTo_.push_back(measures);

    ++figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        ++figures_.carcasses;
    countBars(figures_, carcass, 1);
    carcasses_.push_back(carcass);
}

void DaySummary::pop() {
    const Carcass& carcass = carcasses_.back();
    --figures_.counts[static_cast<std::size_t>(carcass.outcome)];
    if (carcass.outcome != Outcome::NotGraded)
        --figures_.carcasses;
    countBars(figures_, carcass, -1);
    carcasses_.pop_back();
    measuresUpTo_.pop_back();
}

void DaySummary::publishMeasures() {
    const Measures measures = measuresUpTo_.empty() ? Measures{} : measuresUpTo_.back();
    figures_.weight = measures.weight;
    figures_.lean = measures.lean;
    figures_.backfat = measures.backfat;
    figures_.loin = measures.loin;
}

} // namespace summary
