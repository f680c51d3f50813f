/*
 * Tests the calendar's date rules on plain values, with no widget involved. They cover the month
 * grid and its weekend columns, and stepping a selection with clamping to bounds. They also cover
 * whether a month or year button may be used, and where a drop-down of a given size is placed on
 * the work area.
 */
#include "widgets/CalendarRules.h"

#include "framework/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using widgets::CalendarStep;
using widgets::Date;
using widgets::DateBounds;

TEST(CalendarRules, GridStartsOnTheMondayOfTheFirstWeek) {
    const auto may = widgets::monthGrid(year{2024} / May); // the 1st is a Wednesday
    EXPECT_EQ(may.front(), year{2024} / 4 / 29);
    EXPECT_EQ(may[2], year{2024} / 5 / 1);
    // Starting on 29 April, the grid ends on 9 June after 42 cells: 2 days of April, 31 of May and
    // 9 of June.
    EXPECT_EQ(may.back(), year{2024} / 6 / 9);
    const auto april = widgets::monthGrid(year{2024} / April); // the 1st is a Monday
    EXPECT_EQ(april.front(), year{2024} / 4 / 1);
    const auto september = widgets::monthGrid(year{2024} / September); // the 1st is a Sunday
    EXPECT_EQ(september[6], year{2024} / 9 / 1);
    // Columns run Monday to Sunday, so only columns 5 and 6 hold weekend days.
    for (std::size_t column = 0; column < 7; ++column)
        EXPECT_EQ(widgets::isWeekend(may[column]), column >= 5) << column;
}

TEST(CalendarRules, StepsStopAtTheBounds) {
    // Null dates at both ends leave the selection unbounded.
    const DateBounds none{framework::kNullDate, framework::kNullDate};
    const DateBounds window{year{2024} / 2 / 29, year{2024} / 3 / 1};
    struct Case {
        DateBounds bounds;
        Date from;
        CalendarStep step;
        Date expected;
    };
    // Month and year steps keep the day but cut it to the target month's length: 31 January plus a
    // month gives 29 February, and 29 February plus a year gives 28 February 2025. With bounds,
    // the result is clamped: a week back from 1 March lands on 23 February and is raised to 29
    // February.
    const Case cases[] = {
        {none, year{2024} / 3 / 1, CalendarStep::DayBack, year{2024} / 2 / 29},
        {none, year{2024} / 2 / 28, CalendarStep::WeekOn, year{2024} / 3 / 6},
        {none, year{2024} / 1 / 31, CalendarStep::MonthOn, year{2024} / 2 / 29},
        {none, year{2024} / 3 / 31, CalendarStep::MonthBack, year{2024} / 2 / 29},
        {none, year{2024} / 2 / 29, CalendarStep::YearOn, year{2025} / 2 / 28},
        {none, year{2024} / 12 / 15, CalendarStep::MonthOn, year{2025} / 1 / 15},
        {window, year{2024} / 3 / 1, CalendarStep::DayOn, year{2024} / 3 / 1},
        {window, year{2024} / 3 / 1, CalendarStep::WeekBack, year{2024} / 2 / 29},
        {window, year{2024} / 2 / 29, CalendarStep::YearOn, year{2024} / 3 / 1},
        {window, year{2024} / 2 / 29, CalendarStep::MonthBack, year{2024} / 2 / 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgets::stepSelection(c.from, c.step, c.bounds), c.expected)
            << static_cast<int>(c.step);
}

TEST(CalendarRules, MonthButtonsThatWouldLeaveTheBoundsAreUnusable) {
    const DateBounds acrossMonths{year{2024} / 2 / 29, year{2024} / 3 / 1};
    const DateBounds none{framework::kNullDate, framework::kNullDate};
    struct Case {
        DateBounds bounds;
        year_month shown;
        CalendarStep step;
        bool usable;
    };
    // A button is usable when the month it would show still touches the bounds. Without bounds,
    // December 9999 cannot step on and January of year 1 cannot step back.
    const Case cases[] = {
        {acrossMonths, year{2024} / March, CalendarStep::MonthBack, true},
        {acrossMonths, year{2024} / March, CalendarStep::MonthOn, false},
        {acrossMonths, year{2024} / March, CalendarStep::YearBack, false},
        {acrossMonths, year{2024} / February, CalendarStep::MonthOn, true},
        {acrossMonths, year{2024} / February, CalendarStep::MonthBack, false},
        {acrossMonths, year{2024} / February, CalendarStep::YearOn, false},
        {none, year{2024} / March, CalendarStep::YearBack, true},
        {none, year{9999} / December, CalendarStep::MonthOn, false},
        {none, year{1} / January, CalendarStep::YearBack, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgets::canStepMonth(c.shown, c.step, c.bounds), c.usable)
            << static_cast<int>(c.step) << " from " << unsigned{c.shown.month()};
}

TEST(CalendarRules, DropDownGoesUnderTheFieldOrAboveIt) {
    const widgets::ScreenRect work{0, 0, 1024, 768};
    struct Case {
        const char* what;
        widgets::ScreenRect field;
        int x;
        int y;
    };
    // The drop-down is right-aligned with the field and placed below it: x = 500 + 146 - 200 =
    // 446, y = 100 + 24 = 124. For a field at 700 the bottom would reach 924, past 768, so it
    // opens above at 700 - 200 = 500. A field at 544 fits below exactly, since 568 + 200 = 768.
    // Sideways it is kept inside the work area, at 0 on the left and 1024 - 200 = 824 on the
    // right.
    const Case cases[] = {
        {"room below", {500, 100, 146, 24}, 446, 124},
        {"no room below", {500, 700, 146, 24}, 446, 500},
        {"at the left edge", {10, 100, 146, 24}, 0, 124},
        {"off the right edge", {1000, 100, 146, 24}, 824, 124},
        {"just room below", {500, 544, 146, 24}, 446, 568},
    };
    for (const auto& c : cases) {
        const auto placed = widgets::placeDropDown(c.field, 200, 200, work);
        EXPECT_EQ(placed.x, c.x) << c.what;
        EXPECT_EQ(placed.y, c.y) << c.what;
    }
    // 600 high fits neither below (324 + 600 > 768) nor above (300 - 600 < 0), so it is moved up
    // to end at the work area's bottom: 768 - 600 = 168.
    const auto tall = widgets::placeDropDown({500, 300, 146, 24}, 200, 600, work);
    EXPECT_EQ(tall.y, 168) << "kept on the work area";
}

} // namespace
