#pragma once

#include "display/CursorBlink.h"
#include "instrument/WorkingFields.h"
#include "serial/PortChannel.h"

namespace display {

// Weight entry on the display terminal's keypad: digits and points are collected in
// WeightInput and echoed on row 2, "D" deletes, CR commits the weight as PendingWeight.
// While a committed weight waits for its grading record the keypad bytes stay unread in the
// port. The display port hands its events to the main thread, so these handlers never run
// beside record intake; a failing write or purge raises to the caller's guard.
class WeightKeypad {
public:
    static constexpr std::int16_t kFirstWeightColumn = 15;
    // The most characters the typed text keeps. A weight needs five ("120.5"); the rest is
    // room for slips. Digits and points beyond it are ignored as unknown keys are (they only
    // echo), so keypad noise without Enter can neither grow the text nor run the cursor
    // column past what the screen sequences can express.
    static constexpr std::size_t kMaxTypedLength = 16;

    WeightKeypad(instrument::WorkingFields& fields, serial::PortChannel& display,
                 CursorBlink& blink);

    void DisplayRxChar(int count);
    void DisplayRxFlag();

    // A committed weight holds a digit from 1 to 9 (000.0 does not block the keypad).
    bool weightWaiting() const;

private:
    void take(char key);
    void resetEntry();

    instrument::WorkingFields& fields_;
    serial::PortChannel& display_;
    CursorBlink& blink_;
};

} // namespace display
