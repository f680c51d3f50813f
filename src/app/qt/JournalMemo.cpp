/*
 * A plain text editor that keeps out characters the journal cannot hold as typed. Tab moves the
 * focus, Shift+Enter becomes a plain line break, and Alt and Ctrl combinations type nothing.
 * Pasted or dropped text must pass isJournalText first.
 */
#include "app/qt/JournalMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace app {

// For example, "a\tb" is refused because the tab is not printable, while "a\r\nb" passes.
bool isJournalText(QStringView text) {
    for (const QChar c : text) {
        const bool lineBreak =
            c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
        // A line separator would break the line on the screen but not in the journal.
        if (!lineBreak && (!c.isPrint() || c == QChar::LineSeparator))
            return false;
    }
    return true;
}

void JournalMemo::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool backwards =
            event->key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier);
        focusNextPrevChild(!backwards);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Enter would insert a line separator; sent on as Return, it breaks the paragraph as
        // Enter does.
        handleAs(*event, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return;
    }
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier)) {
        // The key reaches the editor with empty text, so shortcuts still work but no character is
        // typed.
        handleAs(*event, event->key(), modifiers, QString());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void JournalMemo::handleAs(QKeyEvent& event, int key, Qt::KeyboardModifiers modifiers,
                           const QString& text) {
    QKeyEvent changed(event.type(), key, modifiers, event.nativeScanCode(),
                      event.nativeVirtualKey(), event.nativeModifiers(), text, event.isAutoRepeat(),
                      static_cast<quint16>(event.count()));
    QPlainTextEdit::keyPressEvent(&changed);
    // The original event takes the copy's answer, so keys the editor does not handle still pass on
    // to the parent.
    event.setAccepted(changed.isAccepted());
}

bool JournalMemo::canInsertFromMimeData(const QMimeData* source) const {
    return QPlainTextEdit::canInsertFromMimeData(source) &&
           (!source->hasText() || isJournalText(source->text()));
}

void JournalMemo::insertFromMimeData(const QMimeData* source) {
    // Refused text beeps and inserts nothing.
    if (source->hasText() && !isJournalText(source->text())) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace app
