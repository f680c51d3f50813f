#pragma once

#include <cstdint>

namespace serial {

// A flag that one thread raises to end another thread's wait on a device; it stays raised until
// it is cleared. An eventfd on Linux, a manual-reset event on Windows, so that a device wait can
// include it beside the device itself.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // False when the system had no resources for it.
    bool valid() const;
    void raise();
    void clear();
    // Waits until the signal is raised or timeoutMs passes (-1: no limit); true when raised.
    bool wait(int timeoutMs) const;
    // Waits for either signal: 1 when first is raised, 2 when only second is, 0 on timeout.
    static int waitEither(const WakeSignal& first, const WakeSignal& second, int timeoutMs);

    // The descriptor (Linux) or event handle (Windows) a backend waits on.
    std::intptr_t native() const { return native_; }

private:
    std::intptr_t native_;
};

} // namespace serial
