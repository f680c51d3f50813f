#pragma once

#include "framework/MainThread.h"
#include "framework/Timer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

// A plain main-thread loop for the station without a window system: posted tasks run in
// order, timers fire on real time, both on the thread that created the loop.
class ConsoleLoop : public framework::MainThread, public framework::TimerFactory {
public:
    ConsoleLoop();
    ~ConsoleLoop() override;

    void post(std::function<void()> fn) override;
    bool isMainThread() const override;
    std::unique_ptr<framework::Timer> createTimer() override;

    // Runs tasks and timers until done() holds or the limit passes; returns done().
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

private:
    class LoopTimer;
    using Clock = std::chrono::steady_clock;

    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    // Main thread only.
    std::vector<LoopTimer*> timers_;
};

} // namespace app
