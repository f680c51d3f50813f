/*
 * Reads and writes the ten-character date text. readDateText first reads fixed places (year 0-3,
 * month 5-6, day 8-9, blanks ignored), and only when that fails does it scan numbers between
 * separators. Both routes end in makeDate, which widens years below 100 and rejects dates that do
 * not exist. The bounds, clamping and day steps work on the same chrono dates and treat the null
 * date as absent.
 */
#include "widgets/DateRules.h"

#include "framework/Clock.h"

#include <charconv>
#include <cstdio>

namespace widgets {

using namespace std::chrono;

namespace {

// Digits of a place with its blanks left out; empty when a place holds anything else.
std::optional<std::string> placeDigits(std::string_view text, std::size_t from, std::size_t count) {
    // Blanks inside a place are dropped, so " 5" in the day place reads as 5. A text shorter than
    // the place gives only the digits it has.
    std::string digits;
    for (std::size_t i = from; i < from + count && i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        digits += text[i];
    }
    return digits;
}

int toNumber(const std::string& digits) {
    int value = 0;
    // from_chars leaves value untouched when it cannot parse, so an empty string gives 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<Date> makeDate(int yearNumber, int monthNumber, int dayNumber, int currentYear) {
    // Any year number below 100 is widened, including one typed with leading zeros such as "0024".
    if (yearNumber < 100)
        yearNumber = expandTwoDigitYear(yearNumber, currentYear);
    if (yearNumber < 1 || yearNumber > 9999 || monthNumber < 1 || monthNumber > 12 ||
        dayNumber < 1 || dayNumber > 31)
        return std::nullopt;
    const Date date{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                    day{static_cast<unsigned>(dayNumber)}};
    // ok() rejects days past the month's end, such as February 29 of 2023.
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::optional<Date> readByPosition(std::string_view text, Date today) {
    const auto yearDigits = placeDigits(text, 0, 4);
    const auto monthDigits = placeDigits(text, 5, 2);
    const auto dayDigits = placeDigits(text, 8, 2);
    // The day place must hold a digit. A blank year or month takes today's, so "    .  .05" is the
    // 5th of the current month.
    if (!yearDigits || !monthDigits || !dayDigits || dayDigits->empty())
        return std::nullopt;
    const int currentYear = static_cast<int>(today.year());
    const int yearNumber = yearDigits->empty() ? currentYear : toNumber(*yearDigits);
    const int monthNumber =
        monthDigits->empty() ? static_cast<int>(unsigned{today.month()}) : toNumber(*monthDigits);
    return makeDate(yearNumber, monthNumber, toNumber(*dayDigits), currentYear);
}

class NumberScanner {
public:
    NumberScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // Digits after blanks; on failure the scanner stays where it was.
    std::optional<int> number() {
        const std::size_t before = at_;
        skipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        // Only one to four digits make a number; a longer run, or no digits, restores the
        // position.
        if (at_ == start || at_ - start > 4) {
            at_ = before;
            return std::nullopt;
        }
        return toNumber(std::string{text_.substr(start, at_ - start)});
    }
    bool separator() {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == separator_) {
            ++at_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
};

// Two numbers are the month and day of the current year, and three are year, month and day. "3.15"
// gives March 15, and "24.3.15." gives 2024-03-15 when the current year is 2025. Anything left
// after them fails.
std::optional<Date> readAsNumbers(std::string_view text, char separator, Date today) {
    NumberScanner scanner(text, separator);
    const auto first = scanner.number();
    if (!first || !scanner.separator())
        return std::nullopt;
    const auto second = scanner.number();
    if (!second)
        return std::nullopt;
    std::optional<int> third;
    if (scanner.separator()) {
        third = scanner.number();
        if (third)
            scanner.separator(); // a separator may close the last number
    }
    if (!scanner.atEnd())
        return std::nullopt;
    const int currentYear = static_cast<int>(today.year());
    if (third)
        return makeDate(*first, *second, *third, currentYear);
    return makeDate(currentYear, *first, *second, currentYear);
}

} // namespace

bool isSeparatorIndex(std::size_t index) {
    return index == 4 || index == 7;
}

std::string emptyDateText(char separator) {
    std::string text(kDateTextLength, ' ');
    text[4] = text[7] = separator;
    return text;
}

std::string dateText(Date date, char separator) {
    if (!isUsableDate(date))
        return emptyDateText(separator);
    char buffer[16];
    // isUsableDate limits the year to four digits, so the text is always 10 characters and fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%04d%c%02u%c%02u", static_cast<int>(date.year()),
                  separator, unsigned{date.month()}, separator, unsigned{date.day()});
    return buffer;
}

std::string placeDateText(std::string_view given, char separator) {
    std::string text = emptyDateText(separator);
    // Indexes 4 and 7 always take the separator parameter, whatever the input holds there; places
    // beyond a short input stay blank.
    for (std::size_t i = 0; i < kDateTextLength && i < given.size(); ++i)
        if (!isSeparatorIndex(i))
            text[i] = given[i];
    return text;
}

bool isBlankDateText(std::string_view text, char separator) {
    // An empty text counts as blank.
    return text.find_first_not_of(std::string{' ', separator}) == std::string_view::npos;
}

int expandTwoDigitYear(int yearNumber, int currentYear) {
    // With a current year of 2025 the window starts at 1965. 24 first gives 1924, which is below
    // the start, so it becomes 2024; 70 gives 1970.
    const int windowStart = currentYear - 60;
    int expanded = windowStart / 100 * 100 + yearNumber;
    if (expanded < windowStart)
        expanded += 100;
    return expanded;
}

std::optional<Date> readDateText(std::string_view text, char separator, Date today) {
    if (auto date = readByPosition(text, today))
        return date;
    return readAsNumbers(text, separator, today);
}

bool isUsableDate(Date date) {
    return date.ok() && date != framework::kNullDate && date.year() >= year{1} &&
           date.year() <= year{9999};
}

bool DateBounds::contains(Date date) const {
    return (!isUsableDate(minDate) || date >= minDate) &&
           (!isUsableDate(maxDate) || date <= maxDate);
}

Date DateBounds::clamp(Date date) const {
    if (!isUsableDate(date))
        return framework::kNullDate;
    if (isUsableDate(minDate) && date < minDate)
        return minDate;
    if (isUsableDate(maxDate) && date > maxDate)
        return maxDate;
    return date;
}

Date dateStep(Date date, int days, Date today) {
    const Date from = isUsableDate(date) ? date : today;
    // Day arithmetic on sys_days carries over months and years, so 2024-02-28 plus 2 is
    // 2024-03-01. The result is not checked against any bounds.
    return Date{sys_days{from} + std::chrono::days{days}};
}

} // namespace widgets
