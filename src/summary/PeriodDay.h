#pragma once

#include "summary/DayFileRow.h"
#include "summary/FigureRules.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace summary {

using Date = std::chrono::year_month_day;

// The dates from one day to another, both included.
struct DateRange {
    Date from;
    Date to;

    bool contains(Date date) const {
        const std::chrono::sys_days day{date};
        return day >= std::chrono::sys_days{from} && day <= std::chrono::sys_days{to};
    }
    bool operator==(const DateRange&) const = default;
};

// Every date of the ranges once, in calendar order.
std::vector<Date> datesOf(const std::vector<DateRange>& ranges);

// One slaughter day of a day file (or of several stations' day files) in figures.
struct PeriodDay {
    Date date;
    // Every row of the day file is a graded carcass.
    int carcasses = 0;
    // Rows by their class or category as the day file holds it (Windows-1250 bytes; the empty
    // text for rows without either).
    std::map<std::string, int> categories;
    Measures measures;
    // Why the day's file could not be read (UTF-8), empty when it was; such a day has no
    // figures.
    std::string failure;

    void add(const DayFileRow& row);
    // Another station's figures of the same day.
    void merge(const PeriodDay& other);
    int count(std::string_view category) const;

    bool operator==(const PeriodDay&) const = default;
};

// The figures of the rows of one day.
PeriodDay periodDayOf(Date date, const std::vector<DayFileRow>& rows);

// The days of one date taken together (stations of a plant), in date order; failures are kept
// one per line.
std::vector<PeriodDay> mergeByDate(const std::vector<PeriodDay>& days);

// The whole period's figures: the carcasses, categories and measures of every day together.
PeriodDay periodTotal(const std::vector<PeriodDay>& days);

} // namespace summary
