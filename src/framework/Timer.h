#pragma once

#include <functional>
#include <memory>

namespace framework {

// A main-thread timer with the window timer's behaviour: while enabled it ticks every
// interval. Enabling a disabled timer starts a fresh interval; enabling an enabled one changes
// nothing, so a caller that enables it on every event cannot hold its tick off. Single-shot
// timers disable themselves before their one tick.
class Timer {
public:
    virtual ~Timer() = default;

    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual void setOnTick(std::function<void()> onTick) = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

} // namespace framework
