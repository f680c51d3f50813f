#pragma once

#include "widgets/CalendarRules.h"

#include <QFrame>
#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace framework {
class Clock;
}

namespace widgets {

class CalendarDays;

// The month calendar that drops down from the date field. It lets the operator pick a day
// inside the field's bounds and hands it back; Esc or a click outside closes it without a day.
class CalendarPopup : public QFrame {
    Q_OBJECT

public:
    CalendarPopup(const framework::Clock& clock, QWidget* owner);

    // Starts a new pick at the given day (today when there is none), inside the bounds.
    void start(Date selected, const DateBounds& bounds);
    void setBounds(const DateBounds& bounds);

    Date selectedDate() const { return selected_; }
    const DateBounds& bounds() const { return bounds_; }
    Date today() const;
    std::chrono::year_month shownMonth() const;
    QString title() const;

    void setOnAccept(std::function<void(Date)> handler) { onAccept_ = std::move(handler); }
    void setOnCancel(std::function<void()> handler) { onCancel_ = std::move(handler); }

    // The day grid and where a day of the shown month sits in it (for pointing at a day).
    QWidget* dayGrid() const;
    QRect dayRect(Date date) const;

    // A click on a day: it is taken when it lies inside the bounds; either way the pick ends
    // with the day selected now.
    void clickDay(Date date);
    void select(Date date);
    void step(CalendarStep step);
    void accept();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addStepButton(CalendarStep step, const QString& objectName, const QString& hint,
                               Qt::ArrowType arrow, const QString& text);
    void refresh();
    void finish(bool accepted);

    const framework::Clock& clock_;
    Date selected_;
    DateBounds bounds_;
    bool finished_ = true;
    QLabel* title_ = nullptr;
    CalendarDays* days_ = nullptr;
    std::vector<std::pair<QToolButton*, CalendarStep>> stepButtons_;
    std::function<void(Date)> onAccept_;
    std::function<void()> onCancel_;
};

} // namespace widgets
