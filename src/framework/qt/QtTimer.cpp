/*
 * Wraps a QTimer to give the Timer interface. setEnabled keeps the rule that enabling a running
 * timer leaves its interval alone. Each timeout runs the tick callback through runGuarded.
 */
#include "framework/qt/QtTimer.h"

#include "framework/ErrorReport.h"

namespace framework {

QtTimer::QtTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A timeout that fires before setOnTick does nothing.
        if (onTick_)
            runGuarded(onTick_);
    });
}

void QtTimer::setInterval(int milliseconds) {
    timer_.setInterval(milliseconds);
}

int QtTimer::interval() const {
    return timer_.interval();
}

void QtTimer::setEnabled(bool enabled) {
    // QTimer::start on an active timer would begin its interval anew.
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

// A single-shot QTimer is already inactive when its timeout fires, which matches the rule that
// single-shot timers disable themselves before their tick.
bool QtTimer::enabled() const {
    return timer_.isActive();
}

void QtTimer::setSingleShot(bool singleShot) {
    timer_.setSingleShot(singleShot);
}

void QtTimer::setOnTick(std::function<void()> onTick) {
    onTick_ = std::move(onTick);
}

} // namespace framework
