/*
 * Checks that the station's summary figures follow its journals. SetUp writes, for one earlier
 * day, a grading journal of two frames and a weight journal of two lines, then starts the station.
 * It hooks onSummaryChanged to record the carcass count at each notice, so seen shows what the
 * figures held when the window was told. Tests change the date, record carcasses through both
 * pseudo-terminals, and make the journal folder unwritable to show that a record is counted even
 * when its save fails.
 */
#include "ReportingFixture.h"
#include "framework/ErrorReport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace app_test;
using summary::Outcome;
using testing_support::writeFile;

namespace {

// The station's figures follow its journals: after every record and every change of the date,
// and the window hears of it each time with the figures already in step.
class StationSummaryTest : public ReportingStationFixture {
protected:
    void SetUp() override {
        ReportingStationFixture::SetUp();
        layOut();
        writeIni();
        // The two frames grade a light and a standard carcass, and the two weights give one normal
        // and one heavy carcass for that day.
        writeFile(dir() + "TERM/V240314.txt",
                  gradingFrame(1, "61.0") + "\r\n" + gradingFrame(2, "48.0") + "\r\n");
        writeFile(dir() + "TERM/S240314.txt",
                  "2024.03.14 09:00  095.5\r\n2024.03.14 09:01  130.0\r\n");
        start();
        // Hooked after start, so notices sent during start-up are not recorded and seen begins
        // empty.
        station->onSummaryChanged = [this] {
            seen.push_back(station->summary().figures().carcasses);
        };
    }

    const summary::DayFigures& figures() { return station->summary().figures(); }

    // Types the weight on the keypad, then the instrument sends the frame.
    void record(const char* weight, const std::string& gradingFrame, int linesAfter) {
        // The weight is typed first; waiting for PendingWeight to leave 00000 proves the display
        // input was taken before the frame is sent.
        displayPty.writeMaster(std::string(weight) + "\r");
        ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight != "00000"; }));
        terminalPty.writeMaster(gradingFrame);
        // Both conditions are needed: a repeated number replaces a line instead of adding one, so
        // the grading count alone cannot show that the record was handled.
        ASSERT_TRUE(loop.runUntil([&] {
            return station->fields().PendingWeight == "00000" && grading.count() == linesAfter;
        }));
    }

    std::vector<int> seen;
};

TEST_F(StationSummaryTest, TheDateChangeReadsThatDaysJournals) {
    EXPECT_EQ(figures().carcasses, 0) << "today has no journals yet";
    station->DateEdit1Change(std::chrono::year{2024} / 3 / 14);
    // One notice, already holding that day's two carcasses.
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(figures().count(Outcome::S), 1);
    EXPECT_EQ(figures().count(Outcome::Heavy), 1);
    station->DateEdit1Change(std::chrono::year{2024} / 3 / 15);
    // A day without journals still notifies, with zero carcasses.
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
}

TEST_F(StationSummaryTest, EveryRecordIsCountedAsItIsHandled) {
    station->btn_OpenClick();
    displayPty.drainMaster();
    // The first record of today: 58.1 grades as E, and the mean weight equals the only weight,
    // 95.5.
    record("95.5", gradingFrame(7, "58.1"), 1);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(figures().count(Outcome::E), 1);
    EXPECT_DOUBLE_EQ(figures().weight.mean(), 95.5);

    record("45", gradingFrame(8, "61.0"), 2);
    EXPECT_EQ(figures().count(Outcome::Light), 1);
    // The same number again replaces the last carcass.
    record("101", gradingFrame(8, "44.0"), 2);
    EXPECT_EQ(figures().carcasses, 2);
    EXPECT_EQ(figures().count(Outcome::Light), 0);
    EXPECT_EQ(figures().count(Outcome::O), 1);
    EXPECT_EQ(figures().weight.max, 101);
    // The replacing record also notifies, with the count still at 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(StationSummaryTest, ARecordWhoseJournalsCannotBeSavedIsStillCounted) {
    station->btn_OpenClick();
    displayPty.drainMaster();
    // Removing owner write on TERM makes the journal save fail during the record.
    std::filesystem::permissions(dir() + "TERM", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    record("95.5", gradingFrame(7, "58.1"), 1);
    // Write permission is restored before any assertion, so an early return from ASSERT_EQ cannot
    // leave a folder that the temporary directory cannot remove.
    std::filesystem::permissions(dir() + "TERM", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // The failed save is reported exactly once, yet the record is still counted and notified.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(figures().count(Outcome::E), 1);
    EXPECT_EQ(seen, std::vector<int>{1});
}

} // namespace
