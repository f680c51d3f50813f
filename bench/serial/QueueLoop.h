#pragma once

// The main thread's loop of the serial benchmarks: posted tasks run in order on the thread that
// runs it, without Qt, so the Linux and the Windows builds measure the same delivery.

#include "framework/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace bench_serial {

class QueueLoop : public framework::MainThread {
public:
    void post(std::function<void()> fn) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(fn));
        }
        posted_.notify_one();
    }
    bool isMainThread() const override { return std::this_thread::get_id() == owner_; }

    // Runs tasks until done() holds or nothing comes for the idle limit; whoever makes done()
    // hold from another thread posts once more to wake the loop.
    void runUntil(const std::function<bool()>& done,
                  std::chrono::seconds idleLimit = std::chrono::hours(24)) {
        owner_ = std::this_thread::get_id();
        std::unique_lock lock(mutex_);
        while (!done()) {
            if (!posted_.wait_for(lock, idleLimit, [&] { return !tasks_.empty(); }))
                return;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

private:
    std::thread::id owner_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace bench_serial
