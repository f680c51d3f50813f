/*
 * Models the display terminal on libvterm. receive feeds the station's bytes to the emulator,
 * whose screen callbacks report each change of the glass or cursor through changed(). Its output
 * callback gathers the terminal's own replies into answer_, which receive hands back. The glass is
 * read back cell by cell as UTF-8 text, and keypadBytes maps key names to the bytes a key sends.
 * The callbacks get this as their user pointer, so the object must stay where it was registered,
 * which is why copying is deleted.
 */
#include "devicesim/DisplayTerminal.h"

#include "framework/Exception.h"

#include <vterm.h>

namespace devicesim {

// A friend of DisplayTerminal, so these static functions, which libvterm calls with the user
// pointer, can reach its private members.
struct DisplayCallbacks {
    static DisplayTerminal& terminal(void* user) { return *static_cast<DisplayTerminal*>(user); }

    static int damage(VTermRect, void* user) {
        terminal(user).changed();
        // Returning 1 tells libvterm the event was handled.
        return 1;
    }
    static int moveCursor(VTermPos, VTermPos, int, void* user) {
        terminal(user).changed();
        return 1;
    }
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            terminal(user).cursorVisible_ = value->boolean != 0;
        terminal(user).changed();
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        terminal(user).answer_.append(bytes, length);
    }
};

namespace {

// Initialized by position, so the entries must follow the field order of VTermScreenCallbacks.
const VTermScreenCallbacks kScreenCallbacks = {
    DisplayCallbacks::damage,
    nullptr, // moverect: let the screen repaint through damage
    DisplayCallbacks::moveCursor,
    DisplayCallbacks::setTermProp,
    nullptr, // bell
    nullptr, // resize
    nullptr, // sb_pushline: the terminal has no scrollback
    nullptr, // sb_popline
};

// Encodes one code point as UTF-8; 0xB0, for instance, falls in the two-byte case and gives 0xC2
// 0xB0.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

DisplayTerminal::DisplayTerminal() : vterm_(vterm_new(kRows, kColumns)) {
    if (!vterm_)
        throw framework::Exception("The display emulator could not be created.");
    // The station speaks single bytes, not UTF-8.
    vterm_set_utf8(vterm_, 0);
    vterm_output_set_callback(vterm_, DisplayCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    vterm_screen_reset(screen_, 1);
}

DisplayTerminal::~DisplayTerminal() {
    // The screen belongs to the VTerm and is freed with it.
    vterm_free(vterm_);
}

std::string DisplayTerminal::receive(std::string_view bytes) {
    answer_.clear();
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    // Flushing reports any damage still held back before receive returns, so onChange_ sees the
    // finished update.
    vterm_screen_flush_damage(screen_);
    return std::move(answer_);
}

std::string DisplayTerminal::row(int row) const {
    std::string text;
    for (int column = 0; column < kColumns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
        // A blank cell holds no character; the space keeps the row 20 characters wide.
        if (cell.chars[0] == 0)
            text += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            appendUtf8(text, cell.chars[i]);
    }
    return text;
}

std::string DisplayTerminal::screenText() const {
    std::string text;
    for (int r = 1; r <= kRows; ++r)
        text += row(r) + "\n";
    return text;
}

bool DisplayTerminal::contains(std::string_view text) const {
    // Each row is searched on its own, so text that wraps from one row into the next is not found.
    for (int r = 1; r <= kRows; ++r)
        if (row(r).find(text) != std::string::npos)
            return true;
    return false;
}

int DisplayTerminal::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    // libvterm counts from 0, the callers from 1.
    return position.row + 1;
}

int DisplayTerminal::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col + 1;
}

void DisplayTerminal::changed() {
    if (onChange_)
        onChange_();
}

std::string keypadBytes(std::string_view keyName) {
    if (keyName.size() == 1) {
        const char key = keyName[0];
        if ((key >= '0' && key <= '9') || key == '.' || key == 'D')
            return std::string(1, key);
    }
    if (keyName == "Enter" || keyName == "ENTER" || keyName == "enter" || keyName == "CR")
        return "\r";
    return {};
}

} // namespace devicesim
