#pragma once

#include <QPlainTextEdit>
#include <QStringView>

namespace app {

// The text box under a journal view. A journal is read by column, so the box takes as text
// only what is typed plainly or pasted as whole lines:
// - Tab, Shift+Tab and Ctrl+Tab leave the box, as a multi-line box does on the operators'
//   platform;
// - a key held with Alt or Ctrl edits, moves or reaches a shortcut but never types (a lost
//   Alt+O would otherwise put an "o" in front of the next carcass's line);
// - Shift+Enter breaks the line like Enter, instead of a separator inside one line;
// - a paste or drop holding a TAB or another control character is refused whole.
class JournalMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Lets the box handle the key as if it had come with these modifiers and this text.
    void handleAs(QKeyEvent& event, int key, Qt::KeyboardModifiers modifiers, const QString& text);
};

// Text a journal may take: printable characters and line breaks only.
bool isJournalText(QStringView text);

} // namespace app
