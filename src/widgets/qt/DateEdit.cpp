#include "widgets/qt/DateEdit.h"

#include "framework/Clock.h"
#include "framework/ErrorReport.h"
#include "framework/FormatSettings.h"
#include "widgets/qt/CalendarPopup.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace widgets {

namespace {

void callHandler(const std::function<void()>& handler) {
    if (handler)
        framework::runGuarded(handler);
}

// Ctrl with a letter is a command, not a typed character; Ctrl with Alt is AltGr on some
// keyboards, which types characters.
bool isShortcut(const QKeyEvent* event) {
    return event->modifiers().testFlag(Qt::ControlModifier) &&
           !event->modifiers().testFlag(Qt::AltModifier);
}

bool isKeyboardEntry(const QFocusEvent* event) {
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
           event->reason() == Qt::ShortcutFocusReason;
}

ScreenRect screenRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

TDateEdit::TDateEdit(const framework::Clock& clock, QWidget* parent)
    : QLineEdit(parent), clock_(clock), minDate_(framework::kNullDate),
      maxDate_(framework::kNullDate) {
    // Every change of the text goes through the mask: no input method, no dropped text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setMaxLength(static_cast<int>(kDateTextLength));
    QLineEdit::setText(QString::fromLatin1(emptyDateText(separator())));

    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("dropDownButton"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QToolButton::clicked, this, [this] { dropDown(); });
    setTextMargins(0, 0, 20, 0);
}

TDateEdit::~TDateEdit() {
    // The calendar must not call back into a field that is going away.
    if (calendar_) {
        calendar_->setOnAccept(nullptr);
        calendar_->setOnCancel(nullptr);
    }
}

char TDateEdit::separator() const {
    return framework::formatSettings().dateSeparator;
}

Date TDateEdit::today() const {
    return clock_.today();
}

Date TDateEdit::date() const {
    return readDateText(latinText(), separator(), today()).value_or(framework::kNullDate);
}

// The field holds single-byte characters only (a written text may bring others; they read as '?').
std::string TDateEdit::latinText() const {
    return text().toLatin1().toStdString();
}

void TDateEdit::setDate(Date date) {
    writeText(dateText(bounds().clamp(date), separator()), true);
}

void TDateEdit::setMinDate(Date date) {
    if (date == minDate_)
        return;
    if (isUsableDate(date) && isUsableDate(maxDate_) && date > maxDate_)
        setMaxDate(date);
    minDate_ = date;
    if (calendar_)
        calendar_->setBounds(bounds());
    setDate(this->date());
}

void TDateEdit::setMaxDate(Date date) {
    if (date == maxDate_)
        return;
    if (isUsableDate(date) && isUsableDate(minDate_) && date < minDate_)
        setMinDate(date);
    maxDate_ = date;
    if (calendar_)
        calendar_->setBounds(bounds());
    setDate(this->date());
}

void TDateEdit::setText(const QString& text) {
    writeText(placeDateText(text.toLatin1().toStdString(), separator()), true);
}

void TDateEdit::writeText(const std::string& text, bool notify) {
    const QString shown = QString::fromLatin1(text);
    if (shown == QLineEdit::text())
        return;
    QLineEdit::setText(shown);
    if (notify)
        callHandler(onChange_);
}

// Writes a date read from the text: quietly when the text still says the same date, with
// OnChange when the bounds moved it.
void TDateEdit::writeKeepingDate(Date date) {
    const Date kept = bounds().clamp(date);
    writeText(dateText(kept, separator()), kept != date);
}

bool TDateEdit::runExitCheck() {
    const std::string current = latinText();
    if (isBlankDateText(current, separator()))
        return true;
    if (const auto read = readDateText(current, separator(), today())) {
        writeKeepingDate(*read);
        return true;
    }
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // Posted, so the error box never opens in the middle of a focus change.
    const std::string message =
        QStringLiteral("'%1' is not a valid date").arg(text()).toStdString();
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            swallowingClicks_ = false;
            qApp->removeEventFilter(this);
            framework::reportError(message);
        },
        Qt::QueuedConnection);
    return false;
}

void TDateEdit::undoEdits() {
    if (text() == entryText_)
        return;
    writeText(entryText_.toLatin1().toStdString(), true);
    selectAll();
}

