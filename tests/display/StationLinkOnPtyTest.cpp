// The instrument link, record intake, journals and display terminal wired to real ports on
// pseudo-terminals, as the station's composition wires them: a scripted instrument plays the
// terminal's master side, a keypad and a VT100 screen the display's.

#include "MemoryChannel.h"
#include "PtyPair.h"
#include "TempDir.h"
#include "TestLoop.h"
#include "VtScreen.h"
#include "display/DisplayScreen.h"
#include "display/WeightKeypad.h"
#include "framework/ErrorReport.h"
#include "instrument/RecordIntake.h"
#include "serial/StationPorts.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testing_support;
using instrument::WorkingFields;

namespace {

class StationLinkOnPty : public ::testing::Test {
protected:
    TempDir dir;
    PtyPair instrumentLine;
    PtyPair displayLine;
    TestLoop loop;
    framework::SystemSleeper sleeper;
    WorkingFields fields;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weight;
    instrument::DailyJournals journals{fields, grading, weight};
    std::unique_ptr<serial::TComPort> terminal = serial::MakeTerminalPort(loop);
    std::unique_ptr<serial::TComPort> displayPort = serial::MakeDisplayPort(loop);
    instrument::InstrumentLink link{fields, *terminal, loop, sleeper};
    display::CursorBlink blink{*displayPort, loop};
    display::DisplayScreen screen{fields, *displayPort, grading, weight, blink};
    display::WeightKeypad keypad{fields, *displayPort, blink};
    instrument::RecordIntake intake{fields, link, journals, screen, loop.clock()};
    VtScreen vt{4, 20};
    std::vector<std::string> errors;

    void SetUp() override {
        framework::setErrorReporter(
            [this](const std::string& message) { errors.push_back(message); });
        std::filesystem::create_directory(dir.file("TERM"));
        fields.AppDir = dir.path();
        journals.DateEdit1Change(std::chrono::year{2024} / 3 / 15);

        terminal->SetPort(instrumentLine.slavePath());
        terminal->OnAfterOpen = [this](serial::TComPort&) { link.LinkStart(); };
        terminal->OnBeforeClose = [this](serial::TComPort&) { link.LinkStop(); };
        terminal->OnRxChar = [this](serial::TComPort&, int count) { link.TerminalRxChar(count); };
        terminal->OnRxFlag = [this](serial::TComPort&) { intake.TerminalRxFlag(); };
        terminal->OnError = [this](serial::TComPort&, serial::TComErrors errors) {
            link.TerminalError(errors);
        };

        displayPort->SetPort(displayLine.slavePath());
        displayPort->OnAfterOpen = [this](serial::TComPort&) { screen.DisplayStart(); };
        displayPort->OnBeforeClose = [this](serial::TComPort&) { screen.DisplayStop(); };
        displayPort->OnRxChar = [this](serial::TComPort&, int count) {
            keypad.DisplayRxChar(count);
        };
        displayPort->OnRxFlag = [this](serial::TComPort&) { keypad.DisplayRxFlag(); };
    }

