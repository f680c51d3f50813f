/*
 * Tests the calendar that drops down from a TDateEdit, driving it with mouse and key events on a
 * field shown in a test window. A fake clock fixes today, and the field's enter handler sets the
 * bounds to yesterday and today from that clock. So each test enters the field before the calendar
 * opens. The tests check which days can be chosen, what the day grid paints, how keys and month
 * buttons move the selection, how the popup closes and where it is placed.
 */
#include "widgets/qt/CalendarPopup.h"

#include "FieldWindow.h"
#include "TestLoop.h"
#include "widgets/qt/DateEdit.h"

#include <QLabel>
#include <QToolButton>

namespace {

using namespace std::chrono;
using widgets::CalendarPopup;
using widgets::Date;
using widgets::TDateEdit;

// The date field with the window's entry bounds (yesterday and today) and its calendar.
class CalendarPopupTest : public FieldWindow<TDateEdit> {
protected:
    // The clock is set first, so today is the given date at 9:00. The bounds are applied only when
    // the field is entered, from the clock at that moment. changes is zeroed last so the setDate
    // above is not counted.
    TDateEdit& dateField(Date today, Date start) {
        clock.set({today, 9, 0, 0, 0});
        TDateEdit& edit = showField(clock);
        edit.setDate(start);
        edit.setOnEnter([this, &edit] {
            const Date now = clock.today();
            edit.setMinDate(Date{sys_days{now} - days{1}});
            edit.setMaxDate(now);
        });
        edit.setOnChange([this] { ++changes; });
        changes = 0;
        return edit;
    }
    CalendarPopup& openCalendar() {
        enter();
        // Alt+Down drops the calendar down from the keyboard; the enter() before it is what gives
        // the field its bounds.
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(field->isDroppedDown());
        return *field->calendar();
    }
    bool buttonEnabled(const char* name) {
        // Navigation buttons are found by object name inside the calendar.
        return field->calendar()->findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled();
    }
    void clickDay(Date date) {
        CalendarPopup& calendar = *field->calendar();
        // Clicks the centre of the date's cell in the day grid.
        QTest::mouseClick(calendar.dayGrid(), Qt::LeftButton, Qt::NoModifier,
                          calendar.dayRect(date).center());
    }

    testing_support::FakeClock clock;
    int changes = 0;
};

TEST_F(CalendarPopupTest, DaysOutsideTheBoundsCannotBeChosen) {
    TDateEdit& edit = dateField(year{2024} / 3 / 15, year{2024} / 3 / 14);
    CalendarPopup& calendar = openCalendar();
    EXPECT_EQ(calendar.selectedDate(), year{2024} / 3 / 14);
    EXPECT_TRUE(calendar.title().endsWith(QStringLiteral(", 2024")));
    // Both bounds lie in March 2024, so every month and year step would leave them, and all four
    // buttons are off.
    for (const char* button : {"previousYear", "previousMonth", "nextMonth", "nextYear"})
        EXPECT_FALSE(buttonEnabled(button)) << button;

    // The 10th lies outside the bounds: the click closes the calendar, keeps the earlier day and
    // fires no change.
    clickDay(year{2024} / 3 / 10);
    EXPECT_FALSE(edit.isDroppedDown());
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.14")) << "the day selected before is taken";
    EXPECT_EQ(changes, 0);

    openCalendar();
    clickDay(year{2024} / 3 / 15);
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.15"));
    EXPECT_EQ(changes, 1);
}

// Pixels of a cell drawn in red, full or faded (weekend days, unless selected).
int redPixels(const QImage& image, const QRect& cell) {
    // A pixel counts when its red is above 150 and beats both green and blue by more than 60. For
    // example (200, 120, 120) counts, but (200, 150, 100) does not, since red leads green by only
    // 50. Each comparison adds 0 or 1.
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() > 150 && pixel.red() - pixel.green() > 60 &&
                     pixel.red() - pixel.blue() > 60;
        }
    return count;
}

TEST_F(CalendarPopupTest, WeekendsAreRedUnlessSelectedAndTodayIsFramed) {
    // The 16th is a Saturday beyond today. Selecting the 14th below leaves it unselected, so its
    // cell still shows a faded red.
    dateField(year{2024} / 3 / 15, year{2024} / 3 / 16); // a Saturday, outside the bounds
    CalendarPopup& calendar = openCalendar();
    calendar.select(year{2024} / 3 / 14);
    const QImage image = calendar.dayGrid()->grab().toImage();
    const auto cell = [&](unsigned day) { return calendar.dayRect(year{2024} / 3 / day); };
    EXPECT_GT(redPixels(image, cell(9)), 0) << "Saturday";
    EXPECT_GT(redPixels(image, cell(10)), 0) << "Sunday";
    EXPECT_GT(redPixels(image, cell(16)), 0) << "Saturday outside the bounds";
    EXPECT_EQ(redPixels(image, cell(11)), 0) << "Monday";
    EXPECT_EQ(redPixels(image, cell(15)), 0) << "Friday";

    // Bounds over all of March make the 9th selectable, so a selected Saturday can be checked for
    // losing its red.
    calendar.select(year{2024} / 3 / 15);
    calendar.setBounds({year{2024} / 3 / 1, year{2024} / 3 / 31});
    calendar.select(year{2024} / 3 / 9);
    EXPECT_EQ(redPixels(calendar.dayGrid()->grab().toImage(), cell(9)), 0) << "selected Saturday";

    const QImage framed = calendar.dayGrid()->grab().toImage();
    const auto edgeOf = [&](unsigned day) {
        const QRect r = cell(day);
        // Samples one pixel in from the cell's left edge at mid-height, where a frame line would
        // lie.
        return framed.pixelColor(r.left() + 1, r.center().y());
    };
    const QColor base = calendar.dayGrid()->palette().color(QPalette::Base);
    EXPECT_NE(edgeOf(15), base) << "today's cell is framed";
    EXPECT_EQ(edgeOf(13), base) << "another day's is not";
}

