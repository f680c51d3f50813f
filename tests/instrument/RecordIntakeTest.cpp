/*
 * Tests drive grading frames through the whole intake path. Bytes queued on a MemoryChannel are
 * gathered by InstrumentLink, and RecordIntake::TerminalRxFlag turns each complete frame into
 * journal lines in the DailyJournals views and files, values on the RecordDisplay, and updates to
 * WorkingFields. One WorkingFields object is shared by the link, the journals and the intake, so
 * PendingWeight, LastSerial, TermBuffer and the measurement texts are common state between them.
 * SetUp picks the day and marks both journal files. Tests then check sequence-number rules,
 * several frames in one read, failures and that polling always resumes.
 */
#include "instrument/RecordIntake.h"

#include "MemoryChannel.h"
#include "TempDir.h"
#include "TestLoop.h"
#include "framework/ErrorReport.h"
#include "framework/LineList.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace instrument;
using namespace std::chrono;
using testing_support::FakeSleeper;
using testing_support::gradingFrame;
using testing_support::MemoryChannel;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::TestLoop;
using testing_support::writeFile;

namespace {

using Lines = std::vector<std::string>;

// Expected in the channel's writes for each answer: one for a frame's STX and one for each record
// handled.
const std::string kAck = "\x06";
// Written into both journal files before each case, so an unchanged file shows that nothing was
// saved.
const std::string kUntouched = "untouched";
// The fake clock's moment, as a weight line starts.
const std::string kNowStamp = "2024.03.15 14:07";

// Records every set of screen values it is given; with fail set it throws instead of recording.
class FakeRecordDisplay : public RecordDisplay {
public:
    void showRecord(const RecordScreenValues& values) override {
        if (fail)
            throw framework::Exception("Port Not Open");
        shown.push_back(values);
    }
    bool fail = false;
    std::vector<RecordScreenValues> shown;
};

// The intake is declared last because it takes the fields, link, journals, display and the loop's
// clock built above it.
class RecordIntakeTest : public ::testing::Test {
protected:
    TempDir dir;
    TestLoop loop;
    FakeSleeper sleeper;
    MemoryChannel terminal{&sleeper};
    WorkingFields fields;
    MemoryJournalView gradingView;
    MemoryJournalView weightView;
    DailyJournals journals{fields, gradingView, weightView};
    InstrumentLink link{fields, terminal, loop, sleeper};
    FakeRecordDisplay display;
    RecordIntake intake{fields, link, journals, display, loop.clock()};

    // Cases that call SetUp again get both files marked anew. Creating TERM again when it already
    // exists does not throw.
    void SetUp() override {
        std::filesystem::create_directory(dir.file("TERM"));
        fields.AppDir = dir.path();
        // Sets the day whose journal paths the writes below use; removing TERM later makes saving
        // fail, so those files lie inside it.
        journals.DateEdit1Change(year{2024} / 3 / 15);
        // Marks the files so a test sees whether the record saved them.
        writeFile(fields.GradingJournalPath, kUntouched);
        writeFile(fields.WeightJournalPath, kUntouched);
    }

    // The frame arrives on the line and its ETX is reported.
    void receiveFrame(const std::string& frame) {
        // The whole frame is read in one go, then TerminalRxFlag handles whatever complete frames
        // the link now holds.
        terminal.receive(frame);
        link.TerminalRxChar(terminal.pending());
        intake.TerminalRxFlag();
    }

    // The link's state after any record: nothing left behind, polling again.
    void expectLinkResumed() {
        // Every record, kept, dropped or failed, must leave the link in this state.
        EXPECT_EQ(fields.TermBuffer, "");
        // Only the receive queue: the ACK just written must still go out.
        EXPECT_EQ(terminal.purges, (std::vector<std::pair<bool, bool>>{{true, false}}));
        EXPECT_TRUE(link.polling());
        // The pending weight is used up by any record, so a later frame cannot pair with it again.
        EXPECT_EQ(fields.PendingWeight, "00000");
    }
};

// kWeight lines use the same 23-character layout as weightLine: a 16-character stamp, two blanks
// and a 5-character weight.
const std::string kLine10 = gradingFrame("   10", "12.0", "55.0", "60.1");
const std::string kWeight10 = "2024.03.15 13:00  090.0";
const std::string kLine11 = gradingFrame("   11", "15.5", "60.0", "58.3");
const std::string kWeight11 = "2024.03.15 13:30  101.5";

} // namespace

