/*
 * Stands in for the event loop and clock in tests. Tasks can be posted from any thread into a
 * mutex-guarded queue and run on the thread that calls `runOne`, `runPending`, `advance` or
 * `runUntil`. Fake timers register with the loop and fire only inside `advance`, earliest deadline
 * first, and the `FakeClock` is moved forward with each one. A `std::exception` from a task or
 * tick is stored in `errors` instead of leaving the loop.
 */
#include "TestLoop.h"

#include <algorithm>
#include <limits>

namespace testing_support {

using namespace std::chrono;

framework::DateTime FakeClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeClock::set(framework::DateTime moment) {
    std::lock_guard lock(mutex_);
    now_ = moment;
}

void FakeClock::advance(milliseconds step) {
    std::lock_guard lock(mutex_);
    // Folds the time of day and the step into milliseconds since midnight. For example,
    // 23:59:59.500 plus 1000 ms gives 86,400,500, which is one day and 500 ms, so 00:00:00.500 on
    // the next date.
    const auto totalMs = ((now_.hour * 60 + now_.minute) * 60 + now_.second) * 1000LL +
                         now_.millisecond + step.count();
    const auto days = static_cast<int>(totalMs / 86'400'000);
    auto rest = totalMs % 86'400'000;
    now_.date = year_month_day{sys_days{now_.date} + std::chrono::days{days}};
    now_.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    now_.second = static_cast<int>(rest % 60);
    rest /= 60;
    now_.minute = static_cast<int>(rest % 60);
    now_.hour = static_cast<int>(rest / 60);
}

class TestLoop::FakeTimer : public framework::Timer {
public:
    // Registers itself in the loop's list and removes itself on destruction, so the loop must
    // outlive its timers.
    explicit FakeTimer(TestLoop& loop) : loop_(loop) { loop_.timers_.push_back(this); }
    ~FakeTimer() override { std::erase(loop_.timers_, this); }

    void setInterval(int milliseconds) override {
        interval_ = milliseconds;
        if (enabled_)
            restart();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override {
        // As the real timer: enabling an enabled timer keeps its running interval.
        if (enabled && !enabled_)
            restart();
        enabled_ = enabled;
    }
    bool enabled() const override { return enabled_; }
    void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }
    void setOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

    std::int64_t deadline() const { return enabled_ ? deadline_ : kNever; }
    // The timer's state is settled before the tick runs, so a tick that re-enables a single-shot
    // timer or changes the interval starts from a clean deadline.
    void fire() {
        if (singleShot_)
            enabled_ = false;
        else
            restart();
        if (onTick_)
            loop_.runTask(onTick_);
    }

    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

private:
    // At least 1 ms ahead: with an interval of 0, a repeating timer would get a deadline equal to
    // the current time and `advance` would fire it forever.
    void restart() { deadline_ = loop_.elapsedMs_ + std::max(interval_, 1); }

    TestLoop& loop_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool singleShot_ = false;
    std::int64_t deadline_ = kNever;
    std::function<void()> onTick_;
};

TestLoop::TestLoop() : owner_(std::this_thread::get_id()) {}
TestLoop::~TestLoop() = default;

void TestLoop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
    }
    posted_.notify_all();
}

bool TestLoop::isMainThread() const {
    return std::this_thread::get_id() == owner_;
}

std::unique_ptr<framework::Timer> TestLoop::createTimer() {
    return std::make_unique<FakeTimer>(*this);
}

// Only `std::exception` is caught; any other thrown type leaves the loop.
void TestLoop::runTask(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& error) {
        errors.emplace_back(error.what());
    }
}

bool TestLoop::runOne() {
    std::function<void()> task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty())
            return false;
        // The task is moved out under the lock and run after releasing it, so a task can post
        // further tasks without deadlocking.
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    runTask(task);
    return true;
}

std::size_t TestLoop::runPending() {
    std::size_t count = 0;
    while (runOne())
        ++count;
    return count;
}

// Tasks already queued run before any timer. Then each timer due by `end` fires in deadline order;
// on equal deadlines, the one registered first fires first. The tasks a tick posts run before the
// next timer is chosen, and finally the clock reaches `end` even if no timer fired.
void TestLoop::advance(milliseconds step) {
    const std::int64_t end = elapsedMs_ + step.count();
    runPending();
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* timer : timers_)
            if (timer->deadline() <= end && (!next || timer->deadline() < next->deadline()))
                next = timer;
        if (!next)
            break;
        clock_.advance(milliseconds{next->deadline() - elapsedMs_});
        elapsedMs_ = next->deadline();
        next->fire();
        runPending();
    }
    clock_.advance(milliseconds{end - elapsedMs_});
    elapsedMs_ = end;
}

// Waits in real time for posted tasks only; fake timers never fire here. When `limit` passes with
// nothing posted, it answers with `done()` as it stands then.
bool TestLoop::runUntil(const std::function<bool()>& done, milliseconds limit) {
    const auto deadline = steady_clock::now() + limit;
    while (!done()) {
        if (runOne())
            continue;
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); }))
            return done();
    }
    return true;
}

} // namespace testing_support
