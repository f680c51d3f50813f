#pragma once

#include "framework/Timer.h"
#include "serial/PortChannel.h"

#include <memory>

namespace display {

// The blinking cursor on the weight field: each tick of Timer2 (1000 ms) shows the cursor and
// hides it again 1000 ms later. The hide comes from a single-shot timer, so the main thread
// never waits through the second. A tick that falls due while a hide is still pending runs
// right after that hide, as a window timer's tick waits for its handler to return, so show
// and hide always alternate on the line.
class CursorBlink {
public:
    static constexpr int kIntervalMs = 1000;
    static constexpr int kShownMs = 1000;

    CursorBlink(serial::PortChannel& display, framework::TimerFactory& timers);

    // Timer2 on or off; a hide already under way still goes out.
    void setEnabled(bool enabled);
    bool enabled() const { return timer2_->enabled(); }
    // Timer2 off; a cursor still shown is hidden at once: the port is about to close.
    void stop();

    void Timer2Timer();

private:
    void hideCursor();

    serial::PortChannel& display_;
    std::unique_ptr<framework::Timer> timer2_;
    std::unique_ptr<framework::Timer> hideTimer_;
    bool tickOwed_ = false;
};

} // namespace display
