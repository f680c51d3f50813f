/*
 * Drives the validated edit widget in a real window. It checks the filter applied to each way text
 * arrives: keys, input-method commits, paste by key or context menu, setEditText and setText. It
 * also checks the commit on leaving, which limits the value and refreshes the shown text. The two
 * helpers configure the field as the main window does for two fields: a four-character integer
 * with a minimum of 1, and an unlimited decimal. editText holds the value text and text() the
 * shown text; they differ after a commit that normalizes, as with leading zeros.
 */
#include "widgets/qt/ValidateEdit.h"

#include "FieldWindow.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>

namespace {

using widgets::DisplayFormat;
using widgets::TValidateEdit;

// Each helper calls showField, which replaces the fixture's window, so each test works on one
// field.
class ValidateEditTest : public FieldWindow<TValidateEdit> {
protected:
    // Configured as the starting slaughter number of the processing run.
    TValidateEdit& startingNumberField() {
        TValidateEdit& edit = showField();
        edit.setDisplayFormat(DisplayFormat::dfInteger);
        edit.setHasMinValue(true);
        edit.setMinValue(1);
        // The maximum value is set without setHasMaxValue. The typed length is held to four by
        // setMaxLength instead.
        edit.setMaxValue(9999);
        edit.setMaxLength(4);
        edit.setText(QStringLiteral("1"));
        return edit;
    }
    // Configured as the classifier permit number.
    TValidateEdit& permitNumberField() {
        TValidateEdit& edit = showField();
        edit.setDisplayFormat(DisplayFormat::dfDecimal);
        edit.setText(QString());
        return edit;
    }
    // Empties the field through key events, so clearing goes through the same handling as the
    // typing that follows.
    void clearTyped() {
        enter();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
};

// Each case is typed into the emptied field and then committed by leaving. While typing, only
// digits and a sign in the first place are taken, and length stops at four. On leaving, empty,
// zero, negative or lone-sign values rise to the minimum of 1. A plus sign or leading zeros are
// dropped from the shown text.
TEST_F(ValidateEditTest, StartingNumberTakesDigitsAndASignAndCommitsTheMinimumOnLeaving) {
    struct Case {
        const char* typed;
        const char* shownWhileTyping;
        std::int64_t valueWhileTyping;
        const char* shownAfterLeaving;
        std::int64_t valueAfterLeaving;
    };
    const Case cases[] = {
        {"abc", "", 0, "1", 1},       {"12345", "1234", 1234, "1234", 1234},
        {"-", "-", 0, "1", 1},        {"-5", "-5", -5, "1", 1},
        {"0", "0", 0, "1", 1},        {"0042", "0042", 42, "42", 42},
        {"+12", "+12", 12, "12", 12}, {"7-", "7", 7, "7", 7},
    };
    TValidateEdit& edit = startingNumberField();
    // Integer fields are right-aligned.
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (const auto& c : cases) {
        clearTyped();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shownWhileTyping)) << c.typed;
        // A lone sign gives 0, and "0042" gives 42.
        EXPECT_EQ(edit.integerValue(), c.valueWhileTyping) << c.typed;
        leave();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shownAfterLeaving)) << c.typed;
        EXPECT_EQ(edit.integerValue(), c.valueAfterLeaving) << c.typed;
    }
}

// The change handler fires on every edit of the shown text, including the empty text from clearing
// and the refresh on leaving. The value handler fires once, at commit.
TEST_F(ValidateEditTest, ValueTextFollowsTheTypingAndValueChangesAreReportedAtCommit) {
    TValidateEdit& edit = startingNumberField();
    std::vector<QString> changes;
    int valueChanges = 0;
    edit.setOnChange([&] { changes.push_back(edit.editText()); });
    edit.setOnValueChanged([&] { ++valueChanges; });
    clearTyped();
    QTest::keyClicks(&edit, QStringLiteral("007"));
    EXPECT_EQ(changes, (std::vector<QString>{"", "0", "00", "007"}));
    EXPECT_EQ(valueChanges, 0);
    leave();
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    EXPECT_EQ(edit.editText(), QStringLiteral("007")) << "the refresh does not touch the value";
    EXPECT_EQ(changes.size(), 5u) << "the refreshed text is a change of the shown text";
    EXPECT_EQ(valueChanges, 1);
    EXPECT_TRUE(errors.empty());
}

