/*
 * Edits the fixed-width date text in place. Typing overwrites a digit place and advances the
 * caret, the separator key jumps past the next separator, and Backspace and Delete blank a digit.
 * Every write skips separator indexes, which keeps the separators where they are.
 */
#include "widgets/DateMask.h"

#include "widgets/DateRules.h"

#include <algorithm>

namespace widgets {

namespace {

void blankSelection(MaskEdit& edit) {
    const std::size_t end = std::min(edit.selectionStart + edit.selectionLength, edit.text.size());
    for (std::size_t i = edit.selectionStart; i < end; ++i)
        if (!isSeparatorIndex(i))
            edit.text[i] = ' ';
    edit.caret = edit.selectionStart;
    edit.selectionLength = 0;
}

void collapseSelection(MaskEdit& edit) {
    if (edit.hasSelection())
        edit.caret = edit.selectionStart;
    edit.selectionLength = 0;
}

} // namespace

bool typeIntoDate(MaskEdit& edit, char c, char separator) {
    // The caret moves just past the next separator at or after it: in "2024.  .  " a caret at 2
    // goes to 5. Past the last separator the caret stays.
    if (c == separator) {
        collapseSelection(edit);
        for (std::size_t i = edit.caret; i < edit.text.size(); ++i) {
            if (isSeparatorIndex(i)) {
                edit.caret = i + 1;
                break;
            }
        }
        return true;
    }
    // Non-digits are refused before the selection is touched.
    if (c < '0' || c > '9')
        return false;
    if (edit.hasSelection())
        blankSelection(edit);
    std::size_t place = edit.caret;
    while (place < edit.text.size() && isSeparatorIndex(place))
        ++place;
    if (place >= edit.text.size())
        return false;
    edit.text[place] = c;
    edit.caret = place + 1;
    return true;
}

void backspaceInDate(MaskEdit& edit) {
    if (edit.hasSelection()) {
        blankSelection(edit);
        return;
    }
    std::size_t place = edit.caret;
    // Skips separators to the left, blanks the nearest digit place and leaves the caret on it; at
    // the start nothing changes.
    while (place > 0) {
        --place;
        if (!isSeparatorIndex(place)) {
            edit.text[place] = ' ';
            edit.caret = place;
            return;
        }
    }
}

void deleteInDate(MaskEdit& edit) {
    if (edit.hasSelection()) {
        blankSelection(edit);
        return;
    }
    std::size_t place = edit.caret;
    while (place < edit.text.size() && isSeparatorIndex(place))
        ++place;
    // Delete blanks the place at or after the caret but does not move the caret.
    if (place < edit.text.size())
        edit.text[place] = ' ';
}

} // namespace widgets
