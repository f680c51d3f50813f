/*
 * Assembles the simulator's main window and routes every device interaction through service.
 * Socket notifiers on the terminal's and display's descriptors trigger servicing from Qt's event
 * loop whenever bytes arrive. Keypad clicks and mapped keystrokes both reach pressKey. service
 * logs any std::exception into the traffic log and refreshes the instrument panel, whose counters
 * the station's traffic can change. Display changes repaint the screen through a callback set on
 * the simulator.
 */
#include "devicesim/qt/SimulatorWindow.h"

#include "devicesim/DeviceSimulator.h"
#include "devicesim/qt/InstrumentPanel.h"
#include "devicesim/qt/KeypadWidget.h"
#include "devicesim/qt/ScreenWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QSplitter>
#include <QVBoxLayout>

namespace devicesim {

SimulatorWindow::SimulatorWindow(DeviceSimulator& simulator, QWidget* parent)
    : QMainWindow(parent), simulator_(simulator) {
    setWindowTitle(tr("DI300 device simulator"));

    // The titles show each device's path, the one the station must be pointed at.
    auto* instrumentBox = new QGroupBox(tr("Grading instrument terminal  %1")
                                            .arg(QString::fromStdString(simulator.terminalPath())));
    auto* instrumentLayout = new QVBoxLayout(instrumentBox);
    instrumentPanel_ = new InstrumentPanel(simulator.instrument(), instrumentBox);
    instrumentLayout->addWidget(instrumentPanel_);

    auto* displayBox = new QGroupBox(
        tr("Weighing display terminal  %1").arg(QString::fromStdString(simulator.displayPath())));
    auto* displayLayout = new QVBoxLayout(displayBox);
    screen_ = new ScreenWidget(simulator.display(), displayBox);
    auto* keypad = new KeypadWidget(displayBox);
    displayLayout->addWidget(screen_, 0, Qt::AlignHCenter);
    displayLayout->addWidget(keypad, 0, Qt::AlignHCenter);
    displayLayout->addStretch();

    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    // Older lines are dropped once the log holds 5000, bounding memory in long runs.
    log_->setMaximumBlockCount(5000);
    log_->setFocusPolicy(Qt::NoFocus);

    auto* devices = new QWidget;
    auto* devicesLayout = new QHBoxLayout(devices);
    devicesLayout->addWidget(instrumentBox);
    devicesLayout->addWidget(displayBox);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(devices);
    splitter->addWidget(log_);
    setCentralWidget(splitter);
    // The glass holds the focus, and the keys it does not take reach keyPressEvent here.
    screen_->setFocusPolicy(Qt::StrongFocus);
    screen_->setFocus();

    connect(keypad, &KeypadWidget::keyPressed, this, &SimulatorWindow::pressKey);
    connect(instrumentPanel_, &InstrumentPanel::refused, this, &SimulatorWindow::appendLog);
    simulator_.setOnDisplayChange([this] { screen_->update(); });

    // A read notifier fires only when bytes are waiting, so each line is serviced without polling.
    auto* terminalBytes = new QSocketNotifier(simulator.terminalFd(), QSocketNotifier::Read, this);
    connect(terminalBytes, &QSocketNotifier::activated, this,
            [this] { service([this] { simulator_.serviceTerminal(); }); });
    auto* displayBytes = new QSocketNotifier(simulator.displayFd(), QSocketNotifier::Read, this);
    connect(displayBytes, &QSocketNotifier::activated, this,
            [this] { service([this] { simulator_.serviceDisplay(); }); });
}

void SimulatorWindow::appendLog(const QString& line) {
    log_->appendPlainText(line);
}

// Keys with no keypad meaning go to QMainWindow, which keeps its normal handling.
void SimulatorWindow::keyPressEvent(QKeyEvent* event) {
    const QString key = keypadKeyFor(*event);
    if (key.isEmpty()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    pressKey(key);
}

void SimulatorWindow::pressKey(const QString& keyName) {
    // Capturing by reference is sound because service runs the work before returning.
    service([&] { simulator_.pressKey(keyName.toStdString()); });
}

// A failure is logged, not rethrown, so one bad exchange does not end the window.
void SimulatorWindow::service(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        appendLog(QString::fromStdString(error.what()));
    }
    instrumentPanel_->refresh();
}

} // namespace devicesim
