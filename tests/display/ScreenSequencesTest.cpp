/*
 * Pins the exact bytes and lengths of each screen sequence, then replays them on a 4x20 VT
 * emulator to check the rows and cursor a person sees.
 */
#include "display/ScreenSequences.h"

#include "VtScreen.h"

#include <gtest/gtest.h>

using namespace display;
using instrument::RecordScreenValues;
using testing_support::VtScreen;

namespace {

// The escape byte that starts every terminal sequence below.
const std::string E = "\x1b";

struct ScreenState {
    std::string rows[4];
    int cursorRow;
    int cursorColumn;
};

// Rows are numbered from 1, as the emulator and the cursor sequences count them.
void expectScreen(const VtScreen& screen, const ScreenState& expected) {
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(screen.row(row), expected.rows[row - 1]) << "row " << row;
    EXPECT_EQ(screen.cursorRow(), expected.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), expected.cursorColumn);
}

// The cursor column 15 is where each record screen leaves the cursor, written as the final
// ESC[2;15H.
const RecordScreenValues kRecord{"   11", "095.5", "16", "60", "58.3", 15};

} // namespace

// The record screen writes each row as ESC 7 (save cursor), ESC[row;1H, the 19-character text and
// ESC 8 (restore), then parks the cursor with ESC[2;column H. The initial screen instead turns on
// autowrap with ESC[?7h, clears with ESC[2J and homes with ESC[H.
TEST(ScreenSequences, BytesAreExactlyTheTerminalsSequences) {
    const struct {
        const char* name;
        std::string actual;
        std::string expected;
    } cases[] = {
        {"initial screen, first write", initialScreenFirst(),
         E + "[?7h" + E + "[2J" + E + "[H" + "VAG.SORSZAM:  00000 "},
        {"initial screen, second write", initialScreenSecond(),
         "HAS.SULY(KG): 000.0 SZAL:00mm  KAR:00mm SZINHUS %:     00.0" + E + "[2;15H"},
        {"record screen", recordScreen(kRecord),
         E + "7" + E + "[1;1HVAG.SORSZAM:     11" + E + "8" + E + "7" + E +
             "[2;1HHAS.SULY(KG): 095.5" + E + "8" + E + "7" + E + "[3;1HSZAL:16mm  KAR:60mm" + E +
             "8" + E + "7" + E + "[4;1HSZINHUS %:     58.3" + E + "8" + E + "[2;15H"},
        {"record screen, empty sequence and a far column",
         recordScreen({"", "00000", "00", "00", "00.0", 24}),
         E + "7" + E + "[1;1HVAG.SORSZAM:  " + E + "8" + E + "7" + E + "[2;1HHAS.SULY(KG): 00000" +
             E + "8" + E + "7" + E + "[3;1HSZAL:00mm  KAR:00mm" + E + "8" + E + "7" + E +
             "[4;1HSZINHUS %:     00.0" + E + "8" + E + "[2;24H"},
        {"weight echo", weightEcho("95.  ", 18),
         E + "7" + E + "[2;1HHAS.SULY(KG): 95.  " + E + "8" + E + "[2;18H"},
        {"commit echo, first write", commitEchoFirst("095.5", 19),
         E + "7" + E + "[2;1HHAS.SULY(KG): 095.5" + E + "8" + E + "[2;19H"},
        {"commit echo, second write", commitEchoSecond(), E + "8" + E + "[2;15H"},
        {"cursor on", cursorShow(), E + "[?25h"},
        {"cursor off", cursorHide(), E + "[?25l"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ScreenSequences, LengthsOfTheWholeWrites) {
    // 32 = 5 for ESC[?7h, 4 for ESC[2J, 3 for ESC[H and 20 for the first row.
    EXPECT_EQ(initialScreenFirst().size(), 32u);
    // 66 = 20 + 20 + 19 characters of text plus 7 for ESC[2;15H.
    EXPECT_EQ(initialScreenSecond().size(), 66u);
    // 123 = four rows of 29 bytes each (2 + 6 + 19 + 2) plus the 7-byte final cursor move.
    EXPECT_EQ(recordScreen(kRecord).size(), 123u);
}

TEST(ScreenOnTheTerminal, InitialScreenFillsTheRowsByWrapping) {
    VtScreen screen(4, 20);
    // The clear in the first write must wipe these leftover characters.
    screen.feed("garbage left by an earlier session");
    screen.feed(initialScreenFirst());
    screen.feed(initialScreenSecond());
    // The second write has no cursor moves, so rows 2 to 4 are filled only by wrapping after 20
    // characters; row 4 keeps its cleared trailing blank.
    expectScreen(screen, {{"VAG.SORSZAM:  00000 ", "HAS.SULY(KG): 000.0 ", "SZAL:00mm  KAR:00mm ",
                           "SZINHUS %:     00.0 "},
                          2,
                          15});
}

TEST(ScreenOnTheTerminal, RecordScreenRewritesEveryRowAndParksTheCursor) {
    VtScreen screen(4, 20);
    screen.feed(initialScreenFirst() + initialScreenSecond());
    // Each row is addressed on its own, so the record screen is correct whatever the previous
    // content and cursor were.
    screen.feed(recordScreen(kRecord));
    expectScreen(screen, {{"VAG.SORSZAM:     11 ", "HAS.SULY(KG): 095.5 ", "SZAL:16mm  KAR:60mm ",
                           "SZINHUS %:     58.3 "},
                          2,
                          15});
    // Out of order: the empty sequence leaves the previous digits on the screen.
    screen.feed(recordScreen({"", "00000", "00", "00", "00.0", 15}));
    expectScreen(screen, {{"VAG.SORSZAM:     11 ", "HAS.SULY(KG): 00000 ", "SZAL:00mm  KAR:00mm ",
                           "SZINHUS %:     00.0 "},
                          2,
                          15});
}
