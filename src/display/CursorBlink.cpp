#include "display/CursorBlink.h"

#include "display/ScreenSequences.h"
#include "framework/ErrorReport.h"

#include <exception>

namespace display {

CursorBlink::CursorBlink(serial::PortChannel& display, framework::TimerFactory& timers)
    : display_(display), timer2_(timers.createTimer()), hideTimer_(timers.createTimer()) {
    timer2_->setInterval(kIntervalMs);
    timer2_->setEnabled(false);
    timer2_->setOnTick([this] { Timer2Timer(); });
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(kShownMs);
    hideTimer_->setEnabled(false);
    hideTimer_->setOnTick([this] { hideCursor(); });
}

void CursorBlink::setEnabled(bool enabled) {
    if (!enabled)
        tickOwed_ = false;
    timer2_->setEnabled(enabled);
}

void CursorBlink::stop() {
    setEnabled(false);
    if (!hideTimer_->enabled())
        return;
    hideTimer_->setEnabled(false);
    // The blink step ends here, or the terminal would keep showing the cursor. The port is
    // closing: a failure is told, but must not keep it open.
    try {
        display_.WriteText(cursorHide());
    } catch (const std::exception& error) {
        framework::reportError(error.what());
    }
}

void CursorBlink::Timer2Timer() {
    if (hideTimer_->enabled()) {
        tickOwed_ = true;
        return;
    }
    display_.WriteText(cursorShow());
    hideTimer_->setEnabled(true);
}

void CursorBlink::hideCursor() {
    const bool owed = tickOwed_ && timer2_->enabled();
    tickOwed_ = false;
    display_.WriteText(cursorHide());
    if (owed)
        Timer2Timer();
}

} // namespace display
