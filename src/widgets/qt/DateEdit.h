#pragma once

#include "widgets/DateMask.h"
#include "widgets/DateRules.h"

#include <QLineEdit>
#include <functional>

class QToolButton;

namespace framework {
class Clock;
}

namespace widgets {

class CalendarPopup;

// The slaughter date field: a masked line "yyyy.mm.dd" (the station's date separator between
// the parts, a blank in every empty digit place) with a button at its right edge that drops down
// a month calendar. It holds a date or no date (framework::kNullDate), keeps every date it is
// given inside MinDate..MaxDate, and checks a typed date when the operator leaves it or presses
// Enter; an unreadable text is reported as "'<text>' is not a valid date" through the standard
// error report, with the focus kept in the field.
//
// "Today" comes from the clock the field is given (it must outlive the field). Handlers are
// plain callbacks, each called through framework::runGuarded. OnChange fires after every change
// of the text, except a re-writing by the exit check that keeps the date read; OnEnter fires
// when the focus comes into the field, after the field has noted its text for Esc.
// setText() places characters into the digit places; it hides QLineEdit::setText, so write the
// field through a TDateEdit. text() is always the ten characters.
class TDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDateEdit(const framework::Clock& clock, QWidget* parent = nullptr);
    ~TDateEdit() override;

    // The text read as a date; the null date when it cannot be read.
    Date date() const;
    void setDate(Date date);
    Date minDate() const { return minDate_; }
    Date maxDate() const { return maxDate_; }
    void setMinDate(Date date);
    void setMaxDate(Date date);
    void setText(const QString& text);

    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
    void setOnEnter(std::function<void()> handler) { onEnter_ = std::move(handler); }

    void dropDown();
    bool isDroppedDown() const;
    // The drop-down calendar; it exists from the first drop-down on.
    CalendarPopup* calendar() const { return calendar_; }
    QToolButton* dropDownButton() const { return button_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char separator() const;
    std::string latinText() const;
    Date today() const;
    DateBounds bounds() const { return {minDate_, maxDate_}; }
    void writeText(const std::string& text, bool notify);
    void writeKeepingDate(Date date);
    bool runExitCheck();
    void undoEdits();
    void pickedInCalendar(Date date);
    MaskEdit maskEdit() const;
    void applyMaskEdit(const MaskEdit& edit);
    void pasteIntoDate();
    bool handleDateKey(QKeyEvent* event);
    bool handleEditingKey(QKeyEvent* event);

    const framework::Clock& clock_;
    Date minDate_;
    Date maxDate_;
    QString entryText_;
    bool entered_ = false;
    bool swallowingClicks_ = false;
    QToolButton* button_ = nullptr;
    CalendarPopup* calendar_ = nullptr;
    std::function<void()> onChange_;
    std::function<void()> onEnter_;
};

} // namespace widgets
