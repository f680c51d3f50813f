/*
 * Checks the simulator's display terminal. Each screen case writes the station's sequences to the
 * display path and waits until the simulator has counted every byte. It then compares the four
 * 20-column rows, the cursor position and its visibility with what a person would read. Further
 * tests check the reply to a status query, the byte each keypad key sends, and that unknown key
 * names are refused.
 */
#include "StationSide.h"
#include "devicesim/DeviceSimulator.h"
#include "framework/Exception.h"

#include <gtest/gtest.h>
#include <vector>

using namespace devicesim;
using devicesim_test::StationSide;

namespace {

const std::string kEsc = "\x1b";

// The station's sequences, as it paints the terminal.
const std::vector<std::string> kInitialScreen = {
    kEsc + "[?7h" + kEsc + "[2J" + kEsc + "[H" + "VAG.SORSZAM:  00000 ",
    "HAS.SULY(KG): 000.0 SZAL:00mm  KAR:00mm SZINHUS %:     00.0" + kEsc + "[2;15H"};

// Repaints one record. Each of the four rows is written between ESC 7 and ESC 8 (save and restore
// cursor) after moving to column 1 of that row. The cursor is then put on row 2 at the given
// column. Nothing clears a row first, so a shorter text leaves the old characters after it.
std::string recordScreen(const std::string& sequence, const std::string& weight,
                         const std::string& backfat, const std::string& loin,
                         const std::string& lean, int column) {
    auto row = [](int number, const std::string& text) {
        return kEsc + "7" + kEsc + "[" + std::to_string(number) + ";1H" + text + kEsc + "8";
    };
    return row(1, "VAG.SORSZAM:  " + sequence) + row(2, "HAS.SULY(KG): " + weight) +
           row(3, "SZAL:" + backfat + "mm  KAR:" + loin + "mm") + row(4, "SZINHUS %:     " + lean) +
           kEsc + "[2;" + std::to_string(column) + "H";
}

// Rewrites only row 2. The label is 14 characters, so the weight field starts at column 15; after
// typing "9" the caller passes 16, and after "95" it passes 17.
std::string weightEcho(const std::string& typed, int column) {
    return kEsc + "7" + kEsc + "[2;1H" + "HAS.SULY(KG): " + typed + kEsc + "8" + kEsc + "[2;" +
           std::to_string(column) + "H";
}

// Takes the base by value, so the shared kInitialScreen is copied and extended, never changed.
std::vector<std::string> with(std::vector<std::string> writes,
                              const std::vector<std::string>& more) {
    writes.insert(writes.end(), more.begin(), more.end());
    return writes;
}

struct ScreenCase {
    const char* name;
    std::vector<std::string> writes; // each one write of the station
    std::vector<std::string> rows;   // as they read, trailing blanks left out
    int cursorRow;
    int cursorColumn;
    bool cursorVisible = true;
};

// ESC[?7h turns on autowrap, so each 20-character piece of the initial screen fills one row and
// the rest wraps to the next row. In the third case the empty sequence leaves "00012" on row 1,
// while "00000" fully overwrites "095.5". In the fourth case column 24 is clamped to the last
// column, 20.
const ScreenCase kScreens[] = {
    {"InitialScreenWrapsIntoFourRows",
     kInitialScreen,
     {"VAG.SORSZAM:  00000", "HAS.SULY(KG): 000.0", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     15},
    {"RecordScreenRepaintsEveryRow",
     with(kInitialScreen, {recordScreen("00012", "095.5", "16", "55", "58.3", 15)}),
     {"VAG.SORSZAM:  00012", "HAS.SULY(KG): 095.5", "SZAL:16mm  KAR:55mm", "SZINHUS %:     58.3"},
     2,
     15},
    {"ShorterValuesLeaveTheOldCharactersBehind",
     with(kInitialScreen, {recordScreen("00012", "095.5", "16", "55", "58.3", 15),
                           recordScreen("", "00000", "00", "00", "00.0", 15)}),
     {"VAG.SORSZAM:  00012", "HAS.SULY(KG): 00000", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     15},
    {"AColumnBeyondTheScreenStopsAtTheLastColumn",
     with(kInitialScreen, {recordScreen("00013", "101.0", "08", "10", "61.2", 24)}),
     {"VAG.SORSZAM:  00013", "HAS.SULY(KG): 101.0", "SZAL:08mm  KAR:10mm", "SZINHUS %:     61.2"},
     2,
     20},
    {"WeightEchoWritesRowTwoAndPutsTheCursorBehindTheTyping",
     with(kInitialScreen, {weightEcho("9    ", 16), weightEcho("95   ", 17)}),
     {"VAG.SORSZAM:  00000", "HAS.SULY(KG): 95", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     17},
    {"CommitEchoParksTheCursorOnTheWeightField",
     with(kInitialScreen, {weightEcho("095.5", 19), kEsc + "8" + kEsc + "[2;15H"}),
     {"VAG.SORSZAM:  00000", "HAS.SULY(KG): 095.5", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     15},
    {"BlinkShowsTheCursor",
     with(kInitialScreen, {kEsc + "[?25l", kEsc + "[?25h"}),
     {"VAG.SORSZAM:  00000", "HAS.SULY(KG): 000.0", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     15,
     true},
    {"BlinkHidesTheCursor",
     with(kInitialScreen, {kEsc + "[?25h", kEsc + "[?25l"}),
     {"VAG.SORSZAM:  00000", "HAS.SULY(KG): 000.0", "SZAL:00mm  KAR:00mm", "SZINHUS %:     00.0"},
     2,
     15,
     false},
};

// An all-blank row gives npos from find_last_not_of; npos + 1 wraps to 0, so the whole text is
// erased and the row compares as "".
std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Screen : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screen, ReadsAsThePersonAtTheLineWouldSeeIt) {
    const ScreenCase& c = GetParam();
    DeviceSimulator simulator{SimulatorSettings{}};
    StationSide station(simulator.displayPath());
    // The byte total lets the wait below tell when every write has been taken in; reading the rows
    // earlier could show a half-painted screen.
    std::size_t sent = 0;
    for (const std::string& bytes : c.writes) {
        station.write(bytes);
        sent += bytes.size();
    }
    ASSERT_TRUE(simulator.serviceFor(std::chrono::seconds(5),
                                     [&] { return simulator.displayBytesReceived() == sent; }));
    const DisplayTerminal& display = simulator.display();
    for (int row = 1; row <= DisplayTerminal::kRows; ++row) {
        // The terminal always returns full 20-character rows, whatever was written.
        EXPECT_EQ(display.row(row).size(), 20u);
        EXPECT_EQ(withoutTrailingBlanks(display.row(row)), c.rows[row - 1]) << "row " << row;
    }
    EXPECT_EQ(display.cursorRow(), c.cursorRow);
    EXPECT_EQ(display.cursorColumn(), c.cursorColumn);
    EXPECT_EQ(display.cursorVisible(), c.cursorVisible);
    // Waits 50 ms for any reply; none of these sequences may make the terminal send anything.
    EXPECT_EQ(station.drain(std::chrono::milliseconds(50)), "") << "the terminal only listens";
}

INSTANTIATE_TEST_SUITE_P(Sequences, Screen, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// ESC[5n is four bytes, hence the wait for 4; the reply ESC[0n is also four bytes.
TEST(DisplayTerminalAnswers, AStatusQueryIsAnsweredOnTheLine) {
    DeviceSimulator simulator{SimulatorSettings{}};
    StationSide station(simulator.displayPath());
    station.write(kEsc + "[5n");
    ASSERT_TRUE(simulator.serviceFor(std::chrono::seconds(5),
                                     [&] { return simulator.displayBytesReceived() == 4; }));
    EXPECT_EQ(station.read(4), kEsc + "[0n");
}

// Each byte is read right after its key press, so a key that sent nothing or sent two bytes would
// fail here. Both "Enter" and "CR" send a carriage return.
TEST(Keypad, EachKeySendsItsByteToTheStation) {
    DeviceSimulator simulator{SimulatorSettings{}};
    StationSide station(simulator.displayPath());
    const struct {
        const char* key;
        const char* bytes;
    } keys[] = {{"0", "0"}, {"5", "5"},      {"9", "9"},  {".", "."},
                {"D", "D"}, {"Enter", "\r"}, {"CR", "\r"}};
    for (const auto& key : keys) {
        simulator.pressKey(key.key);
        EXPECT_EQ(station.read(1), key.bytes) << key.key;
    }
}

// Key names must match exactly: a lowercase "d", a trailing blank, "10" or the empty name all
// throw, and the drain shows no byte escaped.
TEST(Keypad, NamesThatAreNoKeySendNothing) {
    DeviceSimulator simulator{SimulatorSettings{}};
    StationSide station(simulator.displayPath());
    for (const char* name : {"d", "x", "", "10", "Enter ", "-"})
        EXPECT_THROW(simulator.pressKey(name), framework::Exception) << name;
    EXPECT_EQ(station.drain(std::chrono::milliseconds(50)), "");
}

} // namespace
