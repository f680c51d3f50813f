#pragma once

#include <cstddef>
#include <string>

namespace widgets {

// The date field's text while the operator edits it: digits overwrite their places, the caret
// steps over the separators, and nothing can remove a separator.
struct MaskEdit {
    std::string text;
    std::size_t caret = 0;
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;

    bool hasSelection() const { return selectionLength > 0; }
};

// A typed character. Returns false when the field refuses it (the field then beeps); a refused
// character leaves the edit untouched.
bool typeIntoDate(MaskEdit& edit, char c, char separator);

// Backspace and Delete turn digits back into blanks.
void backspaceInDate(MaskEdit& edit);
void deleteInDate(MaskEdit& edit);

} // namespace widgets
