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
    std::string scope; // which carcasses the figures cover
    std::string count;
    std::string mean;
    std::string min;
    std::string max;
};

// S, E, U, R, O, P, then the other outcomes of the weight bands, the unreadable pairs, and the
// total of the carcasses.
std::vector<OutcomeRow> outcomeRows(const DayFigures& figures);
// Weight (every carcass with a weight), lean %, backfat and loin (the classed carcasses of the
// 50-120 kg band); a measure without any value shows dashes.
std::vector<MeasureRow> measureRows(const DayFigures& figures);
// The measures as the window and the report lay them out: before each group of measures, a
// line naming the carcasses it covers and how many (only the caption set), then its measures.
struct MeasureLine {
    bool coverage = false;
    std::string caption;
    std::string mean;
    std::string min;
    std::string max;
};
std::vector<MeasureLine> measureLines(const DayFigures& figures);
// What the operator should know beside the figures: journal lines without a sequence number,
// graded carcasses dropped for want of a weight, and journals of different lengths.
std::vector<std::string> figureNotes(const DayFigures& figures);

// Where the numbers and the manual categories come from: the instrument before a processing
// run, the day file after it (or why the day file cannot say). Empty for a day without any.
std::string dayFileNote(const DayFigures& figures);

// A carcass's class as the report lists it: what its day-file row holds once it has one (the
// operator's category for a heavy carcass); before, the letter, "SA", or what stands in its
// place.
std::string classCaption(const Carcass& carcass);

} // namespace summary
