#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace widgets {

using Date = std::chrono::year_month_day;

// The date field's text: ten characters "yyyy.mm.dd" with the date separator at indexes 4 and 7
// and a blank in every digit place that holds no digit.
inline constexpr std::size_t kDateTextLength = 10;
bool isSeparatorIndex(std::size_t index);

std::string emptyDateText(char separator);
// The null date (or an invalid one) gives the empty text.
std::string dateText(Date date, char separator);
// The given characters go into the places in order; the separators stay whatever is given there.
std::string placeDateText(std::string_view given, char separator);
// True when the text holds nothing but blanks and separators.
bool isBlankDateText(std::string_view text, char separator);

// A year below 100 lands in the hundred years that begin 60 years before the current year.
int expandTwoDigitYear(int year, int currentYear);

// The text read as a date: first by position, then as numbers between separators. Empty when
// it is not a date. Blank year or month places stand for today's year or month.
std::optional<Date> readDateText(std::string_view text, char separator, Date today);

// A real date of the years 1 to 9999 that is not the null date.
bool isUsableDate(Date date);

// Bounds of the field; the null date means no bound.
struct DateBounds {
    Date minDate;
    Date maxDate;

    bool contains(Date date) const;
    // Moves a date outside the bounds to the nearest one; an unusable date becomes the null date.
    Date clamp(Date date) const;
};

// The date a number of days away from the field's date, or from today when there is none.
Date dateStep(Date date, int days, Date today);

} // namespace widgets
