/*
 * Wraps a libvterm terminal so tests can read what a byte stream leaves on screen. The constructor
 * creates the terminal and its screen layer. feed passes bytes to the parser. row and the cursor
 * getters read cells and cursor position back through libvterm's 0-based positions and convert
 * them to 1-based numbers.
 */
#include "VtScreen.h"

#include <stdexcept>
#include <vterm.h>

namespace testing_support {

VtScreen::VtScreen(int rows, int columns)
    : terminal_(vterm_new(rows, columns)), screen_(nullptr), columns_(columns) {
    if (!terminal_)
        throw std::runtime_error("vterm_new failed");
    // UTF-8 decoding is off, so each byte is one character and never part of a multibyte sequence.
    vterm_set_utf8(terminal_, 0);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_reset(screen_, 1);
}

VtScreen::~VtScreen() {
    vterm_free(terminal_);
}

void VtScreen::feed(const std::string& bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
}

std::string VtScreen::row(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
        const uint32_t c = cell.chars[0];
        // A cell that was never written holds 0 and reads as a blank. Any character outside ASCII
        // reads as '?', so a row always has exactly columns_ characters.
        text += (c == 0) ? ' ' : (c < 0x80 ? static_cast<char>(c) : '?');
    }
    return text;
}

int VtScreen::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
    return pos.row + 1;
}

int VtScreen::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
    return pos.col + 1;
}

} // namespace testing_support
