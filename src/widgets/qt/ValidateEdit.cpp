/*
 * Ties a right-aligned QLineEdit to the rules in ValidateRules.h. Typed keys and input-method text
 * are tested character by character before they reach the edit control, while pastes, drops and
 * leaving the field commit the whole text through commitText. Two texts are kept: editText_, the
 * value, follows the operator's edits as the normalised shown text, and lastCommitted_ holds the
 * value of the last commit, which Esc restores and which decides whether onValueChanged fires.
 * showing_ marks the program's own rewrites of the shown text so that they do not flow back into
 * editText_. The regional separator and currency symbol are read afresh on each use through
 * formatInForce.
 */
#include "widgets/qt/ValidateEdit.h"

#include "framework/ErrorReport.h"
#include "framework/FormatSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

namespace widgets {

namespace {

void callHandler(const std::function<void()>& handler) {
    if (handler)
        framework::runGuarded(handler);
}

// The keypad's decimal key gives "." or "," depending on the keyboard layout.
bool isKeypadDecimal(const QKeyEvent* event) {
    return event->modifiers().testFlag(Qt::KeypadModifier) &&
           (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
}

// Ctrl with a letter is a command (paste, cut, ...), not a typed character; Ctrl with Alt is
// AltGr on some keyboards, which types characters.
bool isShortcut(const QKeyEvent* event) {
    return event->modifiers().testFlag(Qt::ControlModifier) &&
           !event->modifiers().testFlag(Qt::AltModifier);
}

// Gives false when the window loses activation or a popup takes the focus; in those cases
// focusOutEvent does not commit the text.
bool isFocusChangeInsideTheWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

} // namespace

// Every textChanged, whether from typing or from setText, runs shownTextChanged.
TValidateEdit::TValidateEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, [this] { shownTextChanged(); });
}

void TValidateEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange) {
        // A click still selects a read-only text for copying; Tab passes the field by.
        setFocusPolicy(isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
        // Becoming editable drops the field's own palette, which removes the Base ground it took
        // while read-only.
        if (!isReadOnly())
            setPalette(QPalette());
    }
    // A new theme brings a new window ground, which a read-only field takes on again.
    if (isReadOnly() &&
        (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::PaletteChange))
        showReadOnlyGround();
}

// setPalette sends a PaletteChange back to changeEvent, which calls this again; the equality test
// ends that loop on the second call.
void TValidateEdit::showReadOnlyGround() {
    QPalette shown = palette();
    if (shown.brush(QPalette::Base) == shown.brush(QPalette::Window))
        return;
    shown.setBrush(QPalette::Base, shown.brush(QPalette::Window));
    setPalette(shown);
}

// Stored only in format_. checkChars() returns acceptedCharacters of the format in force, so for
// the integer and decimal formats it gives their derived set, not this string.
void TValidateEdit::setCheckChars(const QString& characters) {
    format_.checkChars = characters.toStdU32String();
}

QString TValidateEdit::checkChars() const {
    return QString::fromStdU32String(acceptedCharacters(formatInForce()));
}

// Reads the value text, not the shown text.
std::int64_t TValidateEdit::integerValue() const {
    return widgets::integerValue(editText_.toStdU32String());
}

FieldFormat TValidateEdit::formatInForce() const {
    FieldFormat format = format_;
    const auto& settings = framework::formatSettings();
    // Goes through unsigned char, so a byte above 127 becomes the code point of the same number
    // rather than a negative char widened to a huge char32_t.
    format.decimalSeparator = static_cast<unsigned char>(settings.decimalSeparator);
    format.currencySymbol = QString::fromStdString(settings.currencySymbol).toStdU32String();
    return format;
}

bool TValidateEdit::acceptsTyped(char32_t c) const {
    const FieldFormat format = formatInForce();
    // Where a selection begins, the typed character will stand.
    const int place = hasSelectedText() ? selectionStart() : cursorPosition();
    return isAcceptable(c, static_cast<std::size_t>(place),
                        normalizeText(text().toStdU32String(), format), hasSelectedText(), format);
}

void TValidateEdit::keyPressEvent(QKeyEvent* event) {
    // Esc recommits the last committed value, which rewrites the shown text from it;
    // onValueChanged fires only if that commit yields a value other than lastCommitted_.
    if (event->key() == Qt::Key_Escape) {
        commit(lastCommitted_);
        selectAll();
        event->accept();
        return;
    }
    const std::u32string typed = event->text().toStdU32String();
    // Only a single printable character (not DEL) typed without a Ctrl shortcut is tested. A
    // rejected character is accepted and dropped without a sound.
    if (typed.size() == 1 && typed[0] >= 32 && typed[0] != 127 && !isShortcut(event)) {
        const char32_t c = isKeypadDecimal(event) ? formatInForce().decimalSeparator : typed[0];
        if (!acceptsTyped(c)) {
            event->accept();
            return;
        }
        // A keypad decimal key is passed on as a copy carrying the regional separator: with "," in
        // force, the keypad "." types ",".
        if (c != typed[0]) {
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(),
                               QString::fromStdU32String(std::u32string(1, c)),
                               event->isAutoRepeat(), static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&replaced);
            return;
        }
    }
    // This is read before the base class handles the key. Pasted text skips the per-character
    // test, so the commit that follows filters it and applies the limits.
    const bool pastes = event->matches(QKeySequence::Paste);
    QLineEdit::keyPressEvent(event);
    if (pastes)
        commit(text());
}

