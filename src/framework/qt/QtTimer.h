/*
 * Declares the Qt-backed Timer and the factory whose createTimer hands the caller a new QtTimer it
 * owns. The QTimer is a member, so its ticks end when the QtTimer is destroyed.
 */
#pragma once

#include "framework/Timer.h"

#include <QTimer>

namespace framework {

// A Timer on QTimer; ticks pass through the error guard.
class QtTimer : public Timer {
public:
    QtTimer();

    void setInterval(int milliseconds) override;
    int interval() const override;
    void setEnabled(bool enabled) override;
    bool enabled() const override;
    void setSingleShot(bool singleShot) override;
    void setOnTick(std::function<void()> onTick) override;

private:
    QTimer timer_;
    // Empty until setOnTick is called.
    std::function<void()> onTick_;
};

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<QtTimer>(); }
};

} // namespace framework
