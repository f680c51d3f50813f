#pragma once

#include "summary/PeriodDay.h"

#include <optional>
#include <string>
#include <vector>

namespace summary {

// The daily means a control chart follows: they walk away from their usual level when the
// grading instrument's probe drifts.
enum class ChartedMeasure { Lean, Backfat };

// Centre line and limits of a control chart over a set of daily means.
struct ControlLimits {
    double centre = 0; // the mean of the daily means
    double spread = 0; // their standard deviation (n - 1): the standard error of one daily mean
    double lower = 0;  // centre - 3 spread
    double upper = 0;  // centre + 3 spread
    int days = 0;

    bool operator==(const ControlLimits&) const = default;
};

// None for fewer than two days: one day says nothing about the spread.
std::optional<ControlLimits> controlLimitsOf(const std::vector<double>& dailyMeans);

enum class LimitSide { Within, Above, Below };

struct ControlPoint {
    Date date;
    double value;
    LimitSide side;

    bool operator==(const ControlPoint&) const = default;
};

// What a control chart shows, the same on screen and on paper.
struct ControlChartModel {
    ChartedMeasure measure = ChartedMeasure::Lean;
    std::string title;     // UTF-8
    std::string valueAxis; // UTF-8
    std::string unit;      // after a value: "%", "mm"
    DateRange shown;
    DateRange reference;
    // The days of the shown range that have the measure, in date order.
    std::vector<ControlPoint> points;
    // From the days of the reference range that have the measure.
    std::optional<ControlLimits> limits;
};

// The chart of the measure's daily means over the shown range, its limits from the reference
// range (the shown range itself, unless the user picks another). Days without a classed
// carcass, and days whose file could not be read, have no mean and are left out of both.
ControlChartModel controlChartOf(const std::vector<PeriodDay>& days, ChartedMeasure measure,
                                 DateRange shown, DateRange reference);

// The days outside the limits, one sentence each, in date order.
std::vector<std::string> outsideDaysInWords(const ControlChartModel& chart);
// The centre line and limits with the days they come from, or why there are none.
std::string limitsInWords(const ControlChartModel& chart);

// All the chart says in words: its limits, then each day outside them, or that none is.
std::vector<std::string> chartInWords(const ControlChartModel& chart);

// The daily mean the chart follows, when the day has one.
std::optional<double> chartedMean(const PeriodDay& day, ChartedMeasure measure);

} // namespace summary
