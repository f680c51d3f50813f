#pragma once

#include <QMainWindow>
#include <functional>

class QPlainTextEdit;
class QSocketNotifier;

namespace devicesim {

class DeviceSimulator;
class InstrumentPanel;
class ScreenWidget;

// Both devices in one window: the instrument's operator panel on the left, the display
// terminal's screen and keypad on the right, the traffic log below. The computer's keyboard
// works the keypad.
class SimulatorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SimulatorWindow(DeviceSimulator& simulator, QWidget* parent = nullptr);

public slots:
    void appendLog(const QString& line);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressKey(const QString& keyName);
    void service(const std::function<void()>& work);

    DeviceSimulator& simulator_;
    InstrumentPanel* instrumentPanel_;
    ScreenWidget* screen_;
    QPlainTextEdit* log_;
};

} // namespace devicesim
