#pragma once

#include <functional>

namespace framework {

// Runs work on the main thread. The shell implements it with a queued call into the
// application object; tests drive a loop of their own.
class MainThread {
public:
    virtual ~MainThread() = default;

    // Queues fn to run later on the main thread; tasks run in the order they were posted.
    // Safe to call from any thread.
    virtual void post(std::function<void()> fn) = 0;

    // True when called on the main thread (a thread-sync delivery from the main thread itself
    // must run directly instead of waiting for itself).
    virtual bool isMainThread() const = 0;
};

} // namespace framework
