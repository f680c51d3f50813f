/*
 * Runs posted tasks and timers on the thread that built the loop, for as long as runUntil is being
 * called. post may come from any thread: it queues the task under the mutex and wakes the waiting
 * loop. Timers add themselves to timers_ when made and remove themselves when destroyed, and only
 * the owning thread touches that list. Each pass of runUntil runs one queued task if there is one;
 * otherwise it sleeps until the earliest enabled timer is due or the limit passes, then fires that
 * timer.
 */
#include "app/console/ConsoleLoop.h"

#include "framework/ErrorReport.h"

#include <algorithm>

namespace app {

class ConsoleLoop::LoopTimer : public framework::Timer {
public:
    explicit LoopTimer(ConsoleLoop& loop) : loop_(loop) { loop_.timers_.push_back(this); }
    ~LoopTimer() override { std::erase(loop_.timers_, this); }

    // A new interval on an enabled timer counts from now, not from the timer's last start.
    void setInterval(int milliseconds) override {
        interval_ = milliseconds;
        if (enabled_)
            restart();
    }
    int interval() const override { return interval_; }
    // Enabling an enabled timer changes nothing, as with the window system's timers.
    void setEnabled(bool enabled) override {
        // Disabling leaves due_ as it is; enabling again sets a fresh due time from now.
        if (enabled && !enabled_)
            restart();
        enabled_ = enabled;
    }
    bool enabled() const override { return enabled_; }
    void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }
    void setOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

    Clock::time_point due() const { return due_; }
    // A repeating timer is restarted before its callback runs, so a callback that changes the
    // interval or disables the timer has the last word.
    void fire() {
        if (singleShot_)
            enabled_ = false;
        else
            restart();
        if (onTick_)
            framework::runGuarded(onTick_);
    }

private:
    // A negative interval counts as zero, so such a timer falls due on the next pass.
    void restart() { due_ = Clock::now() + std::chrono::milliseconds(std::max(interval_, 0)); }

    ConsoleLoop& loop_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool singleShot_ = false;
    Clock::time_point due_{};
    std::function<void()> onTick_;
};

ConsoleLoop::ConsoleLoop() : owner_(std::this_thread::get_id()) {}

ConsoleLoop::~ConsoleLoop() = default;

void ConsoleLoop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
    }
    posted_.notify_one();
}

bool ConsoleLoop::isMainThread() const {
    return std::this_thread::get_id() == owner_;
}

std::unique_ptr<framework::Timer> ConsoleLoop::createTimer() {
    return std::make_unique<LoopTimer>(*this);
}

bool ConsoleLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        const auto now = Clock::now();
        if (now >= end)
            return false;
        // The timer that falls due first, if any falls due before the limit.
        LoopTimer* next = nullptr;
        for (LoopTimer* timer : timers_)
            if (timer->enabled() && (!next || timer->due() < next->due()))
                next = timer;
        // For example, a 1000 ms timer started now under a 300 s limit wakes the loop after one
        // second.
        const auto wakeAt = next ? std::min(next->due(), end) : end;
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            posted_.wait_until(lock, wakeAt, [&] { return !tasks_.empty(); });
            if (!tasks_.empty()) {
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
        }
        // After a task the loop goes round again, so done() is checked and the next timer is
        // chosen afresh, since the task may have made, changed or destroyed timers.
        if (task) {
            framework::runGuarded(task);
            continue;
        }
        // The timer fires only if it is still registered, still enabled and its due time has
        // passed; a wake on the limit leaves it for the next pass.
        if (next && std::find(timers_.begin(), timers_.end(), next) != timers_.end() &&
            next->enabled() && Clock::now() >= next->due())
            next->fire();
    }
    return true;
}

} // namespace app
