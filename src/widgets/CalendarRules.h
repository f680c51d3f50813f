#pragma once

#include "widgets/DateRules.h"

#include <array>

namespace widgets {

// Six rows of seven days, Monday first; the first row holds the first day of the month.
using MonthGrid = std::array<Date, 42>;
MonthGrid monthGrid(std::chrono::year_month month);

bool isWeekend(Date date);

enum class CalendarStep { DayBack, DayOn, WeekBack, WeekOn, MonthBack, MonthOn, YearBack, YearOn };

// The day a step leads to: months and years keep the day where the month has it, else take
// the month's last day; a step that would leave the bounds stops at the nearest bound.
Date stepSelection(Date selected, CalendarStep step, const DateBounds& bounds);

// A month or year button is usable when the month it leads to has a day inside the bounds.
bool canStepMonth(std::chrono::year_month shown, CalendarStep step, const DateBounds& bounds);

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the drop-down goes: under the field with the right edges aligned, above the field when
// there is no room below, and always kept inside the work area.
ScreenRect placeDropDown(const ScreenRect& field, int width, int height,
                         const ScreenRect& workArea);

} // namespace widgets