TEST_F(CalendarPopupTest, KeysMoveTheSelectionUpToTheBounds) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* textAfterEnter;
    };
    const Case cases[] = {
        {"right stops at today", Qt::Key_Right, Qt::NoModifier, "2024.03.15"},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "2024.03.15"},
        {"left stops at yesterday", Qt::Key_Left, Qt::NoModifier, "2024.03.14"},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "2024.03.14"},
        {"a week on", Qt::Key_Down, Qt::NoModifier, "2024.03.15"},
        {"a month back", Qt::Key_PageUp, Qt::NoModifier, "2024.03.14"},
        {"a year on", Qt::Key_PageDown, Qt::ControlModifier, "2024.03.15"},
        {"today", Qt::Key_T, Qt::NoModifier, "2024.03.15"},
    };
    // Each key is pressed twice from the 14th with bounds 14 to 15, so the second press shows the
    // clamp. Two steps right still end on the 15th and two left on the 14th; a week or a year on
    // stops at today, and a month back stops at yesterday. Return then takes the selection and
    // closes the calendar.
    for (const auto& c : cases) {
        TDateEdit& edit = dateField(year{2024} / 3 / 15, year{2024} / 3 / 14);
        CalendarPopup& calendar = openCalendar();
        QTest::keyClick(&calendar, c.key, c.modifiers);
        QTest::keyClick(&calendar, c.key, c.modifiers);
        QTest::keyClick(&calendar, Qt::Key_Return);
        EXPECT_FALSE(edit.isDroppedDown()) << c.what;
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfterEnter)) << c.what;
    }
}

TEST_F(CalendarPopupTest, MonthButtonsFollowBoundsAcrossAMonthEnd) {
    // Today and the start date are both 1 March, so the bounds run from 29 February to 1 March and
    // only the previous month is usable.
    dateField(year{2024} / 3 / 1, year{2024} / 3 / 1);
    CalendarPopup& calendar = openCalendar();
    EXPECT_TRUE(buttonEnabled("previousMonth"));
    EXPECT_FALSE(buttonEnabled("nextMonth"));
    EXPECT_FALSE(buttonEnabled("previousYear"));
    // A month back from 1 March is 1 February, below the lower bound, so the selection is raised
    // to 29 February. Now only the next month is usable.
    calendar.findChild<QToolButton*>(QStringLiteral("previousMonth"))->click();
    EXPECT_EQ(calendar.selectedDate(), year{2024} / 2 / 29);
    EXPECT_TRUE(buttonEnabled("nextMonth"));
    EXPECT_FALSE(buttonEnabled("previousMonth"));
    QTest::mouseDClick(calendar.findChild<QLabel*>(QStringLiteral("title")), Qt::LeftButton);
    EXPECT_EQ(calendar.selectedDate(), year{2024} / 3 / 1) << "double-clicking the title: today";
}

TEST_F(CalendarPopupTest, EscClosesWithoutADayAndUndoesTheEditsOfTheEntry) {
    TDateEdit& edit = dateField(year{2024} / 3 / 15, year{2024} / 3 / 14);
    enter();
    edit.selectAll();
    // The typed year is an unfinished edit. Esc must close the calendar, restore the text from
    // before the edit and give focus back to the field.
    QTest::keyClicks(&edit, QStringLiteral("2023"));
    CalendarPopup& calendar = openCalendar();
    QTest::keyClick(&calendar, Qt::Key_Right);
    QTest::keyClick(&calendar, Qt::Key_Escape);
    EXPECT_FALSE(edit.isDroppedDown());
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.14"));
    EXPECT_TRUE(edit.hasFocus());
}

TEST_F(CalendarPopupTest, AClickOutsideClosesWithoutADay) {
    TDateEdit& edit = dateField(year{2024} / 3 / 15, year{2024} / 3 / 14);
    enter();
    // Keypad minus steps the date back a day, but yesterday is already the lower bound.
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::KeypadModifier); // stays at yesterday
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("1999"));
    openCalendar();
    // Through the window system, as a real click arrives, so the popup sees it land outside
    // (on the field itself, which the calendar does not cover).
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      edit.geometry().center());
    // Delivers the click before the state is checked.
    QApplication::processEvents();
    EXPECT_FALSE(edit.isDroppedDown());
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.14"));
}

TEST_F(CalendarPopupTest, DropsDownUnderTheFieldWithTheRightEdgesAligned) {
    TDateEdit& edit = dateField(year{2024} / 3 / 15, year{2024} / 3 / 14);
    // Moved away from the screen's left edge, so the right-aligned calendar is not pushed sideways
    // by it.
    window->move(300, 0);
    edit.dropDownButton()->click();
    ASSERT_TRUE(edit.isDroppedDown());
    // The offscreen platform shifts every top-level window by its frame margin.
    const QPoint margin = window->geometry().topLeft() - window->frameGeometry().topLeft();
    // QRect's bottom is top plus height minus one, so a calendar whose top is field.bottom() + 1
    // touches the field without overlapping it.
    const QRect field(edit.mapToGlobal(QPoint(0, 0)), edit.size());
    const QRect calendar = edit.calendar()->geometry().translated(-margin);
    EXPECT_EQ(calendar.top(), field.bottom() + 1);
    EXPECT_EQ(calendar.right(), field.right());
}

} // namespace
