#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace devicesim {

// The weighing display terminal: a 4 by 20 character screen run by a VT100 emulator, with
// automatic wrap, and a keypad of 0-9, ".", "D" and Enter.
class DisplayTerminal {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 20;

    DisplayTerminal();
    ~DisplayTerminal();
    DisplayTerminal(const DisplayTerminal&) = delete;
    DisplayTerminal& operator=(const DisplayTerminal&) = delete;

    // Bytes from the station; returns what the terminal answers (replies to status queries).
    std::string receive(std::string_view bytes);

    // Row 1..4 as it reads on the glass, 20 characters, UTF-8.
    std::string row(int row) const;
    std::string screenText() const; // the four rows, each followed by "\n"
    bool contains(std::string_view text) const;

    // Cursor position, 1-based, and whether the terminal shows it.
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }

    // Called after every change of the glass or the cursor.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed();

    VTerm* vterm_;
    VTermScreen* screen_;
    std::string answer_;
    bool cursorVisible_ = true;
    std::function<void()> onChange_;

    friend struct DisplayCallbacks;
};

// The keypad: key names "0".."9", ".", "D" and "Enter" (also "CR"); the bytes each key sends.
// Empty when the name is no key.
std::string keypadBytes(std::string_view keyName);

} // namespace devicesim
