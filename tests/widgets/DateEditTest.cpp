/*
 * Drives the date edit widget through a real window. It checks how the widget masks typed text,
 * reports changes through its change callback, applies the bounds set on entry, and checks the
 * date on Return or on leaving. Each test builds a fresh field through dateField, which attaches
 * the entry handler that bounds the date to yesterday and today and the change handler that
 * records the date read after each change. Focus moves through the fixture's enter and leave, and
 * errors collects what the error reporter receives, so an invalid date shows up there instead of
 * in a dialog box.
 */
#include "widgets/qt/DateEdit.h"

#include "FieldWindow.h"
#include "TestLoop.h"

#include <QClipboard>
#include <QPushButton>

namespace {

using namespace std::chrono;
using widgets::Date;
using widgets::TDateEdit;

// These two dates are the bounds the entry handler sets. kToday matches the fake clock's day, so
// date keys that write "today" land on the same date as the upper bound.
const Date kToday = year{2024} / 3 / 15;
const Date kYesterday = year{2024} / 3 / 14;

// Formats with the field's own separator, so recorded changes compare directly with the field's
// text. A null or impossible date comes out as the blank mask.
std::string asText(Date date) {
    return widgets::dateText(date, '.');
}

// The date field as the main window wires it: each entry bounds it to yesterday and today, and
// every change is recorded with the date it reads.
class DateEditTest : public FieldWindow<TDateEdit> {
protected:
    // Passing false leaves the field without bounds, for cases that must see the text exactly as
    // typed after the exit check. Both handlers capture the edit by reference; it lives in the
    // fixture's window.
    TDateEdit& dateField(bool boundedOnEntry = true) {
        // showField passes the fake clock to the widget's constructor ahead of the parent window.
        TDateEdit& edit = showField(clock);
        if (boundedOnEntry)
            edit.setOnEnter([&edit] {
                edit.setMinDate(kYesterday);
                edit.setMaxDate(kToday);
            });
        // Records the date read rather than the raw text, so a partial entry that does not yet
        // read as a date shows as the blank mask.
        edit.setOnChange([this, &edit] { changes.push_back(asText(edit.date())); });
        return edit;
    }
    // Selecting first makes the first key replace the whole text, so each case starts from the
    // same blank places whatever the previous case left.
    void typeOverAll(const QString& keys) {
        field->selectAll();
        QTest::keyClicks(field, keys);
    }

    testing_support::FakeClock clock; // 2024-03-15
    std::vector<std::string> changes;
};

// setDate with February 30 leaves the text blank. Since nothing changed, no change is reported.
TEST_F(DateEditTest, StartsEmptyWithoutDateOrBounds) {
    TDateEdit& edit = dateField();
    EXPECT_EQ(edit.text(), QStringLiteral("    .  .  "));
    EXPECT_EQ(edit.date(), framework::kNullDate);
    EXPECT_EQ(edit.minDate(), framework::kNullDate);
    EXPECT_EQ(edit.maxDate(), framework::kNullDate);
    edit.setDate(year{2024} / 2 / 30);
    EXPECT_EQ(edit.text(), QStringLiteral("    .  .  "));
    EXPECT_TRUE(changes.empty());
}

// The first six keys fill only the year and one month digit, which still reads as no date because
// the day is blank. The seventh gives "2024.05.1 ", read as May 1. Bounds are not applied while
// typing, but on leaving May 17 lies after today, so it moves to the upper bound and fires the
// ninth change.
TEST_F(DateEditTest, TypingDigitByDigitReportsEveryIntermediateDateAndLeavingBoundsIt) {
    TDateEdit& edit = dateField();
    enter();
    QTest::keyClicks(&edit, QStringLiteral("20240517"));
    EXPECT_EQ(changes,
              (std::vector<std::string>{"    .  .  ", "    .  .  ", "    .  .  ", "    .  .  ",
                                        "    .  .  ", "    .  .  ", "2024.05.01", "2024.05.17"}));
    EXPECT_EQ(edit.text(), QStringLiteral("2024.05.17")) << "no bounds while typing";
    leave();
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.15"));
    EXPECT_EQ(changes.size(), 9u);
    EXPECT_EQ(changes.back(), "2024.03.15");
}

// Each case types over the whole text, presses Return to run the exit check, then leaves. The
// second pair of checks proves that leaving after Return neither rewrites the text nor fires
// again. Only bounded cases that move the date count a change on exit. Filling a blank month
// digit, or taking today's year and month, rewrites the text without a change because the date
// read is the same.
TEST_F(DateEditTest, ExitCheckRewritesTheTextAndFiresOnlyWhenTheBoundsMoveTheDate) {
    struct Case {
        const char* typed;
        bool bounded;
        const char* textAfter;
        std::size_t changesOnExit;
    };
    const Case cases[] = {
        {"2024.5.17", false, "2024.05.17", 0}, // blank in the month filled in quietly
        {"    .  .  ", false, "    .  .  ", 0},
        {"..12", false, "2024.03.12", 0},      // year and month of today
        {"2024.02.29", true, "2024.03.14", 1}, // a leap day, moved to the lower bound
        {"2024.03.07", true, "2024.03.14", 1},
        {"2024.03.15", true, "2024.03.15", 0},
    };
    for (const auto& c : cases) {
        changes.clear();
        errors.clear();
        TDateEdit& edit = dateField(c.bounded);
        enter();
        typeOverAll(QString::fromLatin1(c.typed));
        // Counted after typing, so the expectations below measure only what Return and leaving
        // add.
        const std::size_t typing = changes.size();
        QTest::keyClick(&edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfter)) << c.typed;
        EXPECT_EQ(changes.size() - typing, c.changesOnExit) << c.typed;
        leave();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfter)) << c.typed;
        EXPECT_EQ(changes.size() - typing, c.changesOnExit) << "twice, same result: " << c.typed;
        EXPECT_TRUE(errors.empty()) << c.typed;
    }
}

