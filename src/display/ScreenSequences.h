#pragma once

#include "instrument/RecordDisplay.h"

#include <cstdint>
#include <string>

namespace display {

// The bytes the station sends to the weighing display terminal (4 rows by 20 columns, VT100
// style, automatic wrap). Each function gives one write to the port.

// The empty screen, in two writes: 32 bytes, then 66 bytes that fill rows 2 to 4 by wrapping
// and leave the cursor on row 2, column 15.
std::string initialScreenFirst();
std::string initialScreenSecond();

// Every row rewritten from column 1 between a cursor save and restore, nothing erased, then
// the cursor to row 2 at the given column.
std::string recordScreen(const instrument::RecordScreenValues& values);

// Row 2 with the typed weight (five characters), cursor to row 2 at column.
std::string weightEcho(const std::string& typed, std::int16_t column);

// The commit, in two writes: the weight on row 2, then the cursor parked on column 15.
std::string commitEchoFirst(const std::string& weight, std::int16_t column);
std::string commitEchoSecond();

std::string cursorShow();
std::string cursorHide();

} // namespace display
