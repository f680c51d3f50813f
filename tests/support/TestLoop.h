#pragma once

#include "framework/Clock.h"
#include "framework/MainThread.h"
#include "framework/Timer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A clock the test sets and moves by hand.
class FakeClock : public framework::Clock {
public:
    explicit FakeClock(framework::DateTime start = {std::chrono::year{2024} / 3 / 15, 14, 7, 0, 0})
        : now_(start) {}
    framework::DateTime now() const override;
    void set(framework::DateTime moment);
    void advance(std::chrono::milliseconds step);

private:
    mutable std::mutex mutex_;
    framework::DateTime now_;
};

// Records the protocol waits instead of sleeping.
class FakeSleeper : public framework::Sleeper {
public:
    void sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<int> sleeps;
};

// The main thread of a test: posted tasks wait until the test runs them, and timers fire
// when the test moves the fake clock, in deadline order, so timing is deterministic.
class TestLoop : public framework::MainThread, public framework::TimerFactory {
public:
    TestLoop();
    ~TestLoop() override;

    void post(std::function<void()> fn) override;
    bool isMainThread() const override;
    std::unique_ptr<framework::Timer> createTimer() override;

    FakeClock& clock() { return clock_; }

    // Runs every task queued so far and those they queue; returns how many ran.
    std::size_t runPending();
    // Moves the clock forward, firing every timer that falls due (and the tasks they post).
    void advance(std::chrono::milliseconds step);
    // For tests with real threads: runs posted tasks as they arrive until done() holds or the
    // real-time limit passes. Returns done().
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Exceptions that escaped posted tasks or timer ticks (as the error report would show).
    std::vector<std::string> errors;

private:
    class FakeTimer;
    friend class FakeTimer;

    bool runOne();
    void runTask(const std::function<void()>& task);

    std::thread::id owner_;
    FakeClock clock_;
    std::int64_t elapsedMs_ = 0;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    std::vector<FakeTimer*> timers_;
};

} // namespace testing_support
