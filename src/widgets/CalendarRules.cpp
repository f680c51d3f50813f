/*
 * Calendar arithmetic on std::chrono dates for a drop-down picker: the 42-day grid for a month,
 * weekends, moving the selection by a step within bounds, whether a month or year button leads
 * anywhere, and where the drop-down goes on screen.
 */
#include "widgets/CalendarRules.h"

#include <algorithm>

namespace widgets {

using namespace std::chrono;

namespace {

Date addMonths(Date date, int count) {
    const year_month target = year_month{date.year(), date.month()} + months{count};
    // The day is cut to the target month's last day, so 2024-01-31 plus one month gives
    // 2024-02-29.
    const day lastDay = year_month_day_last{target.year(), month_day_last{target.month()}}.day();
    return Date{target.year(), target.month(), std::min(date.day(), lastDay)};
}

// Day and week steps give 0 here, and month and year steps give 0 in daysOf, so stepSelection
// takes the months path exactly when this is nonzero.
int monthsOf(CalendarStep step) {
    switch (step) {
    case CalendarStep::MonthBack:
        return -1;
    case CalendarStep::MonthOn:
        return 1;
    case CalendarStep::YearBack:
        return -12;
    case CalendarStep::YearOn:
        return 12;
    default:
        return 0;
    }
}

int daysOf(CalendarStep step) {
    switch (step) {
    case CalendarStep::DayBack:
        return -1;
    case CalendarStep::DayOn:
        return 1;
    case CalendarStep::WeekBack:
        return -7;
    case CalendarStep::WeekOn:
        return 7;
    default:
        return 0;
    }
}

} // namespace

MonthGrid monthGrid(year_month month) {
    const sys_days first{month / 1};
    const weekday firstWeekday{first};
    // Weekday subtraction wraps within the week. A month starting on Sunday gives Sunday - Monday
    // = 6 days, so the grid begins on the Monday before; a Monday start gives 0.
    const sys_days start = first - (firstWeekday - Monday);
    MonthGrid grid;
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = Date{start + days{static_cast<int>(i)}};
    return grid;
}

bool isWeekend(Date date) {
    const weekday dayOfWeek{sys_days{date}};
    return dayOfWeek == Saturday || dayOfWeek == Sunday;
}

Date stepSelection(Date selected, CalendarStep step, const DateBounds& bounds) {
    const Date moved = monthsOf(step) != 0 ? addMonths(selected, monthsOf(step))
                                           : Date{sys_days{selected} + days{daysOf(step)}};
    return bounds.clamp(moved);
}

bool canStepMonth(year_month shown, CalendarStep step, const DateBounds& bounds) {
    const year_month target = shown + months{monthsOf(step)};
    if (!target.ok() || target.year() < year{1} || target.year() > year{9999})
        return false;
    const Date first = target / 1;
    const Date last = year_month_day_last{target.year(), month_day_last{target.month()}};
    // The month overlaps the bounds when its last day is not before the minimum and its first day
    // is not after the maximum. An unusable bound counts as open.
    return (!isUsableDate(bounds.minDate) || last >= bounds.minDate) &&
           (!isUsableDate(bounds.maxDate) || first <= bounds.maxDate);
}

ScreenRect placeDropDown(const ScreenRect& field, int width, int height,
                         const ScreenRect& workArea) {
    // With the right edges aligned, a field at x 100 and width 120 with a 200-wide drop-down gives
    // x 20.
    ScreenRect placed{field.x + field.width - width, field.y + field.height, width, height};
    const int workBottom = workArea.y + workArea.height;
    if (placed.y + height > workBottom && field.y - height >= workArea.y)
        placed.y = field.y - height;
    // The max keeps the clamp's upper end at or above its lower end when the drop-down is larger
    // than the work area; it then starts at the area's left or top edge.
    placed.x =
        std::clamp(placed.x, workArea.x, std::max(workArea.x, workArea.x + workArea.width - width));
    placed.y = std::clamp(placed.y, workArea.y, std::max(workArea.y, workBottom - height));
    return placed;
}

} // namespace widgets
