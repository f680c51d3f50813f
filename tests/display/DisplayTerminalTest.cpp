/*
 * Tests the display terminal's screen and keypad against an in-memory port and a hand-driven loop.
 * DisplayStart paints the initial screen or the last journal record, resets the weight entry and
 * starts the cursor blink. Key bytes fed through press are echoed into the weight field and
 * committed on CR into PendingWeight, and DisplayStop ends the blink. DisplayScreen, WeightKeypad
 * and CursorBlink share one WorkingFields and one port, so port.writes holds all their output in
 * call order. Time moves only through loop.advance, so each one-second blink step lands exactly.
 */
#include "MemoryChannel.h"
#include "TestLoop.h"
#include "VtScreen.h"
#include "display/DisplayScreen.h"
#include "display/ScreenSequences.h"
#include "display/WeightKeypad.h"
#include "framework/ErrorReport.h"
#include "instrument/FrameLayout.h"

#include <gtest/gtest.h>

using namespace display;
using namespace std::chrono_literals;
using instrument::MemoryJournalView;
using instrument::RecordScreenValues;
using instrument::WorkingFields;
using testing_support::gradingFrame;
using testing_support::MemoryChannel;
using testing_support::TestLoop;
using testing_support::VtScreen;

namespace {

using Writes = std::vector<std::string>;

class DisplayTerminalTest : public ::testing::Test {
protected:
    TestLoop loop;
    MemoryChannel port;
    WorkingFields fields;
    MemoryJournalView grading;
    MemoryJournalView weight;
    // Members are built in declaration order, so the blink exists before the screen and keypad
    // that take it by reference.
    CursorBlink blink{port, loop};
    DisplayScreen screen{fields, port, grading, weight, blink};
    WeightKeypad keypad{fields, port, blink};

    // One wake-up of the port: the bytes are read, then the CR among them commits.
    void press(const std::string& keys) {
        // Bytes are queued first and handed over as one count, as a port reporting a read would
        // do; nothing is reported when nothing is pending.
        port.receive(keys);
        if (port.pending() > 0)
            keypad.DisplayRxChar(port.pending());
        // The commit only runs when a CR is among the bytes, mirroring the port's flag event; keys
        // without CR never reach DisplayRxFlag.
        if (keys.find('\r') != std::string::npos)
            keypad.DisplayRxFlag();
    }
};

} // namespace

TEST_F(DisplayTerminalTest, OpeningWithEmptyJournalPaintsTheInitialScreen) {
    fields.WeightInput = "12";
    fields.CursorCol = 17;
    fields.PendingWeight = "";
    // Stale entry state from before the opening is cleared: the typed text empties, the cursor
    // returns to column 15 and PendingWeight becomes "00000".
    screen.DisplayStart();
    EXPECT_EQ(port.writes, (Writes{initialScreenFirst(), initialScreenSecond()}));
    EXPECT_EQ(fields.WeightInput, "");
    EXPECT_EQ(fields.CursorCol, 15);
    EXPECT_EQ(fields.PendingWeight, "00000");
    EXPECT_TRUE(blink.enabled());
}

TEST_F(DisplayTerminalTest, OpeningWithJournalLinesShowsTheLastRecord) {
    // Only the last line of each journal is shown: serial "  123" from the second grading frame,
    // and the weight taken from the end of the second weight line.
    grading.lines = {gradingFrame("   10"), gradingFrame("  123", "14.5", "08.0", "61.2")};
    weight.lines = {"2024.03.15 13:00  090.0", "2024.03.15 13:30  101.5"};
    fields.PendingWeight = "095.5";
    screen.DisplayStart();
    // Backfat "14.5" and loin "08.0" appear on screen as "14" and "08", while the fields keep "14"
    // and "8".
    EXPECT_EQ(port.writes, Writes{recordScreen({"  123", "101.5", "14", "08", "61.2", 15})});
    EXPECT_EQ(fields.LastSerial, 123);
    EXPECT_EQ(fields.BackfatText, "14");
    EXPECT_EQ(fields.LoinText, "8");
    // The pending weight is reset even though it held "095.5" before the opening.
    EXPECT_EQ(fields.PendingWeight, "00000");
    EXPECT_TRUE(blink.enabled());
}

