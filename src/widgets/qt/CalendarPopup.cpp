/*
 * Draws and drives the drop-down month calendar: a title row with four step buttons around a month
 * title, over a CalendarDays grid that paints the shown month and turns left clicks into days. All
 * state lives in the popup. selected_ is the one picked day, the shown month is always its month,
 * and bounds_ limits it. Every change goes through select, which clamps the day, and then refresh,
 * which rewrites the title, enables the step buttons and repaints the grid. start opens a pick,
 * and accept, cancel or hiding ends it through finish, which calls the accept or cancel handler at
 * most once per start.
 */
#include "widgets/qt/CalendarPopup.h"

#include "framework/Clock.h"
#include "framework/ErrorReport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace widgets {

using namespace std::chrono;

// Seven columns, Monday first: a row of weekday names over six rows of days.
class CalendarDays : public QWidget {
public:
    // Cell size comes from the font: the width of two digits plus 14 pixels, and the line height
    // plus 6. With a 14-pixel "00" and a 16-pixel line, a cell is 28 by 22 and the fixed grid is
    // 196 by 154. NoFocus keeps the keys with the popup.
    explicit CalendarDays(CalendarPopup& popup) : QWidget(&popup), popup_(popup) {
        setFocusPolicy(Qt::NoFocus);
        const QFontMetrics metrics(font());
        cell_ = QSize(metrics.horizontalAdvance(QStringLiteral("00")) + 14, metrics.height() + 6);
        setFixedSize(cell_.width() * 7, cell_.height() * 7);
    }

    QRect cellRect(int row, int column) const {
        return QRect(column * cell_.width(), row * cell_.height(), cell_.width(), cell_.height());
    }

    // Row 0 holds the weekday names; days fill rows 1 to 6.
    std::optional<Date> dateAt(QPoint point) const {
        // Integer division truncates toward zero, so a point just left of or above the grid would
        // land in row or column 0; the sign tests below reject those points.
        const int row = point.y() / cell_.height();
        const int column = point.x() / cell_.width();
        if (point.x() < 0 || point.y() < 0 || row < 1 || row > 6 || column > 6)
            return std::nullopt;
        // The index (row-1)*7+column runs from 0 to 41, so the month grid must hold at least 42
        // days, in the same column order as the header.
        return monthGrid(popup_.shownMonth())[static_cast<std::size_t>((row - 1) * 7 + column)];
    }

    // Searches the shown month's grid one day at a time; a day that is not on it gives an empty
    // QRect.
    QRect rectOf(Date date) const {
        const auto grid = monthGrid(popup_.shownMonth());
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (grid[i] == date)
                return cellRect(static_cast<int>(i / 7) + 1, static_cast<int>(i % 7));
        return {};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& colors = palette();
        painter.fillRect(rect(), colors.base());
        const QLocale locale;
        // QLocale numbers days from 1 for Monday to 7 for Sunday, so columns 5 and 6 are Saturday
        // and Sunday, and both get red names.
        for (int column = 0; column < 7; ++column) {
            painter.setPen(column >= 5 ? QColor(Qt::red) : colors.color(QPalette::Text));
            painter.drawText(cellRect(0, column), Qt::AlignCenter,
                             locale.dayName(column + 1, QLocale::ShortFormat));
        }
        const auto shown = popup_.shownMonth();
        const auto grid = monthGrid(shown);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const Date date = grid[i];
            const QRect cell = cellRect(static_cast<int>(i / 7) + 1, static_cast<int>(i % 7));
            const bool selected = date == popup_.selectedDate();
            QColor ink = isWeekend(date) ? QColor(Qt::red) : colors.color(QPalette::Text);
            // The selection's ground and ink override the dimming; today's sunken frame is drawn
            // on top of whichever ground the cell has.
            if (selected) {
                painter.fillRect(cell, colors.highlight());
                ink = colors.color(QPalette::HighlightedText);
            } else if (year_month{date.year(), date.month()} != shown ||
                       !popup_.bounds().contains(date)) {
                ink.setAlpha(110); // other months' days and days that cannot be chosen
            }
            if (date == popup_.today())
                qDrawShadePanel(&painter, cell.adjusted(1, 1, -1, -1), colors, true, 1);
            painter.setPen(ink);
            painter.drawText(cell, Qt::AlignCenter, QString::number(unsigned{date.day()}));
        }
    }

    // Only a release of the left button with no modifier picks a day; a release outside the day
    // rows gives no date and is ignored.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
            return;
        if (const auto date = dateAt(event->position().toPoint()))
            popup_.clickDay(*date);
    }

private:
    CalendarPopup& popup_;
    QSize cell_;
};

