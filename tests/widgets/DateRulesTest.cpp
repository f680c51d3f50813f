/*
 * Checks the date rules used by the date field without any widget. They read the masked text into
 * a date against a given today, expand two-digit years, write dates into the mask, clamp to bounds
 * and step by a day. Functions that need today take it as an argument, so the tests pin it through
 * the fake clock.
 */
#include "widgets/DateRules.h"

#include "TestLoop.h"
#include "framework/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using widgets::Date;

// "Today" is pinned by the fake clock: 2024-03-15.
const Date kToday = testing_support::FakeClock{}.today();

// Prints an absent result as "not a date" so the expectations read as plain strings. The month and
// day are widened to unsigned for the format.
std::string show(const std::optional<Date>& date) {
    if (!date)
        return "not a date";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d-%02u-%02u", static_cast<int>(date->year()),
                  unsigned{date->month()}, unsigned{date->day()});
    return buffer;
}

TEST(DateFieldRules, TodayIsPinned) {
    ASSERT_EQ(kToday, year{2024} / 3 / 15);
}

// The text is first read by mask position, where a blank year or month takes today's and a blank
// day gives no date. Text that fails that is read as two or three numbers split at the separator,
// two numbers meaning month and day of this year. "12  .05.  " has a blank day by position, so it
// is read as 12 and 05 and gives December 5. An impossible calendar date, or a stray letter, gives
// no date.
TEST(DateFieldRules, ReadsTheTextByPositionThenAsNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024.05.17", "2024-05-17"},
        {"    .05.17", "2024-05-17"}, // blank year: this year
        {"2024.  .17", "2024-03-17"}, // blank month: this month
        {"2024.05.  ", "not a date"}, // blank day: no day
        {"2024.5 .17", "2024-05-17"},
        {"2024.05.1 ", "2024-05-01"},
        {"2024.02.29", "2024-02-29"},
        {"2024.02.30", "not a date"},
        {"2023.02.29", "not a date"},
        {"2024.13.01", "not a date"},
        {"2024.00.10", "not a date"},
        {"2024.04.31", "not a date"},
        {"0001.01.01", "2001-01-01"}, // a year below 100 is a two-digit year
        {"9999.12.31", "9999-12-31"},
        {"    .  .  ", "not a date"},
        {"20x4.05.17", "not a date"},
        {"12  .05.  ", "2024-12-05"}, // two numbers: month and day of this year
        {"5.17", "2024-05-17"},
        {"5.17.", "2024-05-17"},
        {"5 . 17 .  ", "2024-05-17"},
        {"24.5.17", "2024-05-17"},
        {"24.5.17.", "2024-05-17"},
        {"5.17.x", "not a date"},
        {"1.2.3.4", "not a date"},
        {"12.05.12345", "not a date"},
        {"5", "not a date"},
        {"", "not a date"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(show(widgets::readDateText(text, '.', kToday)), expected) << '"' << text << '"';
}

// Expands into a hundred-year window starting sixty years before the current year. In 2024 the
// window is 1964 to 2063, so 64 gives 1964 and 63 gives 2063. In 2061 it is 2001 to 2100, so 0
// gives 2100.
TEST(DateFieldRules, TwoDigitYearsFallInTheHundredYearsFromSixtyYearsBack) {
    struct Case {
        int year;
        int currentYear;
        int expanded;
    };
    const Case cases[] = {{64, 2024, 1964}, {99, 2024, 1999}, {0, 2024, 2000},
                          {63, 2024, 2063}, {24, 2024, 2024}, {1, 2061, 2001},
                          {0, 2061, 2100},  {40, 2000, 1940}, {39, 2000, 2039}};
    for (const auto& c : cases)
        EXPECT_EQ(widgets::expandTwoDigitYear(c.year, c.currentYear), c.expanded)
            << c.year << " in " << c.currentYear;
    // A year whose first two places are blank reads as a two-digit year and goes through the same
    // window.
    EXPECT_EQ(show(widgets::readDateText("  64.01.02", '.', kToday)), "1964-01-02");
    EXPECT_EQ(show(widgets::readDateText("  63.01.02", '.', kToday)), "2063-01-02");
}

// A date is written as four year digits with leading zeros, then two month and two day digits; a
// null or impossible date gives the blank mask. placeDateText puts characters by position into the
// ten places and sets the separator at places 4 and 7. It pads with blanks and drops anything past
// ten.
TEST(DateFieldRules, WritesTenCharactersWithBlanksAndSeparators) {
    EXPECT_EQ(widgets::emptyDateText('.'), "    .  .  ");
    EXPECT_EQ(widgets::dateText(year{2024} / 5 / 7, '.'), "2024.05.07");
    EXPECT_EQ(widgets::dateText(year{812} / 1 / 2, '-'), "0812-01-02");
    EXPECT_EQ(widgets::dateText(framework::kNullDate, '.'), "    .  .  ");
    EXPECT_EQ(widgets::dateText(year{2024} / 2 / 30, '.'), "    .  .  ");
    EXPECT_EQ(widgets::placeDateText("2024.05.17", '.'), "2024.05.17");
    EXPECT_EQ(widgets::placeDateText("2024", '.'), "2024.  .  ");
    EXPECT_EQ(widgets::placeDateText("", '.'), "    .  .  ");
    EXPECT_EQ(widgets::placeDateText("2024/05/17 and more", '.'), "2024.05.17");
    EXPECT_TRUE(widgets::isBlankDateText("    .  .  ", '.'));
    EXPECT_FALSE(widgets::isBlankDateText("    .  .1 ", '.'));
}

// A date before the lower bound moves up to it, and one after the upper bound moves down to it. A
// null bound leaves that side open. Null, impossible and year-zero dates clamp to the null date
// rather than to a bound.
TEST(DateFieldRules, BoundsMoveDatesToTheNearestBound) {
    const Date yesterday = year{2024} / 3 / 14;
    const widgets::DateBounds none{framework::kNullDate, framework::kNullDate};
    const widgets::DateBounds window{yesterday, kToday};
    const widgets::DateBounds onlyMin{yesterday, framework::kNullDate};
    struct Case {
        widgets::DateBounds bounds;
        Date date;
        Date expected;
    };
    const Case cases[] = {
        {none, year{1990} / 1 / 1, year{1990} / 1 / 1},
        {window, year{2024} / 3 / 7, yesterday},
        {window, year{2024} / 3 / 16, kToday},
        {window, kToday, kToday},
        {window, framework::kNullDate, framework::kNullDate},
        {window, year{2024} / 2 / 30, framework::kNullDate},
        {window, year{0} / 1 / 1, framework::kNullDate},
        {onlyMin, year{2030} / 1 / 1, year{2030} / 1 / 1},
        {onlyMin, year{2000} / 1 / 1, yesterday},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bounds.clamp(c.date), c.expected) << show(c.date);
    EXPECT_TRUE(window.contains(yesterday));
    EXPECT_FALSE(window.contains(year{2024} / 3 / 16));
}

// A step from a null date starts from today, giving the day after or before. Steps cross month and
// year ends by the calendar, so March 1, 2024 minus one day is February 29.
TEST(DateFieldRules, DateStepsStartFromTodayWhenThereIsNoDate) {
    EXPECT_EQ(widgets::dateStep(framework::kNullDate, 1, kToday), year{2024} / 3 / 16);
    EXPECT_EQ(widgets::dateStep(framework::kNullDate, -1, kToday), year{2024} / 3 / 14);
    EXPECT_EQ(widgets::dateStep(year{2024} / 3 / 1, -1, kToday), year{2024} / 2 / 29);
    EXPECT_EQ(widgets::dateStep(year{2024} / 12 / 31, 1, kToday), year{2025} / 1 / 1);
}

} // namespace
