/*
 * Builds the VT100 escape sequences for the 4-by-20 weighing terminal, each returned string being
 * one port write. Record repaints save the cursor, move to column 1 of a row, write the text and
 * restore the cursor, so rows are overwritten in place. Each sequence ends by moving the cursor to
 * row 2 at a chosen column.
 */
#include "display/ScreenSequences.h"

namespace display {

namespace {

const std::string ESC = "\x1b";

// For example, column 15 gives ESC "[2;15H".
std::string row2Column(std::int16_t column) {
    return ESC + "[2;" + std::to_string(column) + "H";
}

// A row rewritten from column 1, the cursor saved before and restored after.
std::string rowText(int row, const std::string& text) {
    // ESC 7 saves the cursor before the row write and ESC 8 restores it afterwards.
    return ESC + "7" + ESC + "[" + std::to_string(row) + ";1H" + text + ESC + "8";
}

std::string weightRow(const std::string& weight) {
    return rowText(2, "HAS.SULY(KG): " + weight);
}

} // namespace

std::string initialScreenFirst() {
    // Turns on automatic wrap, clears the screen and homes the cursor; the first row's text is
    // exactly 20 characters long.
    return ESC + "[?7h" + ESC + "[2J" + ESC + "[H" + "VAG.SORSZAM:  00000 ";
}

std::string initialScreenSecond() {
    // No cursor movement between the rows: automatic wrap breaks the text every 20 characters.
    return "HAS.SULY(KG): 000.0 "
           "SZAL:00mm  KAR:00mm "
           "SZINHUS %:     00.0" +
           row2Column(15);
}

std::string recordScreen(const instrument::RecordScreenValues& values) {
    return rowText(1, "VAG.SORSZAM:  " + values.sequence) + weightRow(values.weight) +
           rowText(3, "SZAL:" + values.backfat + "mm  KAR:" + values.loin + "mm") +
           rowText(4, "SZINHUS %:     " + values.lean) + row2Column(values.column);
}

std::string weightEcho(const std::string& typed, std::int16_t column) {
    return weightRow(typed) + row2Column(column);
}

std::string commitEchoFirst(const std::string& weight, std::int16_t column) {
    return weightRow(weight) + row2Column(column);
}

std::string commitEchoSecond() {
    // ESC 8 returns to the position most recently saved, then the cursor is parked on row 2,
    // column 15.
    return ESC + "8" + row2Column(15);
}

// Private mode 25 shows the cursor with "h" and hides it with "l".
std::string cursorShow() {
    return ESC + "[?25h";
}

std::string cursorHide() {
    return ESC + "[?25l";
}

} // namespace display