    void TearDown() override {
        terminal->ClosePort();
        displayPort->ClosePort();
        framework::setErrorReporter(nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    // Runs the station until the instrument has received count bytes.
    std::string awaitFromInstrument(std::size_t count) {
        std::string got;
        loop.runUntil([&] {
            got += instrumentLine.readMaster(count - got.size(), 10ms);
            return got.size() == count;
        });
        return got;
    }

    // What the display terminal received so far, shown on its screen.
    void refreshScreen() {
        const std::string bytes = displayLine.drainMaster(100ms);
        vt.feed(bytes);
    }
};

const std::string kFrame11 = "\x02"
                             "24:03:15   11 14:07:00  15.5 01 60.0 02 58.3 1\x03";

} // namespace

TEST_F(StationLinkOnPty, WeightAndGradingRecordReachJournalsAndScreen) {
    displayPort->OpenPort();
    vt.feed(displayLine.readMaster(98));
    EXPECT_EQ(vt.row(1), "VAG.SORSZAM:  00000 ");
    terminal->OpenPort();

    // Polling: one ENQ when Timer1 falls due.
    loop.advance(2000ms);
    EXPECT_EQ(instrumentLine.readMaster(1), "\x05");

    // The operator types the weight.
    displayLine.writeMaster("95.5\r");
    ASSERT_TRUE(loop.runUntil([&] { return fields.PendingWeight == "095.5"; }));
    refreshScreen();
    EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 095.5 ");
    EXPECT_EQ(vt.cursorColumn(), 15);

    // A key pressed while the weight waits stays unread.
    displayLine.writeMaster("7");

    // The instrument asks, then sends its frame in two chunks with letters and line ends.
    instrumentLine.writeMaster("\x05");
    EXPECT_EQ(awaitFromInstrument(1), "\x06");
    instrumentLine.writeMaster("\x02"
                               "24:03:15UF   11");
    ASSERT_TRUE(loop.runUntil([&] { return fields.TermBuffer.size() == 14; }));
    EXPECT_EQ(instrumentLine.readMaster(1), "\x06");
    instrumentLine.writeMaster(" 14:07:00\r\n  15.5 01 60.0 02 58.3 1\x03");
    ASSERT_TRUE(loop.runUntil([&] { return grading.count() == 1; }));
    EXPECT_EQ(instrumentLine.readMaster(1), "\x06");

    EXPECT_EQ(readFile(fields.GradingJournalPath), kFrame11 + "\r\n");
    EXPECT_EQ(readFile(fields.WeightJournalPath), "2024.03.15 14:07  095.5\r\n");
    EXPECT_EQ(fields.LastSerial, 11);
    EXPECT_TRUE(link.polling());
    refreshScreen();
    EXPECT_EQ(vt.row(1), "VAG.SORSZAM:     11 ");
    EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 095.5 ");
    EXPECT_EQ(vt.row(3), "SZAL:16mm  KAR:60mm ");
    EXPECT_EQ(vt.row(4), "SZINHUS %:     58.3 ");
    EXPECT_EQ(vt.cursorRow(), 2);
    EXPECT_EQ(vt.cursorColumn(), 15);

    // The waiting key comes with the next one.
    displayLine.writeMaster("1");
    ASSERT_TRUE(loop.runUntil([&] { return fields.WeightInput == "71"; }));

    // The instrument sends the same carcass again with a corrected loin: the last grading
    // line is replaced, the weight line stays.
    instrumentLine.writeMaster("\x02"
                               "24:03:15   11 14:07:00  15.5 01 62.0 02 58.3 1\x03");
    ASSERT_TRUE(
        loop.runUntil([&] { return grading.lastLine().find("62.0") != std::string::npos; }));
    EXPECT_EQ(readFile(fields.GradingJournalPath),
              "\x02"
              "24:03:15   11 14:07:00  15.5 01 62.0 02 58.3 1\x03\r\n");
    EXPECT_EQ(readFile(fields.WeightJournalPath), "2024.03.15 14:07  095.5\r\n");
}

TEST_F(StationLinkOnPty, BadFrameIsReportedAndTheNextOneStandsAlone) {
    displayPort->OpenPort();
    terminal->OpenPort();
    displayLine.writeMaster("88\r");
    ASSERT_TRUE(loop.runUntil([&] { return fields.PendingWeight == "00088"; }));

    instrumentLine.writeMaster("\x02"
                               "24:03:15 1 1  14:07:00  15.5 01 60.0 02 58.3 1\x03");
    ASSERT_TRUE(loop.runUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.front(), "' 1 1 ' is not a valid integer value");
    errors.clear();
    EXPECT_TRUE(link.polling());

    displayLine.writeMaster("90\r");
    ASSERT_TRUE(loop.runUntil([&] { return fields.PendingWeight == "00090"; }));
    instrumentLine.writeMaster(kFrame11);
    ASSERT_TRUE(loop.runUntil([&] { return grading.count() == 1; }));
    EXPECT_EQ(readFile(fields.GradingJournalPath), kFrame11 + "\r\n");
    EXPECT_EQ(readFile(fields.WeightJournalPath), "2024.03.15 14:07  00090\r\n");
}

// The instrument's frames for several carcasses come in one read after one typed weight: each
// is a record of its own, in the order it came. The weight goes with the first; a new carcass
// after it finds no weight and is dropped; every frame is acknowledged.
TEST_F(StationLinkOnPty, EveryFrameOfOneWriteIsHandledInOrder) {
    const auto frame = [](const char* sequence, const char* loin = "60.0") {
        return std::string("\x02") + "24:03:15" + sequence + " 14:07:00  15.5 01 " + loin +
               " 02 58.3 1\x03";
    };
    const struct {
        const char* name;
        std::string write;
        std::vector<std::string> gradingAfter;
        std::vector<std::int32_t> dropped;
        std::size_t frames;
    } cases[] = {
        {"two frames", frame("    1") + frame("    2"), {frame("    1")}, {2}, 2},
        {"noise between them",
         frame("    1") + "7 1:2 \x15 .\r\n" + frame("    2"),
         {frame("    1")},
         {2},
         2},
        {"three frames: a carcass, its repeat, the next",
         frame("    1") + frame("    1", "62.0") + frame("    2"),
         {frame("    1", "62.0")},
         {2},
         3},
    };
    std::vector<instrument::HandledRecord> handled;
    intake.onRecordHandled = [&](const instrument::HandledRecord& record) {
        handled.push_back(record);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grading.lines.clear();
        weight.lines.clear();
        handled.clear();
        displayPort->OpenPort();
        terminal->OpenPort();
        displayLine.drainMaster();
        displayLine.writeMaster("100\r");
        ASSERT_TRUE(loop.runUntil([&] { return fields.PendingWeight == "00100"; }));

        instrumentLine.writeMaster(c.write);
        // The ACK to the STX of the read, then one per frame.
        EXPECT_EQ(awaitFromInstrument(1 + c.frames), std::string(1 + c.frames, '\x06'));
        ASSERT_TRUE(loop.runUntil([&] { return handled.size() == c.frames; }));

        EXPECT_EQ(grading.lines, c.gradingAfter);
        EXPECT_EQ(weight.lines, std::vector<std::string>{"2024.03.15 14:07  00100"});
        EXPECT_EQ(readFile(fields.GradingJournalPath), c.gradingAfter.front() + "\r\n");
        EXPECT_EQ(readFile(fields.WeightJournalPath), "2024.03.15 14:07  00100\r\n");
        EXPECT_EQ(fields.LastSerial, 1);
        std::vector<std::int32_t> dropped;
        for (const auto& record : handled)
            if (record.droppedWithoutWeight)
                dropped.push_back(record.sequence);
        EXPECT_EQ(dropped, c.dropped);
        // The screen shows the carcass the weight went with.
        refreshScreen();
        EXPECT_EQ(vt.row(1), "VAG.SORSZAM:      1 ");
        EXPECT_EQ(vt.row(2), "HAS.SULY(KG): 00100 ");
        terminal->ClosePort();
        displayPort->ClosePort();
    }
}
