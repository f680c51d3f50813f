#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace devicesim {

class InstrumentTerminal;
struct Measurements;

// The operator's side of the grading instrument: grade the next carcass (random or given
// values), grade the last one again, or send a carcass under an out-of-order number.
class InstrumentPanel : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentPanel(InstrumentTerminal& instrument, QWidget* parent = nullptr);

public slots:
    void refresh();

signals:
    // An action the instrument refused, as text for the operator.
    void refused(const QString& why);

private:
    void act(const std::function<void()>& action);
    bool useGivenValues() const;
    Measurements givenValues() const;

    InstrumentTerminal& instrument_;
    QLabel* status_;
    QCheckBox* given_;
    QDoubleSpinBox* backfat_;
    QDoubleSpinBox* loin_;
    QDoubleSpinBox* lean_;
    QSpinBox* outOfOrderNumber_;
};

} // namespace devicesim