// Until start is called, the selection is today and both bounds are null. finished_ starts true,
// so hiding the popup before a start calls no handler.
CalendarPopup::CalendarPopup(const framework::Clock& clock, QWidget* owner)
    : QFrame(owner, Qt::Popup), clock_(clock),
      selected_(clock.today()), bounds_{framework::kNullDate, framework::kNullDate} {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(addStepButton(CalendarStep::YearBack, QStringLiteral("previousYear"),
                                      QStringLiteral("Previous Year"), Qt::NoArrow,
                                      QStringLiteral("\u00ab")));
    titleRow->addWidget(addStepButton(CalendarStep::MonthBack, QStringLiteral("previousMonth"),
                                      QStringLiteral("Previous Month"), Qt::LeftArrow, {}));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setAlignment(Qt::AlignCenter);
    // The filter lets eventFilter turn a double click on the title into a jump to today.
    title_->installEventFilter(this);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(addStepButton(CalendarStep::MonthOn, QStringLiteral("nextMonth"),
                                      QStringLiteral("Next Month"), Qt::RightArrow, {}));
    titleRow->addWidget(addStepButton(CalendarStep::YearOn, QStringLiteral("nextYear"),
                                      QStringLiteral("Next Year"), Qt::NoArrow,
                                      QStringLiteral("\u00bb")));
    days_ = new CalendarDays(*this);
    days_->setObjectName(QStringLiteral("days"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(titleRow);
    layout->addWidget(days_);
    // Sets the first title and the step buttons' enabled states.
    refresh();
}

QToolButton* CalendarPopup::addStepButton(CalendarStep step, const QString& objectName,
                                          const QString& hint, Qt::ArrowType arrow,
                                          const QString& text) {
    // The buttons take no focus, so arrow keys and Enter keep reaching the popup's keyPressEvent.
    // Each button is kept in stepButtons_ so that refresh can enable or disable it through
    // canStepMonth.
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(text);
    connect(button, &QToolButton::clicked, this, [this, step] { this->step(step); });
    stepButtons_.emplace_back(button, step);
    return button;
}

// finished_ is cleared so the end of this pick calls a handler again. A day that is not usable
// falls back to today, and the day is then clamped into the bounds. If the clamped day is not
// usable, the selection is today, even outside the bounds.
void CalendarPopup::start(Date selected, const DateBounds& bounds) {
    finished_ = false;
    bounds_ = bounds;
    const Date first = isUsableDate(selected) ? selected : today();
    selected_ = isUsableDate(bounds_.clamp(first)) ? bounds_.clamp(first) : today();
    refresh();
}

// Re-selecting the current day clamps it into the new bounds and refreshes the step buttons.
void CalendarPopup::setBounds(const DateBounds& bounds) {
    bounds_ = bounds;
    select(selected_);
}

Date CalendarPopup::today() const {
    return clock_.today();
}

year_month CalendarPopup::shownMonth() const {
    return {selected_.year(), selected_.month()};
}

QString CalendarPopup::title() const {
    return title_->text();
}

QWidget* CalendarPopup::dayGrid() const {
    return days_;
}

QRect CalendarPopup::dayRect(Date date) const {
    return days_->rectOf(date);
}

// When clamping yields a day that is not usable, the old selection stays; the display is refreshed
// either way.
void CalendarPopup::select(Date date) {
    const Date kept = bounds_.clamp(date);
    if (isUsableDate(kept))
        selected_ = kept;
    refresh();
}

// A day of a neighbouring month that lies inside the bounds is selected like any day of the shown
// month.
void CalendarPopup::clickDay(Date date) {
    if (bounds_.contains(date))
        select(date);
    accept();
}

void CalendarPopup::step(CalendarStep step) {
    select(stepSelection(selected_, step, bounds_));
}

void CalendarPopup::accept() {
    finish(true);
}

void CalendarPopup::cancel() {
    finish(false);
}

// finished_ is set before hide, because hiding runs hideEvent, which calls finish(false). The flag
// turns that nested call, and any later accept or cancel, into nothing until the next start.
void CalendarPopup::finish(bool accepted) {
    if (finished_)
        return;
    finished_ = true;
    hide();
    if (accepted && onAccept_) {
        const Date picked = selected_;
        framework::runGuarded([&] { onAccept_(picked); });
    } else if (!accepted && onCancel_) {
        framework::runGuarded(onCancel_);
    }
}

// The title is the locale's stand-alone long month name, then a comma and the year.
void CalendarPopup::refresh() {
    const auto shown = shownMonth();
    title_->setText(QStringLiteral("%1, %2")
                        .arg(QLocale().standaloneMonthName(
                            static_cast<int>(unsigned{shown.month()}), QLocale::LongFormat))
                        .arg(static_cast<int>(shown.year())));
    for (auto& [button, buttonStep] : stepButtons_)
        button->setEnabled(canStepMonth(shown, buttonStep, bounds_));
    days_->update();
}

// Handled keys are accepted; any other key goes to QFrame and is returned as QFrame left it. Plus
// and minus count only from the keypad, and Ctrl turns the page keys into year steps.
void CalendarPopup::keyPressEvent(QKeyEvent* event) {
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_T:
        select(today());
        break;
    case Qt::Key_Left:
        step(CalendarStep::DayBack);
        break;
    case Qt::Key_Right:
        step(CalendarStep::DayOn);
        break;
    case Qt::Key_Up:
        step(CalendarStep::WeekBack);
        break;
    case Qt::Key_Down:
        step(CalendarStep::WeekOn);
        break;
    case Qt::Key_PageUp:
        step(control ? CalendarStep::YearBack : CalendarStep::MonthBack);
        break;
    case Qt::Key_PageDown:
        step(control ? CalendarStep::YearOn : CalendarStep::MonthOn);
        break;
    case Qt::Key_Minus:
        if (keypad)
            step(CalendarStep::DayBack);
        break;
    case Qt::Key_Plus:
        if (keypad)
            step(CalendarStep::DayOn);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        break;
    case Qt::Key_Escape:
        cancel();
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CalendarPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    finish(false); // a click outside closes the popup without a day
}

bool CalendarPopup::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the double click from reaching the label.
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        select(today());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace widgets