void TValidateEdit::focusInEvent(QFocusEvent* event) {
    // Refresh before the base class selects the text for a keyboard entry.
    showText(QString::fromStdU32String(shownTextFor(editText_.toStdU32String(), formatInForce())));
    QLineEdit::focusInEvent(event);
}

void TValidateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (isFocusChangeInsideTheWindow(event))
        commit(text());
}

void TValidateEdit::dropEvent(QDropEvent* event) {
    QLineEdit::dropEvent(event);
    commit(text());
}

// The edit control's own menu, with a paste that commits like every other paste.
void TValidateEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool editable = !isReadOnly();
    // Each action's enabled state follows the edit control's: editing items need a writable field,
    // and cut, copy and delete need a selection.
    const auto add = [&menu](const QString& caption, bool enabled, auto action) {
        menu.addAction(caption, action)->setEnabled(enabled);
    };
    add(QLineEdit::tr("&Undo"), editable && isUndoAvailable(), [this] { undo(); });
    add(QLineEdit::tr("&Redo"), editable && isRedoAvailable(), [this] { redo(); });
    menu.addSeparator();
    add(QLineEdit::tr("Cu&t"), editable && hasSelectedText(), [this] { cut(); });
    add(QLineEdit::tr("&Copy"), hasSelectedText(), [this] { copy(); });
    add(QLineEdit::tr("&Paste"), editable && !QApplication::clipboard()->text().isEmpty(), [this] {
        paste();
        commit(text());
    });
    add(QLineEdit::tr("Delete"), editable && hasSelectedText(), [this] { del(); });
    menu.addSeparator();
    add(QLineEdit::tr("Select All"), !text().isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void TValidateEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Noted before the base class handles the release, which pastes the selection for the middle
    // button where the platform has one. A read-only field takes no paste, so it is not committed.
    const bool pastesSelection = event->button() == Qt::MiddleButton;
    QLineEdit::mouseReleaseEvent(event);
    if (pastesSelection && !isReadOnly())
        commit(text());
}

// An input method's committed text goes through the same test as typed characters, each
// character where it will stand; the composition still being typed is only shown.
void TValidateEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Composition updates, and any input to a read-only field, go to the base class unchanged.
    if (event->commitString().isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const FieldFormat format = formatInForce();
    // The commit string is replayed on a copy of the text: the first accepted character replaces
    // the selection, later ones are inserted after it, and rejected ones leave place unchanged.
    // With "12" of "123" selected and "x5" committed, if "x" is refused then "5" replaces the
    // selection, giving "53", and only "5" is passed on.
    std::u32string shown = text().toStdU32String();
    bool selection = hasSelectedText();
    std::size_t place = static_cast<std::size_t>(selection ? selectionStart() : cursorPosition());
    std::size_t selected = selection ? static_cast<std::size_t>(selectedText().size()) : 0;
    std::u32string kept;
    for (const char32_t c : event->commitString().toStdU32String()) {
        if (!isAcceptable(c, place, normalizeText(shown, format), selection, format))
            continue;
        shown.replace(place++, selected, 1, c);
        kept += c;
        selection = false;
        selected = 0;
    }
    // The filtered event keeps the original preedit text, attributes and replacement range; only
    // the commit string is cut down to the kept characters.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(QString::fromStdU32String(kept), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

// editText_ and lastCommitted_ are both set before onValueChanged runs, so the handler reads the
// committed value. The shown text goes through showText, so editText_ keeps the value text, while
// onChange still fires when the shown text differs.
void TValidateEdit::commit(const QString& text) {
    const auto result = commitText(text.toStdU32String(), formatInForce());
    editText_ = QString::fromStdU32String(result.valueText);
    showText(QString::fromStdU32String(result.shownText));
    const bool valueChanged = editText_ != lastCommitted_;
    lastCommitted_ = editText_;
    if (valueChanged)
        callHandler(onValueChanged_);
}

// The program's own replacement of the shown text: it does not follow into EditText.
void TValidateEdit::showText(const QString& text) {
    // When the text is already shown, setText is not called at all, so the onChange it would cause
    // is skipped too.
    if (text == QLineEdit::text())
        return;
    // textChanged is delivered during QLineEdit::setText through a direct connection, so the flag
    // is set exactly while shownTextChanged runs for this rewrite.
    showing_ = true;
    QLineEdit::setText(text);
    showing_ = false;
}

// Edits by the operator become the value as the normalised shown text, with the prefix, suffix and
// currency symbol stripped. onChange fires for every change of the shown text, including the
// program's own.
void TValidateEdit::shownTextChanged() {
    if (!showing_)
        editText_ = QString::fromStdU32String(
            normalizeText(QLineEdit::text().toStdU32String(), formatInForce()));
    callHandler(onChange_);
}

} // namespace widgets
