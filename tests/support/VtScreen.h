#pragma once

#include <string>

struct VTerm;
struct VTermScreen;

namespace testing_support {

// A real VT100 emulator: what a person reads on a terminal after it received the bytes.
class VtScreen {
public:
    VtScreen(int rows, int columns);
    ~VtScreen();
    VtScreen(const VtScreen&) = delete;
    VtScreen& operator=(const VtScreen&) = delete;

    void feed(const std::string& bytes);
    // The characters of a row (1-based), blanks for empty cells, trailing blanks kept.
    std::string row(int row) const;
    // The cursor position, 1-based.
    int cursorRow() const;
    int cursorColumn() const;

private:
    VTerm* terminal_;
    VTermScreen* screen_;
    int columns_;
};

} // namespace testing_support
