/*
 * Builds a control chart of daily lean or backfat means and puts it into sentences. controlChartOf
 * first gathers the means of the reference range's days and hands them to controlLimitsOf. It then
 * checks each shown day against those limits. chartedMean decides, for both passes, which days
 * have a mean. The words functions read only the finished model: limitsInWords gives the first
 * sentence, then outsideDaysInWords gives one per day outside the limits.
 */
#include "summary/ControlChart.h"

#include "summary/FigureText.h"

#include <cmath>

namespace summary {

namespace {

// The decimals of every value in the sentences, limits included.
constexpr int kDecimals = 2;

std::string valueText(const ControlChartModel& chart, double value) {
    return decimalText(value, kDecimals) + " " + chart.unit;
}

std::string measureName(ChartedMeasure measure) {
    return measure == ChartedMeasure::Lean ? "színhús" : "szalonnavastagság";
}

} // namespace

std::optional<double> chartedMean(const PeriodDay& day, ChartedMeasure measure) {
    const Measure& values =
        measure == ChartedMeasure::Lean ? day.measures.lean : day.measures.backfat;
    // A day whose file failed, or with no values for the measure, has no mean; it drops out of
    // both the limits and the points.
    if (!day.failure.empty() || values.count == 0)
        return std::nullopt;
    return values.mean();
}

std::optional<ControlLimits> controlLimitsOf(const std::vector<double>& dailyMeans) {
    const auto days = static_cast<int>(dailyMeans.size());
    // The spread divides by days - 1, which is zero for a single day, so fewer than two means give
    // no limits.
    if (days < 2)
        return std::nullopt;
    double sum = 0;
    for (double mean : dailyMeans)
        sum += mean;
    const double centre = sum / days;
    double squares = 0;
    for (double mean : dailyMeans)
        squares += (mean - centre) * (mean - centre);
    // For example, means 50, 52 and 54 give centre 52, squares 4 + 0 + 4 = 8, and spread sqrt(8 /
    // 2) = 2. The limits are then 46 and 58.
    const double spread = std::sqrt(squares / (days - 1));
    return ControlLimits{centre, spread, centre - 3 * spread, centre + 3 * spread, days};
}

ControlChartModel controlChartOf(const std::vector<PeriodDay>& days, ChartedMeasure measure,
                                 DateRange shown, DateRange reference) {
    ControlChartModel chart;
    chart.measure = measure;
    if (measure == ChartedMeasure::Lean) {
        chart.title = "Napi átlagos színhús %";
        chart.valueAxis = "Színhús (%)";
        chart.unit = "%";
    } else {
        chart.title = "Napi átlagos szalonnavastagság";
        chart.valueAxis = "Szalonna (mm)";
        chart.unit = "mm";
    }
    chart.shown = shown;
    chart.reference = reference;
    std::vector<double> referenceMeans;
    for (const PeriodDay& day : days) {
        // The reference range and the shown range are independent; a day inside both counts in the
        // limits and is also plotted.
        if (const auto mean = chartedMean(day, measure); mean && reference.contains(day.date))
            referenceMeans.push_back(*mean);
    }
    chart.limits = controlLimitsOf(referenceMeans);
    for (const PeriodDay& day : days) {
        const auto mean = chartedMean(day, measure);
        // Points follow the order of the days vector, keeping only days that have a mean and lie
        // in the shown range.
        if (!mean || !shown.contains(day.date))
            continue;
        LimitSide side = LimitSide::Within;
        // Without limits every point stays Within. The comparisons are strict, so a mean exactly
        // on a limit is Within.
        if (chart.limits && *mean > chart.limits->upper)
            side = LimitSide::Above;
        else if (chart.limits && *mean < chart.limits->lower)
            side = LimitSide::Below;
        chart.points.push_back({day.date, *mean, side});
    }
    return chart;
}

std::vector<std::string> outsideDaysInWords(const ControlChartModel& chart) {
    std::vector<std::string> words;
    // Without limits no day is called outside.
    if (!chart.limits)
        return words;
    for (const ControlPoint& point : chart.points) {
        if (point.side == LimitSide::Within)
            continue;
        const bool above = point.side == LimitSide::Above;
        const std::string limit =
            valueText(chart, above ? chart.limits->upper : chart.limits->lower);
        words.push_back(dateText(point.date) + ": a napi átlagos " + measureName(chart.measure) +
                        " " + valueText(chart, point.value) +
                        (above ? ", a felső határ (" + limit + ") felett."
                               : ", az alsó határ (" + limit + ") alatt."));
    }
    return words;
}

std::string limitsInWords(const ControlChartModel& chart) {
    // The opening parenthesis with the reference dates is closed by whichever sentence follows.
    const std::string from =
        " (" + dateText(chart.reference.from) + "–" + dateText(chart.reference.to);
    if (!chart.limits)
        return "Nincs határ: a viszonyítási időszakban" + from +
               ") kevesebb mint két napon volt osztályba sorolt vágás.";
    const ControlLimits& limits = *chart.limits;
    return "Középvonal " + valueText(chart, limits.centre) + ", alsó határ " +
           valueText(chart, limits.lower) + ", felső határ " + valueText(chart, limits.upper) +
           from + ", " + std::to_string(limits.days) + " nap alapján).";
}

std::vector<std::string> chartInWords(const ControlChartModel& chart) {
    std::vector<std::string> words{limitsInWords(chart)};
    const std::vector<std::string> outside = outsideDaysInWords(chart);
    // The all-within sentence appears only when limits exist; without them the reason for having
    // none stands alone.
    if (chart.limits && outside.empty())
        words.push_back("Minden nap a határokon belül van.");
    words.insert(words.end(), outside.begin(), outside.end());
    return words;
}

} // namespace summary
