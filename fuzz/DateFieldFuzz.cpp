// The date field without its window: reading any text as a date, the mask under any keys, and
// the calendar's steps from any day within any bounds.

#include "FuzzCheck.h"
#include "framework/Clock.h"
#include "widgets/CalendarRules.h"
#include "widgets/DateMask.h"
#include "widgets/DateRules.h"

#include <fuzzer/FuzzedDataProvider.h>

using fuzzing::require;
using namespace std::chrono;
using widgets::Date;

namespace {

// Day numbers of the years 1 to 9999, and a little beyond to reach the edges.
Date someDate(FuzzedDataProvider& in) {
    return framework::dateFromDayNumber(in.ConsumeIntegralInRange(-694000, 2959000));
}

// Reads up to 24 bytes as a date. Anything read must be a real day, and a usable date must read
// back as itself from its own text.
void checkReading(FuzzedDataProvider& in, char separator, Date today) {
    const std::string text = in.ConsumeRandomLengthString(24);
    const auto date = widgets::readDateText(text, separator, today);
    if (!date)
        return;
    require(date->ok(), "a text read as a day that does not exist");
    if (widgets::isUsableDate(*date))
        require(widgets::readDateText(widgets::dateText(*date, separator), separator, today) ==
                    date,
                "a date's own text reads as another date");
}

// The field must keep its fixed length, with the caret and the selection's end inside it (the
// caret may stand just after the last character). Separator positions must hold the separator;
// every other position holds a space or a digit.
bool wellFormed(const widgets::MaskEdit& edit, char separator) {
    if (edit.text.size() != widgets::kDateTextLength || edit.caret > edit.text.size() ||
        edit.selectionStart + edit.selectionLength > edit.text.size())
        return false;
    for (std::size_t i = 0; i < edit.text.size(); ++i) {
        const char c = edit.text[i];
        if (widgets::isSeparatorIndex(i) ? c != separator : c != ' ' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

// Starts from an empty mask or a real date's text, then applies up to 64 actions while input
// remains. The field's shape is checked after every action.
void checkMask(FuzzedDataProvider& in, char separator) {
    widgets::MaskEdit edit;
    edit.text = in.ConsumeBool() ? widgets::emptyDateText(separator)
                                 : widgets::dateText(someDate(in), separator);
    for (int keys = 0; keys < 64 && in.remaining_bytes() > 0; ++keys) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const widgets::MaskEdit before = edit;
            // A refused key must leave text, caret and selection untouched. Accepted keys are only
            // checked for shape.
            if (!widgets::typeIntoDate(edit, in.ConsumeIntegral<char>(), separator))
                require(edit.text == before.text && edit.caret == before.caret &&
                            edit.selectionStart == before.selectionStart &&
                            edit.selectionLength == before.selectionLength,
                        "a refused key changed the field");
            break;
        }
        case 1:
            widgets::backspaceInDate(edit);
            break;
        case 2:
            widgets::deleteInDate(edit);
            break;
        default:
            // The selection always ends at the caret; for example, caret 5 and start 2 give a
            // selection of length 3.
            edit.caret = in.ConsumeIntegralInRange<std::size_t>(0, widgets::kDateTextLength);
            edit.selectionStart = in.ConsumeIntegralInRange<std::size_t>(0, edit.caret);
            edit.selectionLength = edit.caret - edit.selectionStart;
            break;
        }
        require(wellFormed(edit, separator), "the mask lost its shape: '" + edit.text + "'");
    }
}

void checkCalendar(FuzzedDataProvider& in) {
    const Date selected = someDate(in);
    widgets::DateBounds bounds{framework::kNullDate, framework::kNullDate};
    if (in.ConsumeBool())
        bounds.minDate = someDate(in);
    if (in.ConsumeBool())
        bounds.maxDate = someDate(in);
    // Bounds contradict each other only when both are usable and min is after max; containment is
    // not demanded then.
    const bool boundsMeet = !widgets::isUsableDate(bounds.minDate) ||
                            !widgets::isUsableDate(bounds.maxDate) ||
                            bounds.minDate <= bounds.maxDate;
    // Any of the step values 0 to 7.
    const auto step = static_cast<widgets::CalendarStep>(in.ConsumeIntegralInRange(0, 7));

    const Date stepped = widgets::stepSelection(selected, step, bounds);
    require(stepped.ok(), "a calendar step led to a day that does not exist");
    if (widgets::isUsableDate(stepped) && boundsMeet)
        require(bounds.contains(stepped), "a calendar step left the bounds");

    if (selected.ok()) {
        const year_month shown = selected.year() / selected.month();
        const auto grid = widgets::monthGrid(shown);
        // The grid must run Monday-first over consecutive days, and the shown month's first day
        // must fall in its first seven entries.
        require(weekday{grid[0]} == Monday, "the month's grid does not start on a Monday");
        for (std::size_t i = 1; i < grid.size(); ++i)
            require(sys_days{grid[i]} - sys_days{grid[i - 1]} == days{1},
                    "the month's grid skips a day");
        require(sys_days{shown / 1} - sys_days{grid[0]} < days{7},
                "the month's first day is not in the grid's first row");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The separator is '.' half the time, otherwise '/' or '-'.
    const char separator = in.ConsumeBool() ? '.' : in.PickValueInArray({'/', '-'});
    const Date today = framework::dateFromDayNumber(in.ConsumeIntegralInRange(0, 80000));
    // All three checks draw from one provider in this order, so reordering them changes which
    // bytes each one receives.
    checkReading(in, separator, today);
    checkMask(in, separator);
    checkCalendar(in);
    return 0;
}
