#include "display/WeightKeypad.h"

#include "display/ScreenSequences.h"
#include "instrument/FrameLayout.h"

#include <string_view>

namespace display {

using instrument::PadStr;

WeightKeypad::WeightKeypad(instrument::WorkingFields& fields, serial::PortChannel& display,
                           CursorBlink& blink)
    : fields_(fields), display_(display), blink_(blink) {}

bool WeightKeypad::weightWaiting() const {
    return fields_.PendingWeight.find_first_of("123456789") != std::string::npos;
}

void WeightKeypad::DisplayRxChar(int count) {
    if (weightWaiting())
        return;
    std::string keys;
    display_.ReadText(keys, count);
    for (const char key : keys)
        take(key);
}

void WeightKeypad::take(char key) {
    if (std::string_view("1234567890.").find(key) != std::string_view::npos &&
        fields_.WeightInput.size() < kMaxTypedLength) {
        fields_.WeightInput += key;
        ++fields_.CursorCol;
    } else if (key == 'D') {
        if (!fields_.WeightInput.empty())
            fields_.WeightInput.pop_back();
        if (fields_.CursorCol > kFirstWeightColumn)
            --fields_.CursorCol;
    }
    // Every byte echoes, even one that changed nothing; a leading point is refused silently.
    if (!fields_.WeightInput.empty() && fields_.WeightInput.front() == '.') {
        resetEntry();
        return;
    }
    display_.WriteText(weightEcho(PadStr(fields_.WeightInput, ' ', false, 5), fields_.CursorCol));
}

void WeightKeypad::DisplayRxFlag() {
    if (fields_.WeightInput.empty()) {
        resetEntry();
        return;
    }
    blink_.setEnabled(false);
    fields_.PendingWeight = PadStr(fields_.WeightInput, '0', true, 5);
    // The weight is committed before anything is written: when the echo or the purge fails,
    // the entry is still reset and the blink resumes, so the next weight starts clean.
    try {
        display_.WriteText(commitEchoFirst(fields_.PendingWeight, fields_.CursorCol));
        display_.WriteText(commitEchoSecond());
        // Keys typed after the CR go; the echoes just written may still sit in the driver's
        // transmit queue and must reach the screen.
        display_.PurgeBuffers(true, false);
    } catch (...) {
        resetEntry();
        blink_.setEnabled(true);
        throw;
    }
    resetEntry();
    blink_.setEnabled(true);
}

void WeightKeypad::resetEntry() {
    fields_.WeightInput.clear();
    fields_.CursorCol = kFirstWeightColumn;
}

} // namespace display
