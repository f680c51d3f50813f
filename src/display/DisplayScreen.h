#pragma once

#include "display/CursorBlink.h"
#include "instrument/JournalView.h"
#include "instrument/RecordDisplay.h"
#include "instrument/WorkingFields.h"
#include "serial/PortChannel.h"

namespace display {

// The screen of the weighing display terminal: painted when the port opens, repainted after
// each grading record, the cursor blinking on the weight field while the port is open.
// Main thread only; each sequence goes to the port in whole writes.
class DisplayScreen : public instrument::RecordDisplay {
public:
    DisplayScreen(instrument::WorkingFields& fields, serial::PortChannel& display,
                  const instrument::JournalView& grading, const instrument::JournalView& weight,
                  CursorBlink& blink);

    // After the port opened: resets the keypad entry, shows the day's last record (restoring
    // LastSerial, BackfatText and LoinText from it) or the empty screen, starts the blink.
    // A failing write or a last line that does not read raises, and the blink does not start.
    void DisplayStart();
    // Before the port closes: the blink stops; the screen keeps what it shows.
    void DisplayStop();

    void showRecord(const instrument::RecordScreenValues& values) override;

private:
    void showLastRecord();

    instrument::WorkingFields& fields_;
    serial::PortChannel& display_;
    const instrument::JournalView& grading_;
    const instrument::JournalView& weight_;
    CursorBlink& blink_;
};

} // namespace display
