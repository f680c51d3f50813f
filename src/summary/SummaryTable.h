#pragma once

#include "summary/DaySummary.h"

#include <string>
#include <vector>

namespace summary {

// The summary's two tables and its notes as texts, the same in the window and the report.

struct OutcomeRow {
    std::string caption;
    std::string count;
    std::string share;
};

struct MeasureRow {
    std::string caption;
    std::string mean;
    std::string min;
    std::string max;
};

// S, E, U, R, O, P, then the other outcomes of the weight bands, the unreadable pairs, and the
// total of the carcasses.
std::vector<OutcomeRow> outcomeRows(const DayFigures& figures);
// Weight, lean %, backfat and loin; a measure without any value shows dashes.
std::vector<MeasureRow> measureRows(const DayFigures& figures);
// What the operator should know beside the figures: journal lines without a sequence number,
// graded carcasses dropped for want of a weight, and journals of different lengths.
std::vector<std::string> figureNotes(const DayFigures& figures);

// A carcass's class as the report lists it: the letter, "SA", or what stands in its place.
std::string classCaption(Outcome outcome);

} // namespace summary