// In this field the comma is the decimal separator. A second comma and a plus after a digit are
// dropped. The keypad's decimal key types the separator, while the main keyboard's full stop is
// dropped. A minus is taken once Home has moved the caret to the start.
TEST_F(ValidateEditTest, PermitNumberTakesOneDecimalSeparatorAndTheKeypadKeyTypesIt) {
    TValidateEdit& edit = permitNumberField();
    enter();
    QTest::keyClicks(&edit, QStringLiteral("12,3,4+"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,34"));

    clearTyped();
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&edit, QStringLiteral("5."));
    EXPECT_EQ(edit.text(), QStringLiteral("12,5")) << "the main keyboard's full stop is dropped";
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, QStringLiteral("-"));
    leave();
    EXPECT_EQ(edit.text(), QStringLiteral("-12,5"));
    EXPECT_EQ(edit.editText(), QStringLiteral("-12,5"));
}

// Text an input method commits passes the filter of typed text, character by character.
TEST_F(ValidateEditTest, InputMethodTextIsFilteredAsTypedTextIs) {
    TValidateEdit& edit = permitNumberField();
    enter();
    // Sends a commit the way an input method would, with no preedit text.
    const auto commitThroughInputMethod = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&edit, &event);
    };
    const struct {
        const char* before;
        const char* committed;
        const char* after;
    } cases[] = {
        {"", "1a2b,3,4", "12,34"},
        {"12", "x-5", "125"},
        {"", "-12", "-12"},
        {"7", "\xc3\xa1\t", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.committed);
        edit.setText(QString::fromUtf8(c.before));
        // The caret goes after the existing text, so committed characters are checked at that
        // place. After "12", the minus in "x-5" is dropped because it would not come first.
        edit.end(false);
        commitThroughInputMethod(QString::fromUtf8(c.committed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
        EXPECT_EQ(edit.editText(), QString::fromUtf8(c.after));
    }
}

// Esc returns both texts to the last committed text, which setText made "77", and selects it.
TEST_F(ValidateEditTest, EscRestoresTheLastCommit) {
    TValidateEdit& edit = permitNumberField();
    edit.setText(QStringLiteral("77"));
    enter();
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("5,1"));
    EXPECT_EQ(edit.editText(), QStringLiteral("775,1"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("77"));
    EXPECT_EQ(edit.editText(), QStringLiteral("77"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("77"));
}

// Ctrl+V and the context menu's Paste put the clipboard through the same filter as typing, so
// letters, a second comma and a trailing x are dropped. setEditText also strips the currency
// symbol set in the format settings.
TEST_F(ValidateEditTest, PastedAndWrittenTextsPassTheSameFilter) {
    TValidateEdit& edit = permitNumberField();
    enter();
    QApplication::clipboard()->setText(QStringLiteral("HU1a2,3,4"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12,34"));

    // The same through the context menu's paste.
    edit.setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("7,7,7x"));
    // The context menu runs its own event loop inside sendEvent, so a zero-delay timer triggers
    // the action once the popup is open. The lookup uses the menu's English label.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("&Paste"))
                action->trigger();
        menu->close();
    });
    QContextMenuEvent menuRequest(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &menuRequest);
    EXPECT_EQ(edit.text(), QStringLiteral("7,77"));

    // The currency symbol lives in the shared format settings, which the fixture restores in
    // TearDown.
    framework::formatSettings().currencySymbol = "Ft";
    edit.setEditText(QStringLiteral("5,5Ft"));
    EXPECT_EQ(edit.text(), QStringLiteral("5,5"));
}

// Characters missing from the check list are dropped from written text, so the asterisk and
// accented letters are lost. Read-only refuses typing and Backspace, and leaving keeps the text as
// it was. setText still replaces the text.
TEST_F(ValidateEditTest, ReadOnlySerialNumberTakesNoTypingButKeepsItsWrittenValue) {
    TValidateEdit& edit = showField();
    edit.setDisplayFormat(DisplayFormat::dfCheckChars);
    edit.setCheckChars(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/ -"));
    edit.setText(QStringLiteral("UF*300 \u00e9\u0151-1/2"));
    EXPECT_EQ(edit.text(), QStringLiteral("UF300 -1/2"));
    edit.setReadOnly(true);
    enter();
    QTest::keyClicks(&edit, QStringLiteral("AB"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    leave();
    EXPECT_EQ(edit.text(), QStringLiteral("UF300 -1/2"));
    edit.setText(QStringLiteral("X-9"));
    EXPECT_EQ(edit.text(), QStringLiteral("X-9"));
}

} // namespace