TEST_F(DisplayTerminalTest, HandEditedJournalsNeverCrashTheOpening) {
    const struct {
        const char* name;
        std::vector<std::string> grading, weight;
        std::string error; // empty: opens normally
    } cases[] = {
        {"weight journal empty", {gradingFrame("   10")}, {}, ""},
        {"weight line short", {gradingFrame("   10")}, {"2024.03.15"}, ""},
        {"grading line empty",
         {""},
         {"2024.03.15 13:00  090.0"},
         "'' is not a valid integer value"},
        {"sequence with letters removed",
         {gradingFrame(" 1 2 ")},
         {"x"},
         "' 1 2 ' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopping between cases keeps an earlier case's running blink from hiding a failed
        // opening.
        blink.stop();
        grading.lines = c.grading;
        weight.lines = c.weight;
        if (c.error.empty()) {
            EXPECT_NO_THROW(screen.DisplayStart());
            EXPECT_TRUE(blink.enabled());
        } else {
            try {
                screen.DisplayStart();
                ADD_FAILURE() << "no failure";
            } catch (const instrument::ConvertError& error) {
                EXPECT_EQ(std::string(error.what()), c.error);
            }
            // A conversion failure escapes DisplayStart before the blink starts, so the cursor is
            // left without a timer.
            EXPECT_FALSE(blink.enabled());
        }
    }
}

TEST_F(DisplayTerminalTest, FailingWriteEndsTheOpeningWithoutBlink) {
    port.failWrites = true;
    // The first write fails, so the exception leaves before the blink starts and five seconds of
    // loop time write nothing.
    EXPECT_THROW(screen.DisplayStart(), framework::Exception);
    EXPECT_FALSE(blink.enabled());
    loop.advance(5s);
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(DisplayTerminalTest, CursorBlinksWithoutEverWaitingOnTheMainThread) {
    screen.DisplayStart();
    // Dropping the opening paint leaves only blink writes, so their count and order can be
    // checked.
    port.writes.clear();
    loop.advance(999ms);
    EXPECT_TRUE(port.writes.empty());
    loop.advance(1ms);
    EXPECT_EQ(port.writes, Writes{cursorShow()});
    loop.advance(999ms);
    EXPECT_EQ(port.writes, Writes{cursorShow()});
    loop.advance(1ms);
    EXPECT_EQ(port.writes.size(), 3u);
    loop.advance(3000ms);
    // Show and hide alternate, a second apart.
    ASSERT_GE(port.writes.size(), 6u);
    for (std::size_t i = 0; i < port.writes.size(); ++i)
        EXPECT_EQ(port.writes[i], i % 2 == 0 ? cursorShow() : cursorHide()) << i;

    // Once stopped, the timer no longer fires: five more seconds add no writes.
    screen.DisplayStop();
    const auto written = port.writes.size();
    loop.advance(5s);
    EXPECT_EQ(port.writes.size(), written);
}

// Closing the port finishes the blink step: the terminal is never left with its cursor shown.
TEST_F(DisplayTerminalTest, StoppingTheBlinkHidesAShownCursor) {
    screen.DisplayStart();
    port.writes.clear();
    loop.advance(1500ms);
    ASSERT_EQ(port.writes, Writes{cursorShow()});
    // A cursor shown at 1500 ms is hidden by the stop itself, with exactly one extra write.
    screen.DisplayStop();
    EXPECT_EQ(port.writes, (Writes{cursorShow(), cursorHide()}));
    loop.advance(5s);
    EXPECT_EQ(port.writes.size(), 2u) << "the hide goes out once";

    // Stopped again while hidden: nothing to finish. A hide that fails is told, not raised.
    screen.DisplayStop();
    EXPECT_EQ(port.writes.size(), 2u);
    screen.DisplayStart();
    loop.advance(1500ms);
    port.failWrites = true;
    std::vector<std::string> reported;
    // The reporter captures the failed hide; it is reset right after so later tests get the
    // default reporting.
    framework::setErrorReporter([&](const std::string& text) { reported.push_back(text); });
    EXPECT_NO_THROW(screen.DisplayStop());
    framework::setErrorReporter(nullptr);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_FALSE(blink.enabled());
}

TEST_F(DisplayTerminalTest, FailingBlinkIsReportedAndTheTimerKeepsRunning) {
    screen.DisplayStart();
    port.failWrites = true;
    loop.advance(1000ms);
    // A failing blink write lands in the loop's errors rather than escaping advance, and the next
    // step a second later writes the show.
    EXPECT_EQ(loop.errors.size(), 1u);
    port.failWrites = false;
    loop.advance(1000ms);
    EXPECT_EQ(port.writes.back(), cursorShow());
}

// Each case opens a fresh screen and replays one wake-up. For "95.5\r", each key echoes at columns
// 16 to 19, CR echoes the field again, and the commit writes "095.5", padded on the left with
// zeros to five characters, then returns to column 15. "95" commits as "00095". "D" deletes the
// last character. A "." at an empty entry is dropped without echo. Unknown keys such as "x" and
// lowercase "d" echo the unchanged field. A lone CR with nothing typed commits nothing.
TEST_F(DisplayTerminalTest, KeysAreCollectedEchoedAndCommitted) {
    const auto echo = [](const std::string& typed, std::int16_t column) {
        return weightEcho(typed, column);
    };
    const auto commit = [](const std::string& weight, std::int16_t column) {
        return Writes{commitEchoFirst(weight, column), commitEchoSecond()};
    };
    const auto plus = [](Writes a, const Writes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* keys;
        Writes writes;
        std::string pendingWeight;
        std::int16_t cursorCol;
        std::string weightInput;
    } cases[] = {
        {"95.5\r",
         plus({echo("9    ", 16), echo("95   ", 17), echo("95.  ", 18), echo("95.5 ", 19),
               echo("95.5 ", 19)},
              commit("095.5", 19)),
         "095.5", 15, ""},
        {"12D", {echo("1    ", 16), echo("12   ", 17), echo("1    ", 16)}, "00000", 16, "1"},
        {"D", {echo("     ", 15)}, "00000", 15, ""},
        {".", {}, "00000", 15, ""},
        {"1.", {echo("1    ", 16), echo("1.   ", 17)}, "00000", 17, "1."},
        {"5D.", {echo("5    ", 16), echo("     ", 15)}, "00000", 15, ""},
        {"x", {echo("     ", 15)}, "00000", 15, ""},
        {"d", {echo("     ", 15)}, "00000", 15, ""},
        {"1234567",
         {echo("1    ", 16), echo("12   ", 17), echo("123  ", 18), echo("1234 ", 19),
          echo("12345", 20), echo("12345", 21), echo("12345", 22)},
         "00000",
         22,
         "1234567"},
        {"95\r",
         plus({echo("9    ", 16), echo("95   ", 17), echo("95   ", 17)}, commit("00095", 17)),
         "00095", 15, ""},
        {"\r", {echo("     ", 15)}, "00000", 15, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        screen.DisplayStart();
        port.writes.clear();
        port.purges.clear();
        press(c.keys);
        EXPECT_EQ(port.writes, c.writes);
        EXPECT_EQ(fields.PendingWeight, c.pendingWeight);
        EXPECT_EQ(fields.CursorCol, c.cursorCol);
        EXPECT_EQ(fields.WeightInput, c.weightInput);
        // A purge of the port happens exactly when a real commit took place, and never when
        // PendingWeight stays "00000".
        EXPECT_EQ(port.purges.size(), c.pendingWeight == "00000" ? 0u : 1u);
        EXPECT_TRUE(blink.enabled());
    }
}

// Keypad noise without Enter: the typed text stops at its cap, and keys beyond it only echo,
// as unknown keys do; a deletion still works, and the commit takes the first five.
TEST_F(DisplayTerminalTest, TypedTextStopsAtItsCap) {
    const std::size_t cap = WeightKeypad::kMaxTypedLength;
    // The cursor column follows the typed length, so with cap characters typed it sits at 15 +
    // cap.
    const std::int16_t lastColumn = static_cast<std::int16_t>(15 + cap);
    screen.DisplayStart();
    press(std::string(cap, '1'));
    EXPECT_EQ(fields.CursorCol, lastColumn);
    port.writes.clear();
    // Each of the 40000 sevens and the final "." echoes once but adds nothing, giving 40001
    // writes; the field still shows the first five typed ones.
    press(std::string(40000, '7') + ".");
    EXPECT_EQ(fields.WeightInput, std::string(cap, '1'));
    EXPECT_EQ(fields.CursorCol, lastColumn);
    ASSERT_EQ(port.writes.size(), 40001u);
    EXPECT_EQ(port.writes.back(), weightEcho("11111", lastColumn));
    press("D");
    EXPECT_EQ(fields.WeightInput, std::string(cap - 1, '1'));
    EXPECT_EQ(fields.CursorCol, lastColumn - 1);
    // The commit cuts the typed text to its first five characters, so "11111" is committed however
    // long the entry is.
    press("2\r");
    EXPECT_EQ(fields.PendingWeight, "11111");
    EXPECT_EQ(port.writes.back(), commitEchoSecond());
}

// "1234567" keeps its first five characters, "12345", and "000.0" is kept as typed because it
// already has five characters.
TEST_F(DisplayTerminalTest, CommitExamples) {
    const struct {
        const char* typed;
        const char* committed;
    } cases[] = {{"95.5", "095.5"},
                 {"95", "00095"},
                 {"120.5", "120.5"},
                 {"1234567", "12345"},
                 {"000.0", "000.0"}};
    for (const auto& c : cases) {
        screen.DisplayStart();
        press(std::string(c.typed) + "\r");
        EXPECT_EQ(fields.PendingWeight, c.committed) << c.typed;
    }
}

TEST_F(DisplayTerminalTest, KeysWaitUnreadWhileACommittedWeightWaits) {
    screen.DisplayStart();
    press("95.5\r");
    port.writes.clear();
    // While a committed weight waits, the keypad reads nothing, so "7\r" stays in the port with no
    // echo and no commit.
    press("7\r");
    EXPECT_EQ(port.received, "7\r");
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(fields.PendingWeight, "095.5");
    EXPECT_EQ(fields.CursorCol, 15);

    // The record took the weight: the waiting keys come with the next one, the old CR no
    // longer commits.
    fields.PendingWeight = "00000";
    // The waiting "7\r" is read together with "8"; the call has no CR, so no flag event fires and
    // the old CR commits nothing, leaving "78" at column 17.
    press("8");
    EXPECT_EQ(port.received, "");
    EXPECT_EQ(fields.WeightInput, "78");
    EXPECT_EQ(port.writes.back(), weightEcho("78   ", 17));
    EXPECT_EQ(fields.PendingWeight, "00000");
}

TEST_F(DisplayTerminalTest, AWeightWithoutDigitsOneToNineDoesNotBlockTheKeypad) {
    screen.DisplayStart();
    // "000.0" is committed, yet the next key is still read and echoed.
    press("000.0\r");
    EXPECT_EQ(fields.PendingWeight, "000.0");
    press("4");
    EXPECT_EQ(fields.WeightInput, "4");
}

TEST_F(DisplayTerminalTest, CommitPurgesKeysTypedAfterTheCr) {
    screen.DisplayStart();
    // "12" arrives after the CR but before the flag event, so the commit's purge discards it and
    // nothing stays unread.
    port.receive("95\r");
    keypad.DisplayRxChar(3);
    port.receive("12");
    keypad.DisplayRxFlag();
    EXPECT_EQ(port.received, "");
    // One purge with only its first flag set is recorded.
    EXPECT_EQ(port.purges, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(DisplayTerminalTest, CommitStopsTheBlinkWhileItWritesAndRestartsIt) {
    screen.DisplayStart();
    press("9");
    port.failWrites = true;
    // The commit's write fails after the state changed: the weight is already committed, the entry
    // is reset and the blink is running again.
    EXPECT_THROW(keypad.DisplayRxFlag(), framework::Exception);
    // The weight is committed and the entry ready for the next one.
    EXPECT_EQ(fields.PendingWeight, "00009");
    EXPECT_EQ(fields.WeightInput, "");
    EXPECT_EQ(fields.CursorCol, 15);
    EXPECT_TRUE(blink.enabled());
    port.failWrites = false;
    fields.PendingWeight = "00000";
    press("3");
    EXPECT_EQ(port.writes.back(), weightEcho("3    ", 16));
}

TEST_F(DisplayTerminalTest, FailingEchoEndsThatEventOnly) {
    screen.DisplayStart();
    port.failWrites = true;
    // The first key is taken, its echo fails, the second key was read and goes with it.
    EXPECT_THROW(press("12"), framework::Exception);
    port.failWrites = false;
    press("3");
    EXPECT_EQ(port.writes.back(), weightEcho("13   ", 17));
}

TEST_F(DisplayTerminalTest, WhatThePersonReadsWhileTypingAndAfterTheCommit) {
    // A 4x20 terminal emulator replays the writes, so the test checks the visible rows and cursor
    // rather than the bytes.
    VtScreen vt(4, 20);
    const auto show = [&] {
        for (const auto& write : port.writes)
            vt.feed(write);
        port.writes.clear();
    };
    screen.DisplayStart();
    show();
    EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 000.0 ");
    EXPECT_EQ(vt.cursorColumn(), 15);

    const struct {
        const char* key;
        const char* row2;
        int column;
    } steps[] = {
        {"9", "HAS.SULY(KG): 9     ", 16},
        {"5", "HAS.SULY(KG): 95    ", 17},
        {".", "HAS.SULY(KG): 95.   ", 18},
        {"5", "HAS.SULY(KG): 95.5  ", 19},
    };
    for (const auto& step : steps) {
        press(step.key);
        show();
        EXPECT_EQ(vt.row(1), "VAG.SORSZAM:  00000 ");
        EXPECT_EQ(vt.row(2), step.row2) << step.key;
        EXPECT_EQ(vt.row(3), "SZAL:00mm  KAR:00mm ");
        EXPECT_EQ(vt.row(4), "SZINHUS %:     00.0 ");
        EXPECT_EQ(vt.cursorRow(), 2);
        EXPECT_EQ(vt.cursorColumn(), step.column);
    }
    press("\r");
    show();
    EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 095.5 ");
    EXPECT_EQ(vt.cursorRow(), 2);
    EXPECT_EQ(vt.cursorColumn(), 15);

    // The graded carcass arrives and is shown.
    screen.showRecord({"   11", fields.PendingWeight, "16", "60", "58.3", fields.CursorCol});
    show();
    EXPECT_EQ(vt.row(1), "VAG.SORSZAM:     11 ");
    EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 095.5 ");
    EXPECT_EQ(vt.row(3), "SZAL:16mm  KAR:60mm ");
    EXPECT_EQ(vt.row(4), "SZINHUS %:     58.3 ");
    EXPECT_EQ(vt.cursorColumn(), 15);
}