MaskEdit TDateEdit::maskEdit() const {
    MaskEdit edit;
    edit.text = latinText();
    edit.caret = static_cast<std::size_t>(cursorPosition());
    if (hasSelectedText()) {
        edit.selectionStart = static_cast<std::size_t>(selectionStart());
        edit.selectionLength = static_cast<std::size_t>(selectionLength());
    }
    return edit;
}

void TDateEdit::applyMaskEdit(const MaskEdit& edit) {
    writeText(edit.text, true);
    if (edit.hasSelection())
        setSelection(static_cast<int>(edit.selectionStart), static_cast<int>(edit.selectionLength));
    else
        setCursorPosition(static_cast<int>(edit.caret));
}

void TDateEdit::pasteIntoDate() {
    MaskEdit edit = maskEdit();
    for (QChar c : QApplication::clipboard()->text())
        if (c.unicode() < 128)
            typeIntoDate(edit, static_cast<char>(c.unicode()), separator());
    applyMaskEdit(edit);
}

// The keypad's plus and minus and the letter T write the date; the bounds apply.
bool TDateEdit::handleDateKey(QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (keypad && plain && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        setDate(dateStep(date(), event->key() == Qt::Key_Plus ? 1 : -1, today()));
        selectAll();
        return true;
    }
    const QString typed = event->text();
    if (typed == QLatin1String("t") || typed == QLatin1String("T")) {
        setDate(today());
        selectAll();
        return true;
    }
    // Plus and minus from the main keyboard are dropped without a sound.
    return typed == QLatin1String("+") || typed == QLatin1String("-");
}

bool TDateEdit::handleEditingKey(QKeyEvent* event) {
    MaskEdit edit = maskEdit();
    if (event->matches(QKeySequence::Cut)) {
        if (edit.hasSelection()) {
            copy();
            deleteInDate(edit);
            applyMaskEdit(edit);
        }
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoDate();
        return true;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() != 127 &&
        !isShortcut(event)) {
        const char16_t c = typed[0].unicode();
        if (c >= 128 || !typeIntoDate(edit, static_cast<char>(c), separator()))
            QApplication::beep();
        else
            applyMaskEdit(edit);
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        backspaceInDate(edit);
        applyMaskEdit(edit);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        deleteInDate(edit);
        applyMaskEdit(edit);
        return true;
    }
    return false;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) {
        dropDown();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (text() == entryText_) {
            event->ignore(); // nothing to undo: the key belongs to the window
            return;
        }
        undoEdits();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runExitCheck();
        return;
    }
    if (handleDateKey(event) || handleEditingKey(event))
        return;
    // Moving the caret, selecting and copying are the edit control's; nothing else may change
    // the text behind the mask's back.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
        event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Back from the calendar, a message box or a failed exit check: still the same entry.
    if (entered_)
        return;
    entered_ = true;
    entryText_ = text();
    callHandler(onEnter_);
    if (isKeyboardEntry(event))
        selectAll();
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!entered_ || isDroppedDown() || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return;
    if (runExitCheck()) {
        entered_ = false;
    } else if (event->reason() == Qt::MouseFocusReason) {
        // The click that tried to leave must not go on to press what it landed on (a button
        // would start its command with the date unread).
        swallowingClicks_ = true;
        qApp->installEventFilter(this);
    }
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (swallowingClicks_ && watched != this &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void TDateEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

void TDateEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Only what cannot break the mask: copying and selecting.
    QMenu menu(this);
    menu.addAction(QLineEdit::tr("&Copy"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(QLineEdit::tr("Select All"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button would paste the selection past the mask.
    if (event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mouseReleaseEvent(event);
}

bool TDateEdit::isDroppedDown() const {
    return calendar_ && calendar_->isVisible();
}

void TDateEdit::dropDown() {
    if (isDroppedDown())
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (!calendar_) {
        calendar_ = new CalendarPopup(clock_, this);
        calendar_->setOnAccept([this](Date picked) { pickedInCalendar(picked); });
        calendar_->setOnCancel([this] { undoEdits(); });
    }
    calendar_->start(date(), bounds());
    calendar_->adjustSize();
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* where = screen() ? screen() : QApplication::primaryScreen();
    const auto placed = placeDropDown(screenRect(field), calendar_->width(), calendar_->height(),
                                      screenRect(where->availableGeometry()));
    calendar_->move(placed.x, placed.y);
    calendar_->show();
}

void TDateEdit::pickedInCalendar(Date picked) {
    const Date kept = bounds().clamp(picked);
    writeText(dateText(kept, separator()), kept != date());
    selectAll();
}

} // namespace widgets
