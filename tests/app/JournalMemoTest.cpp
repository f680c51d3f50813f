#include "app/qt/JournalMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keys held with Alt or Ctrl never type into a journal; Shift+Enter breaks the line as Enter
// does; plain typing and Enter stay as in any text box.
TEST(JournalMemoTest, KeysWithAltOrCtrlTypeNothing) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after; // "095.5" typed first, then the key
    } cases[] = {
        {"Alt+O", Qt::Key_O, Qt::AltModifier, "095.5"},
        {"Alt+Shift+O", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, "095.5"},
        {"Ctrl+Alt+O (AltGr on Windows)", Qt::Key_O, Qt::ControlModifier | Qt::AltModifier,
         "095.5"},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "095.5"},
        {"Alt+digit", Qt::Key_1, Qt::AltModifier, "095.5"},
        {"plain letter", Qt::Key_O, Qt::NoModifier, "095.5o"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "095.5\n"},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, "095.5\n"},
    };
    for (const auto& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        app::JournalMemo memo;
        QTest::keyClicks(&memo, "095.5");
        QTest::keyClick(&memo, keyCase.key, keyCase.modifiers);
        EXPECT_EQ(memo.toPlainText(), keyCase.after);
        EXPECT_EQ(memo.document()->blockCount(), keyCase.after.count(QLatin1Char('\n')) + 1);
    }
}

// Editing keys with Ctrl keep working: select all and copy, then paste the copy back.
TEST(JournalMemoTest, CtrlEditingKeysStillWork) {
    app::JournalMemo memo;
    memo.setPlainText("2024.03.15 14:07  095.5");
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), QString("2024.03.15 14:07  095.5\n2024.03.15 14:07  095.5"));
}

// A paste holding a TAB or another control character is refused whole; line breaks are not
// control characters of a journal.
TEST(JournalMemoTest, PastedControlCharactersAreRefused) {
    const struct {
        const char* name;
        QString pasted;
        bool taken;
    } cases[] = {
        {"a line", "2024.03.15 14:07  095.5", true},
        {"lines with CR LF", "095.5\r\n101.0", true},
        {"lines with LF", "095.5\n101.0\n", true},
        {"accented letters", "Kézi bevitel: ő ű", true},
        {"TAB", "095.5\t101.0", false},
        {"escape", "095.5\x1b[2J", false},
        {"NUL", QString("095.5") + QChar(0) + "1", false},
        {"DEL", "095.5\x7f", false},
        {"C1 control", QString("095.5") + QChar(0x85), false},
        {"line separator inside a line", QString("095.5") + QChar(0x2028) + "101.0", false},
        {"soft hyphen", QString("095") + QChar(0xad) + ".5", false},
    };
    for (const auto& pasteCase : cases) {
        SCOPED_TRACE(pasteCase.name);
        EXPECT_EQ(app::isJournalText(pasteCase.pasted), pasteCase.taken);
        app::JournalMemo memo;
        memo.setPlainText("x");
        memo.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(pasteCase.pasted);
        ASSERT_EQ(QApplication::clipboard()->text(), pasteCase.pasted);
        memo.paste();
        QString expected = "x" + pasteCase.pasted;
        expected.replace("\r\n", "\n");
        EXPECT_EQ(memo.toPlainText(), pasteCase.taken ? expected : QString("x"));
        // A drop is offered the same data.
        QMimeData dropped;
        dropped.setText(pasteCase.pasted);
        const QPoint inside = memo.viewport()->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), pasteCase.taken);
    }
}

} // namespace
