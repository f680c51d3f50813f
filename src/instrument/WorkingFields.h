#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace instrument {

// The station's working fields, shared by the instrument link, record intake, the journals,
// the display terminal and the processing run. The shell's composition owns the one instance;
// every handler that touches it runs on the main thread. Strings are Windows-1250 bytes.
struct WorkingFields {
    // Frame characters collected from the instrument since the buffer was last cleared.
    std::string TermBuffer;
    // Characters typed on the display keypad since the last commit or reset.
    std::string WeightInput;
    // The committed weight waiting for its grading record: five characters, "00000" for none;
    // empty until the display port opens for the first time (every new record is then dropped).
    std::string PendingWeight;
    // Sequence number of the last grading record accepted.
    std::int32_t LastSerial = 0;
    // Column of the entry cursor on row 2 of the display; 15 once the display port has opened.
    std::int16_t CursorCol = 0;
    // Backfat and loin of the last record: whole millimetres, decimal, no leading zeros.
    std::string BackfatText;
    std::string LoinText;
    // The program directory, ending with a path separator.
    std::string AppDir;
    std::string GradingJournalPath;
    std::string WeightJournalPath;
    std::string DayFilePath;
    // The manual categories for carcasses over 120 kg, read at start-up.
    std::vector<std::string> ManualCategories;
    std::string VersionText;
};

} // namespace instrument
