/*
 * Paints the weighing terminal's screen from the day's journals. At start it clears the keypad
 * entry, then either repaints the last grading record with the weight journal's last line or
 * writes the two-part empty screen, and finally enables the cursor blink. The shared working
 * fields carry the measurements and the serial number between this screen and the rest of the
 * station.
 */
#include "display/DisplayScreen.h"

#include "display/ScreenSequences.h"
#include "instrument/DailyJournals.h"
#include "instrument/FrameLayout.h"

namespace display {

using namespace instrument;

DisplayScreen::DisplayScreen(WorkingFields& fields, serial::PortChannel& display,
                             const JournalView& grading, const JournalView& weight,
                             CursorBlink& blink)
    : fields_(fields), display_(display), grading_(grading), weight_(weight), blink_(blink) {}

void DisplayScreen::DisplayStart() {
    fields_.WeightInput.clear();
    // Column 15 is where the weight begins on row 2, right after the 14-character label
    // "HAS.SULY(KG): ".
    fields_.CursorCol = 15;
    // All zeros means no weight is waiting, so the keypad accepts input again.
    fields_.PendingWeight = "00000";
    if (grading_.count() > 0) {
        showLastRecord();
    } else {
        display_.WriteText(initialScreenFirst());
        display_.WriteText(initialScreenSecond());
    }
    blink_.setEnabled(true);
}

void DisplayScreen::showLastRecord() {
    const std::string last = grading_.lastLine();
    // The measurements are stored as plain numbers and zero-padded to two characters only for the
    // screen.
    fields_.BackfatText = std::to_string(measurementMillimetres(last, kBackfatColumns));
    fields_.LoinText = std::to_string(measurementMillimetres(last, kLoinColumns));
    // A hand-edited weight journal may have no line to show: the field keeps its old digits.
    showRecord({columnText(last, kSequenceColumns),
                columnText(lastLineOrEmpty(weight_), kWeightLineWeightColumns),
                PadStr(fields_.BackfatText, '0', true, 2), PadStr(fields_.LoinText, '0', true, 2),
                columnText(last, kLeanColumns), fields_.CursorCol});
    // Set after the screen write, so a failing write leaves the previous serial in place.
    fields_.LastSerial = readWholeNumber(last, kSequenceColumns);
}

void DisplayScreen::DisplayStop() {
    blink_.stop();
}

void DisplayScreen::showRecord(const RecordScreenValues& values) {
    display_.WriteText(recordScreen(values));
}

} // namespace display
