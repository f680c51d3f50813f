/*
 * A Qt panel that drives an InstrumentTerminal from buttons. Every button goes through act, which
 * runs the instrument call, turns a thrown std::exception into the refused signal, and then
 * refreshes the status line. The counters therefore stay current even after a refused action.
 * Measurements are entered as decimals with one place and handed over as integer tenths. Each
 * control is kept out of keyboard focus or takes it only on a click, so typing reaches the
 * window's keypad handling.
 */
#include "devicesim/qt/InstrumentPanel.h"

#include "devicesim/InstrumentTerminal.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace devicesim {

namespace {

// The upper bound keeps every value the box accepts convertible to at most kMaxTenths tenths.
QDoubleSpinBox* measurementBox(double value, const QString& suffix, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0.0, kMaxTenths / 10.0);
    box->setSingleStep(0.1);
    box->setValue(value);
    box->setSuffix(suffix);
    // Only a click puts the typing here; otherwise the keyboard works the display's keypad.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// Rounds rather than truncates because a decimal such as 58.3 is held in binary only
// approximately, and times ten it can land just below 583.
int tenths(const QDoubleSpinBox* box) {
    return static_cast<int>(std::lround(box->value() * 10.0));
}

} // namespace

InstrumentPanel::InstrumentPanel(InstrumentTerminal& instrument, QWidget* parent)
    : QWidget(parent), instrument_(instrument) {
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    layout->addWidget(status_);

    auto* gradeNext = new QPushButton(tr("Grade next carcass"), this);
    gradeNext->setObjectName(QStringLiteral("gradeNext"));
    auto* repeatLast = new QPushButton(tr("Repeat last carcass"), this);
    repeatLast->setObjectName(QStringLiteral("repeatLast"));
    // Buttons never take focus, so Enter or a digit typed afterwards cannot press them again.
    for (QPushButton* button : {gradeNext, repeatLast})
        button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(gradeNext);
    layout->addWidget(repeatLast);

    given_ = new QCheckBox(tr("Use these values (otherwise random)"), this);
    given_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(given_);
    auto* values = new QFormLayout;
    backfat_ = measurementBox(15.5, tr(" mm"), this);
    loin_ = measurementBox(55.0, tr(" mm"), this);
    lean_ = measurementBox(58.3, tr(" %"), this);
    values->addRow(tr("Backfat"), backfat_);
    values->addRow(tr("Loin"), loin_);
    values->addRow(tr("Lean"), lean_);
    layout->addLayout(values);

    auto* outOfOrderRow = new QHBoxLayout;
    outOfOrderNumber_ = new QSpinBox(this);
    // The box accepts 0 through kMaxSequence, so the instrument receives only numbers in that
    // range.
    outOfOrderNumber_->setRange(0, kMaxSequence);
    outOfOrderNumber_->setFocusPolicy(Qt::ClickFocus);
    auto* outOfOrder = new QPushButton(tr("Send out-of-order number"), this);
    outOfOrder->setObjectName(QStringLiteral("outOfOrder"));
    outOfOrder->setFocusPolicy(Qt::NoFocus);
    outOfOrderRow->addWidget(outOfOrderNumber_);
    outOfOrderRow->addWidget(outOfOrder);
    layout->addLayout(outOfOrderRow);
    layout->addStretch();

    // The checkbox is read at each click, so toggling it takes effect on the next carcass without
    // reconnecting.
    connect(gradeNext, &QPushButton::clicked, this, [this] {
        act([this] {
            useGivenValues() ? instrument_.gradeNext(givenValues()) : instrument_.gradeNext();
        });
    });
    connect(repeatLast, &QPushButton::clicked, this, [this] {
        act([this] {
            useGivenValues() ? instrument_.repeatLast(givenValues()) : instrument_.repeatLast();
        });
    });
    connect(outOfOrder, &QPushButton::clicked, this,
            [this] { act([this] { instrument_.outOfOrder(outOfOrderNumber_->value()); }); });
    refresh();
}

// Refreshes after success and failure alike, since a refused action may still have changed the
// counters.
void InstrumentPanel::act(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        emit refused(QString::fromStdString(error.what()));
    }
    refresh();
}

bool InstrumentPanel::useGivenValues() const {
    return given_->isChecked();
}

// Order is backfat, loin, lean; for example 15.5 mm becomes 155.
Measurements InstrumentPanel::givenValues() const {
    return {tenths(backfat_), tenths(loin_), tenths(lean_)};
}

// A public slot, because counters also change when the station's traffic is serviced outside this
// panel.
void InstrumentPanel::refresh() {
    status_->setText(tr("Next number: %1    waiting: %2    delivered: %3")
                         .arg(instrument_.nextSequence())
                         .arg(instrument_.undelivered())
                         .arg(instrument_.delivered()));
}

} // namespace devicesim