// Each invalid text is reported once on keypad Enter and again when leaving is attempted. The
// focus stays in the field, the text stays as typed and the date reads as null. The message quotes
// the text as the widget shows it, separators included, which is why typed is read back from the
// widget after typing.
TEST_F(DateEditTest, AnInvalidDateIsReportedAndKeepsTheFocusAndTheText) {
    for (const char* invalid : {"2024.02.30", "2024.05.", "2024.13.01"}) {
        errors.clear();
        TDateEdit& edit = dateField();
        enter();
        typeOverAll(QString::fromLatin1(invalid));
        const QString typed = edit.text();
        QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::processEvents();
        ASSERT_EQ(errors.size(), 1u) << invalid;
        EXPECT_EQ(errors[0], "'" + typed.toStdString() + "' is not a valid date");

        leave();
        EXPECT_TRUE(edit.hasFocus()) << invalid;
        EXPECT_EQ(QApplication::focusWidget(), &edit) << invalid;
        EXPECT_EQ(edit.text(), typed) << invalid;
        EXPECT_EQ(edit.date(), framework::kNullDate) << invalid;
        EXPECT_EQ(errors.size(), 2u) << invalid;
    }
}

// A mouse press on another widget runs the field's exit check first. While the date is invalid the
// focus stays, the click never reaches the button, and the error is reported once.
TEST_F(DateEditTest, AClickThatCannotLeaveAnInvalidDatePressesNothing) {
    TDateEdit& edit = dateField();
    auto* button = new QPushButton(QStringLiteral("Feldolgoz\u00e1s"), window.get());
    window->layout()->addWidget(button);
    button->show();
    // Activating the layout places the button now, so geometry().center() gives its real position
    // before the click is sent.
    window->layout()->activate();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    enter();
    typeOverAll(QStringLiteral("20240230"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->geometry().center());
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(errors, std::vector<std::string>{"'2024.02.30' is not a valid date"});

    // Once the text reads as a valid date the next click passes through, and no further error is
    // reported.
    typeOverAll(QStringLiteral("20240315"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->geometry().center());
    EXPECT_EQ(clicks, 1) << "clicks go through again once the date reads";
    EXPECT_EQ(errors.size(), 1u);
}

// Keypad plus and minus step the date by a day, and T jumps to today; every result is kept within
// yesterday and today. On an empty field keypad plus steps from today to March 16, which the upper
// bound pulls back to March 15. Main-keyboard minus and shifted keypad minus leave the date alone.
TEST_F(DateEditTest, DateKeysWriteTheDateWithinTheBounds) {
    struct Case {
        const char* what;
        Date start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Date expected;
    };
    const Date none = framework::kNullDate;
    const Case cases[] = {
        {"keypad plus at the upper bound", kToday, Qt::Key_Plus, Qt::KeypadModifier, kToday},
        {"keypad plus on an empty field", none, Qt::Key_Plus, Qt::KeypadModifier, kToday},
        {"keypad minus", kToday, Qt::Key_Minus, Qt::KeypadModifier, kYesterday},
        {"keypad minus at the lower bound", kYesterday, Qt::Key_Minus, Qt::KeypadModifier,
         kYesterday},
        {"keypad plus", kYesterday, Qt::Key_Plus, Qt::KeypadModifier, kToday},
        {"T on today", kToday, Qt::Key_T, Qt::NoModifier, kToday},
        {"t on yesterday", kYesterday, Qt::Key_T, Qt::NoModifier, kToday},
        {"main keyboard minus", kToday, Qt::Key_Minus, Qt::NoModifier, kToday},
        {"keypad minus with Shift", kToday, Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier,
         kToday},
    };
    for (const auto& c : cases) {
        TDateEdit& edit = dateField();
        // The start is set before entering, and every start lies within the bounds the entry
        // handler then sets.
        edit.setDate(c.start);
        enter();
        changes.clear();
        QTest::keyClick(&edit, c.key, c.modifiers);
        EXPECT_EQ(asText(edit.date()), asText(c.expected)) << c.what;
        // A key that leaves the date where it was reports no change.
        EXPECT_EQ(changes.size(), c.start == c.expected ? 0u : 1u) << c.what;
        // After a step or T the whole text is selected, so the next digit typed replaces it.
        if (c.modifiers == Qt::KeypadModifier || c.key == Qt::Key_T) {
            EXPECT_EQ(edit.selectedText(), edit.text()) << c.what;
        }
    }
}

// March 1 is set before entering, so entry moves it to the lower bound. Esc returns to the text
// from before that move, not the text on entry, and counts as one change. Leaving applies the
// bounds again and moves it back to March 14.
TEST_F(DateEditTest, EscRestoresTheTextFromBeforeTheEntryBounds) {
    TDateEdit& edit = dateField();
    edit.setDate(year{2024} / 3 / 1);
    enter();
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.14")) << "the entry's bounds moved the date";
    QTest::keyClicks(&edit, QStringLiteral("2023"));
    changes.clear();
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.01"));
    EXPECT_EQ(changes, std::vector<std::string>{"2024.03.01"});
    leave();
    EXPECT_EQ(edit.text(), QStringLiteral("2024.03.14"));
}

// Without the entry handler the bounds are set directly. A minimum after the maximum pushes the
// maximum up to it; a maximum before the minimum pulls the minimum down to it. In both cases the
// date follows into the new range, while an empty date is left unclamped.
TEST_F(DateEditTest, BoundsMoveEachOtherAndTheDate) {
    TDateEdit& edit = dateField(false);
    edit.setDate(year{2024} / 3 / 10);
    edit.setMaxDate(kToday);
    edit.setMinDate(year{2024} / 4 / 1);
    EXPECT_EQ(asText(edit.maxDate()), "2024.04.01");
    EXPECT_EQ(asText(edit.date()), "2024.04.01");
    edit.setMaxDate(year{2024} / 1 / 5);
    EXPECT_EQ(asText(edit.minDate()), "2024.01.05");
    EXPECT_EQ(asText(edit.date()), "2024.01.05");
    edit.setDate(framework::kNullDate);
    edit.setMinDate(kYesterday);
    EXPECT_EQ(edit.date(), framework::kNullDate) << "an empty field stays empty";
    EXPECT_TRUE(errors.empty());
}

// setText places characters by position into the ten-place mask without checking them. Other
// separators are replaced, letters stay, and an empty text gives the blank mask. Each call counts
// as a change.
TEST_F(DateEditTest, WrittenTextGoesIntoTheDigitPlacesUntested) {
    TDateEdit& edit = dateField(false);
    edit.setText(QStringLiteral("2024/05/17"));
    EXPECT_EQ(edit.text(), QStringLiteral("2024.05.17"));
    edit.setText(QStringLiteral("20ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("20ab.  .  "));
    edit.setText(QString());
    EXPECT_EQ(edit.text(), QStringLiteral("    .  .  "));
    EXPECT_EQ(changes.size(), 3u);
}

// With the caret at 5, just after the first separator, Delete blanks the first month digit, giving
// "2024. 5.17". Backspace then steps back over the separator to blank the last year digit. After a
// refused letter and an undo, cutting the whole selection blanks every digit place but keeps the
// separators. Pasting "2024.5.6" is typed key by key, so each separator jumps to the next part.
TEST_F(DateEditTest, EditingKeysKeepTheMask) {
    TDateEdit& edit = dateField(false);
    edit.setDate(year{2024} / 5 / 17);
    enter();
    edit.setCursorPosition(5);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("202 . 5.17"));
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("    .  .  "));
    QApplication::clipboard()->setText(QStringLiteral("2024.5.6"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("2024.5 .6 "));
}

} // namespace
