/*
 * Checks the pure mask-editing functions behind the date field on a MaskEdit value. Typing a key,
 * Backspace and Delete each change the ten-character text, the caret and the selection in place.
 * From the constructions, the fields in order are the text, the caret, the selection start and the
 * selection length.
 */
#include "widgets/DateMask.h"

#include <gtest/gtest.h>

namespace {

using widgets::MaskEdit;

// The blank mask with the caret at the start and nothing selected.
MaskEdit emptyEdit() {
    return MaskEdit{"    .  .  ", 0, 0, 0};
}

// Caret at the end with all ten characters selected, as after select-all.
MaskEdit allSelected(std::string text) {
    return MaskEdit{std::move(text), 10, 0, 10};
}

// Types the keys one by one and returns the text after each.
std::vector<std::string> typeKeys(MaskEdit& edit, std::string_view keys) {
    // Records the text even when a key is refused, so a refused key repeats the previous text.
    std::vector<std::string> texts;
    for (char key : keys) {
        widgets::typeIntoDate(edit, key, '.');
        texts.push_back(edit.text);
    }
    return texts;
}

TEST(DateMask, DigitsFillThePlacesAndTheCaretStepsOverSeparators) {
    // Typing over a full selection gives the same sequence as typing into an empty mask, because
    // the first digit blanks the selected digits before it is placed.
    for (MaskEdit edit : {emptyEdit(), allSelected("2023.11.30")}) {
        const auto texts = typeKeys(edit, "20240517");
        EXPECT_EQ(texts, (std::vector<std::string>{"2   .  .  ", "20  .  .  ", "202 .  .  ",
                                                   "2024.  .  ", "2024.0 .  ", "2024.05.  ",
                                                   "2024.05.1 ", "2024.05.17"}));
        EXPECT_EQ(edit.caret, 10u);
    }
}

// A separator typed before a part is full jumps to the next part and leaves the rest blank. "5."
// fills only the first month place, and "24." leaves the last two year places blank.
TEST(DateMask, TheSeparatorMovesToTheNextPart) {
    MaskEdit edit = emptyEdit();
    typeKeys(edit, "2024.5.17");
    EXPECT_EQ(edit.text, "2024.5 .17");

    MaskEdit partYear = emptyEdit();
    typeKeys(partYear, "24.05.17");
    EXPECT_EQ(partYear.text, "24  .05.17");
}

// A refused key changes neither the text nor the selection. With the caret at the end of a full
// text a digit is refused, but a separator is accepted even though the caret cannot move.
TEST(DateMask, RefusedCharactersLeaveTheEditAsItWas) {
    MaskEdit edit = allSelected("2024.05.17");
    for (char refused : {'a', '+', '-', ' ', '/'}) {
        EXPECT_FALSE(widgets::typeIntoDate(edit, refused, '.')) << refused;
        EXPECT_EQ(edit.text, "2024.05.17");
        EXPECT_EQ(edit.selectionLength, 10u);
    }
    MaskEdit full{"2024.05.17", 10, 0, 0};
    EXPECT_FALSE(widgets::typeIntoDate(full, '3', '.'));
    EXPECT_EQ(full.text, "2024.05.17");
    EXPECT_TRUE(widgets::typeIntoDate(full, '.', '.')); // nowhere to go, but no complaint
    EXPECT_EQ(full.caret, 10u);
}

// The selected "4.05" blanks the last year digit and both month digits. The 9 then goes into the
// first blanked place, index 3, and the caret moves to 4.
TEST(DateMask, ADigitOverASelectionBlanksTheSelectedDigitsFirst) {
    MaskEdit edit{"2024.05.17", 3, 3, 4}; // "4.05"
    EXPECT_TRUE(widgets::typeIntoDate(edit, '9', '.'));
    EXPECT_EQ(edit.text, "2029.  .17");
    EXPECT_EQ(edit.caret, 4u);
}

// Backspace at index 5 skips back over the separator to blank index 3. Delete at index 4 blanks
// the digit after the separator but leaves the caret at 4. At the start or the end nothing
// changes, and a selection blanks all its digits and puts the caret at its start.
TEST(DateMask, BackspaceAndDeleteBlankDigitsAndKeepSeparators) {
    struct Case {
        const char* what;
        MaskEdit before;
        bool backspace;
        std::string text;
        std::size_t caret;
    };
    const Case cases[] = {
        {"backspace over a separator", {"2024.05.17", 5, 5, 0}, true, "202 .05.17", 3},
        {"backspace at the start", {"2024.05.17", 0, 0, 0}, true, "2024.05.17", 0},
        {"backspace on a selection", {"2024.05.17", 10, 2, 6}, true, "20  .  .17", 2},
        {"delete at a separator", {"2024.05.17", 4, 4, 0}, false, "2024. 5.17", 4},
        {"delete at the end", {"2024.05.17", 10, 10, 0}, false, "2024.05.17", 10},
        {"delete all", {"2024.05.17", 10, 0, 10}, false, "    .  .  ", 0},
    };
    for (const auto& c : cases) {
        MaskEdit edit = c.before;
        if (c.backspace)
            widgets::backspaceInDate(edit);
        else
            widgets::deleteInDate(edit);
        EXPECT_EQ(edit.text, c.text) << c.what;
        EXPECT_EQ(edit.caret, c.caret) << c.what;
    }
}

} // namespace