// Seconds and milliseconds are cut, not rounded, so 09:07:59.999 gives "09:07". The line is 10 + 1
// + 5 + 2 + 5 = 23 characters.
TEST(WeightLine, IsTimestampTwoBlanksAndWeight) {
    const framework::DateTime moment{year{2024} / 3 / 5, 9, 7, 59, 999};
    EXPECT_EQ(RecordIntake::weightLine(moment, "095.5"), "2024.03.05 09:07  095.5");
    EXPECT_EQ(RecordIntake::weightLine(moment, "095.5").size(), 23u);
}

// With LastSerial at 10, number 11 is a new carcass: appended, paired with a stamped weight line,
// and LastSerial moves to 11. A weight of "00000", empty or below one (000.5) drops it unsaved.
// Number 11 again replaces the last grading line. With no new weight the recorded weight is shown
// (101.5); with a new one, even 000.5, that weight line is replaced too. A lower number changes
// nothing and shows zeros.
TEST_F(RecordIntakeTest, RecordsAreKeptReplacedShownOrDroppedBySequenceNumber) {
    // Screen values from the cases: backfat 15.5 shows as "16" and 14.5 as "14". Loin 60.0 shows
    // as "60" and 99.5 as "10". Lean keeps its text, e.g. "58.3".
    const struct {
        const char* name;
        std::int32_t lastSerial;
        std::string pendingWeight;
        Lines grading, weight;
        std::string frame;
        // Passed through unchanged into the shown values, e.g. 18 after typed keys.
        std::int16_t cursorCol;
        Lines gradingAfter, weightAfter;
        // Number 0 with LastSerial 0 and empty journals counts as new, so LastSerial ends at 0.
        // With a line already kept and no weight, it is dropped rather than replacing kLine10.
        std::int32_t lastSerialAfter;
        std::optional<RecordScreenValues> screen; // none: dropped, nothing saved
    } cases[] = {
        {"new carcass",
         10,
         "095.5",
         {kLine10},
         {kWeight10},
         kLine11,
         15,
         {kLine10, kLine11},
         {kWeight10, kNowStamp + "  095.5"},
         11,
         RecordScreenValues{"   11", "095.5", "16", "60", "58.3", 15}},
        {"new carcass, cursor after typed keys",
         10,
         "120.5",
         {},
         {},
         kLine11,
         18,
         {kLine11},
         {kNowStamp + "  120.5"},
         11,
         RecordScreenValues{"   11", "120.5", "16", "60", "58.3", 18}},
        {"new carcass without weight",
         10,
         "00000",
         {kLine10},
         {kWeight10},
         kLine11,
         15,
         {kLine10},
         {kWeight10},
         10,
         std::nullopt},
        {"new carcass before the display ever opened",
         10,
         "",
         {kLine10},
         {kWeight10},
         kLine11,
         0,
         {kLine10},
         {kWeight10},
         10,
         std::nullopt},
        {"new carcass with a weight below one",
         10,
         "000.5",
         {kLine10},
         {kWeight10},
         kLine11,
         15,
         {kLine10},
         {kWeight10},
         10,
         std::nullopt},
        {"repeat without weight keeps the recorded one",
         11,
         "00000",
         {kLine10, kLine11},
         {kWeight10, kWeight11},
         gradingFrame("   11", "14.5", "99.5", "61.0"),
         15,
         {kLine10, gradingFrame("   11", "14.5", "99.5", "61.0")},
         {kWeight10, kWeight11},
         11,
         RecordScreenValues{"   11", "101.5", "14", "10", "61.0", 15}},
        {"repeat with a new weight",
         11,
         "101.0",
         {kLine10, kLine11},
         {kWeight10, kWeight11},
         gradingFrame("   11", "08.0", "55.0"),
         15,
         {kLine10, gradingFrame("   11", "08.0", "55.0")},
         {kWeight10, kNowStamp + "  101.0"},
         11,
         RecordScreenValues{"   11", "101.0", "08", "55", "58.3", 15}},
        {"repeat with a weight below one",
         11,
         "000.5",
         {kLine11},
         {kWeight11},
         kLine11,
         15,
         {kLine11},
         {kNowStamp + "  000.5"},
         11,
         RecordScreenValues{"   11", "000.5", "16", "60", "58.3", 15}},
        {"out of order",
         11,
         "095.5",
         {kLine10, kLine11},
         {kWeight10, kWeight11},
         gradingFrame("    9"),
         15,
         {kLine10, kLine11},
         {kWeight10, kWeight11},
         11,
         RecordScreenValues{"", "00000", "00", "00", "00.0", 15}},
        {"frame far longer than the columns",
         10,
         "095.5",
         {},
         {},
         kLine11.substr(0, kLine11.size() - 1) + std::string(500, '7') + "\x03",
         15,
         {kLine11.substr(0, kLine11.size() - 1) + std::string(500, '7') + "\x03"},
         {kNowStamp + "  095.5"},
         11,
         RecordScreenValues{"   11", "095.5", "16", "60", "58.3", 15}},
        // Number 0 right after the link started: nothing to replace, so a new carcass.
        {"number 0 on empty journals",
         0,
         "095.5",
         {},
         {},
         gradingFrame("    0"),
         15,
         {gradingFrame("    0")},
         {kNowStamp + "  095.5"},
         0,
         RecordScreenValues{"    0", "095.5", "16", "60", "58.3", 15}},
        {"number 0 never replaces the day's last carcass",
         0,
         "00000",
         {kLine10},
         {kWeight10},
         gradingFrame("    0"),
         15,
         {kLine10},
         {kWeight10},
         0,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-marks the files, but the views, fields and channel counters carry over between cases,
        // so they are reset by hand below.
        SetUp();
        terminal.writes.clear();
        terminal.purges.clear();
        display.shown.clear();
        gradingView.lines = c.grading;
        weightView.lines = c.weight;
        fields.LastSerial = c.lastSerial;
        fields.PendingWeight = c.pendingWeight;
        fields.CursorCol = c.cursorCol;
        // The link is stopped first, so any polling seen afterwards must have been restarted by
        // the record handling itself.
        link.LinkStop();

        receiveFrame(c.frame);

        EXPECT_EQ(terminal.writes.at(0), kAck); // the ACK to STX
        EXPECT_EQ(terminal.writes.at(1), kAck); // the ACK to ETX
        EXPECT_EQ(gradingView.lines, c.gradingAfter);
        EXPECT_EQ(weightView.lines, c.weightAfter);
        EXPECT_EQ(fields.LastSerial, c.lastSerialAfter);
        expectLinkResumed();
        // A shown record means both files were saved, even when the views did not change, as with
        // an out-of-order number.
        if (c.screen) {
            ASSERT_EQ(display.shown.size(), 1u);
            EXPECT_EQ(display.shown[0], *c.screen);
            // The file holds exactly the view's lines joined with CR LF.
            EXPECT_EQ(readFile(fields.GradingJournalPath),
                      framework::joinLinesCrLf(c.gradingAfter));
            EXPECT_EQ(readFile(fields.WeightJournalPath), framework::joinLinesCrLf(c.weightAfter));
        } else {
            EXPECT_TRUE(display.shown.empty());
            EXPECT_EQ(readFile(fields.GradingJournalPath), kUntouched);
            EXPECT_EQ(readFile(fields.WeightJournalPath), kUntouched);
        }
    }
}

// Several frames in one read are several carcasses, handled in the order they came: the weight
// goes with the first record after it was typed, a new carcass after that finds none and is
// dropped (and told), and a failure of one frame does not keep the next from its record.
TEST_F(RecordIntakeTest, EveryFrameOfAReadIsARecordInTheOrderItCame) {
    // Same number 11 with other measurements, so it replaces kLine11 rather than adding a line.
    const std::string kLine11Again = gradingFrame("   11", "14.5", "62.0", "57.9");
    const std::string kLine12 = gradingFrame("   12");
    struct Told {
        std::int32_t sequence;
        bool dropped;
        bool operator==(const Told&) const = default;
    };
    const struct {
        const char* name;
        std::int32_t lastSerial;
        Lines grading, weight;
        std::string read;
        Lines gradingAfter, weightAfter;
        std::vector<Told> told;
        // A handled frame is told through onRecordHandled even when a later failure is raised from
        // the same read.
        std::string failure; // empty: none
    } cases[] = {
        {"the weight goes with the first frame",
         10,
         {kLine10},
         {kWeight10},
         kLine11 + kLine12,
         {kLine10, kLine11},
         {kWeight10, kNowStamp + "  095.5"},
         {{11, false}, {12, true}},
         ""},
        {"noise between the frames",
         10,
         {kLine10},
         {kWeight10},
         kLine11 + "7 1:2 \x15 ." + kLine12,
         {kLine10, kLine11},
         {kWeight10, kNowStamp + "  095.5"},
         {{11, false}, {12, true}},
         ""},
        {"a new carcass, its repeat, then the next",
         10,
         {kLine10},
         {kWeight10},
         kLine11 + kLine11Again + kLine12,
         {kLine10, kLine11Again},
         {kWeight10, kNowStamp + "  095.5"},
         {{11, false}, {11, false}, {12, true}},
         ""},
        {"a frame that does not read takes the weight; the next stands alone",
         10,
         {kLine10},
         {kWeight10},
         gradingFrame("1 1 1") + kLine11,
         {kLine10},
         {kWeight10},
         {{0, false}, {11, true}},
         "'1 1 1' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        terminal.writes.clear();
        gradingView.lines = c.grading;
        weightView.lines = c.weight;
        fields.LastSerial = c.lastSerial;
        // Only one weight per read, so at most one new carcass in a read can be kept.
        fields.PendingWeight = "095.5";
        std::vector<Told> told;
        // The fake clock does not move, so every told record carries the same moment.
        intake.onRecordHandled = [&](const HandledRecord& record) {
            told.push_back({record.sequence, record.droppedWithoutWeight});
            EXPECT_EQ(record.at, loop.clock().now());
        };
        std::string failure;
        try {
            receiveFrame(c.read);
        } catch (const framework::Exception& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(gradingView.lines, c.gradingAfter);
        EXPECT_EQ(weightView.lines, c.weightAfter);
        // The weight file is written only when the weight view changed. In the failing case the
        // weight is used up without a line, and the file stays marked.
        EXPECT_EQ(readFile(fields.WeightJournalPath) == kUntouched, c.weightAfter == c.weight);
        // One ACK to the read's STX, then one per record.
        EXPECT_EQ(terminal.writes, Lines(1 + c.told.size(), kAck));
        EXPECT_EQ(fields.TermBuffer, "");
        EXPECT_TRUE(link.polling());
        EXPECT_EQ(fields.PendingWeight, "00000");
    }
    // The callback refers to a vector local to each pass of the loop, so it is cleared before the
    // test ends.
    intake.onRecordHandled = nullptr;
}

// Two wake-ups of the port can be read at once, so an RxFlag may find its frame handled already
// and only the start of the next one collected: it waits for its own ETX, weight and all.
TEST_F(RecordIntakeTest, AnRxFlagWithoutACompleteFrameChangesNothing) {
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    // STX plus "24:03:15" plus "   11" is exactly the first 14 characters of kLine11, with no ETX
    // yet.
    receiveFrame("\x02"
                 "24:03:15   11");
    EXPECT_EQ(terminal.writes, Lines{kAck}) << "only the ACK to the STX";
    EXPECT_EQ(fields.TermBuffer, "\x02"
                                 "24:03:15   11");
    EXPECT_EQ(fields.PendingWeight, "095.5");
    EXPECT_TRUE(display.shown.empty());

    // The rest of kLine11 from index 14 completes the frame, and the weight kept from before is
    // paired with it.
    terminal.receive(kLine11.substr(14));
    link.TerminalRxChar(terminal.pending());
    intake.TerminalRxFlag();
    EXPECT_EQ(gradingView.lines, Lines{kLine11});
    EXPECT_EQ(weightView.lines, Lines{kNowStamp + "  095.5"});
}

TEST(DroppedRecordNotice, NamesTheNumberAndTheTime) {
    // The seconds (59) are dropped from the notice, so the time reads 08:05.
    const HandledRecord record{12, {year{2024} / 3 / 15, 8, 5, 59, 0}, true};
    EXPECT_EQ(droppedRecordNotice(record), "08:05  Súly nélkül érkezett minősítés (sorszám: 12): "
                                           "ez a hasított test nem került a naplóba.");
}

TEST_F(RecordIntakeTest, OutOfOrderKeepsMeasurementTextsAtZero) {
    fields.LastSerial = 11;
    fields.PendingWeight = "095.5";
    fields.BackfatText = "16";
    fields.LoinText = "60";
    receiveFrame(gradingFrame("    9"));
    // The out-of-order frame resets both texts to "0", while the screen showed the padded "00".
    EXPECT_EQ(fields.BackfatText, "0");
    EXPECT_EQ(fields.LoinText, "0");
}

TEST_F(RecordIntakeTest, NewCarcassKeepsItsMeasurementsForTheNextRepaint) {
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    receiveFrame(gradingFrame("   11", "07.5", "99.5"));
    // The fields keep the unpadded values: 07.5 becomes "8" and 99.5 becomes "100", whereas the
    // screen showed only "10".
    EXPECT_EQ(fields.BackfatText, "8");
    EXPECT_EQ(fields.LoinText, "100");
}

// A sequence that does not read saves nothing and leaves LastSerial at 10. Backfat or loin text
// that does not read fails after the grading line is kept and saved. The message for backfat "1
// .5" shows "1 5", so the point is taken out before reading. A failing display still lets the save
// through. A failing ACK keeps the record out of the journal.
TEST_F(RecordIntakeTest, FailuresAreReportedAndNeverStallTheLink) {
    const struct {
        const char* name;
        std::string frame;
        bool displayFails;
        bool terminalWritesFail;
        std::string message;
        Lines gradingAfter;
        std::int32_t lastSerialAfter;
        bool saved;
    } cases[] = {
        {"sequence with a blank inside",
         gradingFrame("12 34"),
         false,
         false,
         "'12 34' is not a valid integer value",
         {kLine10},
         10,
         false},
        {"sequence with a point",
         gradingFrame(" 12.3"),
         false,
         false,
         "' 12.3' is not a valid integer value",
         {kLine10},
         10,
         false},
        {"an ETX with nothing before it",
         "\x03",
         false,
         false,
         "'' is not a valid integer value",
         {kLine10},
         10,
         false},
        {"backfat digits that do not read",
         gradingFrame("   11", "1 .5"),
         false,
         false,
         "'1 5' is not a valid integer value",
         {kLine10, gradingFrame("   11", "1 .5")},
         11,
         true},
        {"loin cut off by a short frame",
         "\x02"
         "24:03:15   11 14:07:00  15.5 01 6\x03",
         false,
         false,
         "'6\x03' is not a valid integer value",
         {kLine10, "\x02"
                   "24:03:15   11 14:07:00  15.5 01 6\x03"},
         11,
         true},
        {"display port not open",
         kLine11,
         true,
         false,
         "Port Not Open",
         {kLine10, kLine11},
         11,
         true},
        {"ACK cannot be written",
         kLine11,
         false,
         true,
         "Write Error (Error: 5)",
         {kLine10},
         10,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gradingView.lines = {kLine10};
        weightView.lines = {kWeight10};
        fields.LastSerial = 10;
        fields.PendingWeight = "095.5";
        display.fail = c.displayFails;
        terminal.purges.clear();
        terminal.failWrites = false;
        // Writes fail only after the read, so the ACK to the STX still goes out and only the ACK
        // for the record fails.
        terminal.receive(c.frame);
        link.TerminalRxChar(terminal.pending());
        terminal.failWrites = c.terminalWritesFail;
        try {
            intake.TerminalRxFlag();
            // Every case must throw; reaching here means the failure went unreported.
            ADD_FAILURE() << "no failure";
        } catch (const framework::Exception& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(gradingView.lines, c.gradingAfter);
        EXPECT_EQ(fields.LastSerial, c.lastSerialAfter);
        expectLinkResumed();
        EXPECT_EQ(readFile(fields.GradingJournalPath) != kUntouched, c.saved);
        if (c.saved) {
            EXPECT_EQ(readFile(fields.GradingJournalPath),
                      framework::joinLinesCrLf(c.gradingAfter));
        }
    }
}

TEST_F(RecordIntakeTest, TheFrameAfterABadOneIsHandledOnItsOwn) {
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    // The unreadable sequence throws before anything is shown and takes the waiting weight with
    // it.
    EXPECT_THROW(receiveFrame(gradingFrame("1 1 1")), framework::Exception);
    EXPECT_TRUE(display.shown.empty());

    fields.PendingWeight = "096.0";
    receiveFrame(kLine11);
    EXPECT_EQ(gradingView.lines, Lines{kLine11});
    // Only the weight typed after the bad frame is paired with number 11.
    EXPECT_EQ(weightView.lines, Lines{kNowStamp + "  096.0"});
    EXPECT_EQ(fields.LastSerial, 11);
}

TEST_F(RecordIntakeTest, SaveFailureIsReportedAndTheWeightIsNotPairedTwice) {
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    // Without TERM the journal files cannot be written.
    std::filesystem::remove_all(dir.file("TERM"));
    try {
        receiveFrame(kLine11);
        FAIL() << "no failure";
    } catch (const framework::FileError& error) {
        EXPECT_NE(std::string(error.what()).find(fields.GradingJournalPath), std::string::npos);
    }
    expectLinkResumed();
    // The display update came before the failing save.
    EXPECT_EQ(display.shown.size(), 1u);
    // The record stays in the views and goes out with the next save.
    EXPECT_EQ(gradingView.lines, Lines{kLine11});

    std::filesystem::create_directory(dir.file("TERM"));
    fields.PendingWeight = "00000";
    // Number 12 arrives with no weight waiting, so it is dropped, and the weight view keeps its
    // single line from number 11.
    receiveFrame(gradingFrame("   12"));
    EXPECT_EQ(weightView.lines.size(), 1u);
    EXPECT_EQ(gradingView.lines, Lines{kLine11});
}

// The display write and the save both fail: the second report comes only once the record's
// state is at its end, so a frame arriving while it is read cannot take the same weight.
TEST_F(RecordIntakeTest, SecondFailureIsReportedOnlyOnceTheRecordIsDone) {
    struct StateAtReport {
        std::string message, pendingWeight, termBuffer;
        bool polling;
    };
    std::vector<StateAtReport> reports;
    // Records the shared state at the moment the second failure is reported, to check that the
    // record had fully ended by then.
    framework::setErrorReporter([&](const std::string& message) {
        reports.push_back({message, fields.PendingWeight, fields.TermBuffer, link.polling()});
    });
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    display.fail = true;
    std::filesystem::remove_all(dir.file("TERM"));
    try {
        receiveFrame(kLine11);
        ADD_FAILURE() << "no failure";
    } catch (const framework::Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Port Not Open") << "the first failure is raised";
    }
    // The reporter refers to locals of this test, so it is removed before they go out of scope.
    framework::setErrorReporter(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].message.find(fields.GradingJournalPath), std::string::npos);
    // By the time the save failure is reported, the weight is used up, the buffer is empty and
    // polling runs again.
    EXPECT_EQ(reports[0].pendingWeight, "00000");
    EXPECT_EQ(reports[0].termBuffer, "");
    EXPECT_TRUE(reports[0].polling);
    expectLinkResumed();
}

TEST_F(RecordIntakeTest, FailingPurgeStillResumesPollingAndSaves) {
    fields.LastSerial = 10;
    fields.PendingWeight = "095.5";
    terminal.failPurge = true;
    // The purge throws, but the record has been saved and the link resumed before that.
    EXPECT_THROW(receiveFrame(kLine11), framework::Exception);
    EXPECT_TRUE(link.polling());
    EXPECT_EQ(fields.TermBuffer, "");
    EXPECT_EQ(readFile(fields.GradingJournalPath), framework::joinLinesCrLf({kLine11}));
}

TEST_F(RecordIntakeTest, TenRecordsMakeTenLinesInEachFile) {
    for (int i = 1; i <= 10; ++i) {
        fields.PendingWeight = "100.0";
        char number[8];
        // "%5d" pads each number to the 5 sequence columns, e.g. 1 gives "    1".
        std::snprintf(number, sizeof number, "%5d", i);
        receiveFrame(gradingFrame(number));
    }
    const Lines grading = framework::splitLines(readFile(fields.GradingJournalPath));
    const Lines weight = framework::splitLines(readFile(fields.WeightJournalPath));
    ASSERT_EQ(grading.size(), 10u);
    ASSERT_EQ(weight.size(), 10u);
    for (const auto& line : grading) {
        EXPECT_EQ(line.front(), '\x02');
        EXPECT_EQ(line.back(), '\x03');
    }
    for (const auto& line : weight)
        EXPECT_EQ(line.size(), 23u);
    const std::string bytes = readFile(fields.WeightJournalPath);
    // Each weight line is 23 characters plus CR LF, so 10 × 25 = 250 bytes, with a CR LF after the
    // last line as well.
    EXPECT_EQ(bytes.size(), 10u * 25u);
}

TEST_F(RecordIntakeTest, RandomBytesNeverCrashNorLoseAJournalLine) {
    // A fixed seed makes every run draw the same bytes.
    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 80);
    gradingView.lines = {kLine10};
    weightView.lines = {kWeight10};
    fields.LastSerial = 10;
    int handled = 0;
    // When a first draw is below 40, the byte comes from the 13 digit, blank, point and colon
    // characters, so number-like noise is common; otherwise it is any byte. Every 25th chunk adds
    // a weight and a well-formed frame, 60 in all, e.g. chunk 50 carries number "  102".
    for (int chunk = 0; chunk < 1500; ++chunk) {
        std::string bytes;
        for (int i = length(random); i > 0; --i)
            bytes += static_cast<char>(byte(random) < 40 ? "0123456789 .:"[byte(random) % 13]
                                                         : byte(random));
        // Now and then a weight waits and a well-formed frame comes through.
        if (chunk % 25 == 0) {
            fields.PendingWeight = "100.0";
            bytes += gradingFrame("  " + std::to_string(100 + chunk / 25));
        }
        const Lines before = gradingView.lines;
        terminal.receive(bytes);
        link.TerminalRxChar(terminal.pending());
        EXPECT_LE(fields.TermBuffer.size(), InstrumentLink::kTermBufferCap);
        // Without an ETX in this chunk no frame can have completed, so no record is expected yet.
        if (bytes.find('\x03') == std::string::npos)
            continue;
        try {
            intake.TerminalRxFlag();
            ++handled;
        } catch (const framework::Exception&) {
        }
        // Lines only come; at most the last one is replaced by its own carcass again.
        ASSERT_GE(gradingView.lines.size(), before.size());
        for (std::size_t i = 0; i + 1 < before.size(); ++i)
            ASSERT_EQ(gradingView.lines[i], before[i]);
        // Every kept grading line has its weight line, even after failures.
        ASSERT_EQ(gradingView.lines.size(), weightView.lines.size());
        EXPECT_EQ(fields.TermBuffer, "");
        EXPECT_TRUE(link.polling());
    }
    // At least one of the added frames must have made it through the noise.
    EXPECT_GT(handled, 0);
    EXPECT_EQ(readFile(fields.GradingJournalPath), framework::joinLinesCrLf(gradingView.lines));
}
