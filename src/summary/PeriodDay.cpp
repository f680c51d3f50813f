/*
 * Turns day-file rows into per-day figures and combines days by date or over a whole period. Each
 * row counts as one carcass, is filed under its category text and adds its measures through
 * carcassOf; merging sums those same parts.
 */
#include "summary/PeriodDay.h"

#include <algorithm>

namespace summary {

// Both ends are included. A range whose from lies after its to adds nothing, and overlaps are
// dropped by the sort and unique: ranges 1–3 and 2–4 give 1, 2, 3, 4.
std::vector<Date> datesOf(const std::vector<DateRange>& ranges) {
    std::vector<std::chrono::sys_days> days;
    for (const DateRange& range : ranges) {
        for (std::chrono::sys_days day{range.from}; day <= std::chrono::sys_days{range.to};
             day += std::chrono::days{1})
            days.push_back(day);
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return {days.begin(), days.end()};
}

void PeriodDay::add(const DayFileRow& row) {
    ++carcasses;
    // The category is the key as read, so rows without one count under the empty text.
    ++categories[row.category];
    measures.add(carcassOf(row));
}

void PeriodDay::merge(const PeriodDay& other) {
    carcasses += other.carcasses;
    for (const auto& [category, count] : other.categories)
        categories[category] += count;
    measures.merge(other.measures);
    // Failures are joined one per line.
    if (!other.failure.empty())
        failure += (failure.empty() ? "" : "\n") + other.failure;
}

int PeriodDay::count(std::string_view category) const {
    // find does not insert, so an unknown category reads as 0 and the map stays unchanged.
    const auto found = categories.find(std::string(category));
    return found == categories.end() ? 0 : found->second;
}

PeriodDay periodDayOf(Date date, const std::vector<DayFileRow>& rows) {
    PeriodDay day;
    day.date = date;
    for (const DayFileRow& row : rows)
        day.add(row);
    return day;
}

std::vector<PeriodDay> mergeByDate(const std::vector<PeriodDay>& days) {
    std::map<std::chrono::sys_days, PeriodDay> byDate;
    for (const PeriodDay& day : days) {
        // The first day of a date is copied in and later ones merge into it; the map keeps dates
        // in order.
        const auto [entry, made] = byDate.try_emplace(std::chrono::sys_days{day.date}, day);
        if (!made)
            entry->second.merge(day);
    }
    std::vector<PeriodDay> merged;
    for (auto& [date, day] : byDate)
        merged.push_back(std::move(day));
    return merged;
}

// Only carcasses, categories and measures are summed; the total's date and failure stay at their
// defaults.
PeriodDay periodTotal(const std::vector<PeriodDay>& days) {
    PeriodDay total;
    for (const PeriodDay& day : days) {
        total.carcasses += day.carcasses;
        for (const auto& [category, count] : day.categories)
            total.categories[category] += count;
        total.measures.merge(day.measures);
    }
    return total;
}

} // namespace summary
