// A graded carcass that comes with no weight waiting stays out of the journals, as always; the
// operator and the technician are told of it without a box: the window's record line (until the
// next record), the traffic view and the day's figures.

#include "ReportingFixture.h"

#include <gmock/gmock.h>

using namespace app_test;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class DroppedCarcassTest : public ReportingStationFixture {
protected:
    void SetUp() override {
        ReportingStationFixture::SetUp();
        layOut();
        writeIni();
        start();
        station->setTrafficListener([this](const serial::TComPort&, app::TrafficDirection direction,
                                           std::string_view bytes) {
            if (direction == app::TrafficDirection::Note)
                notes.emplace_back(bytes);
        });
        station->btn_OpenClick();
        displayPty.drainMaster();
    }

    const summary::DayFigures& figures() { return station->summary().figures(); }

    // Types the weight (none for an empty text), then the instrument sends its frames in one
    // write; returns once every frame was acknowledged, that is handled.
    void grade(const char* weight, const std::string& frames, std::size_t frameCount) {
        if (*weight) {
            displayPty.writeMaster(std::string(weight) + "\r");
            ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight != "00000"; }));
        }
        terminalPty.writeMaster(frames);
        std::string acks;
        ASSERT_TRUE(loop.runUntil([&] {
            acks +=
                terminalPty.readMaster(1 + frameCount - acks.size(), std::chrono::milliseconds(10));
            return acks.size() == 1 + frameCount;
        }));
    }

    std::vector<std::string> notes;
};

TEST_F(DroppedCarcassTest, IsToldInTheWindowTheTrafficAndTheFiguresUntilTheNextRecord) {
    grade("100", gradingFrame(1, "58.1") + gradingFrame(2, "58.1"), 2);

    const std::string told = "14:07  Súly nélkül érkezett minősítés (sorszám: 2): ez a hasított "
                             "test nem került a naplóba.";
    EXPECT_EQ(grading.count(), 1);
    EXPECT_EQ(window.notice, told);
    EXPECT_THAT(notes, ElementsAre(told));
    EXPECT_EQ(figures().droppedWithoutWeight, 1);
    EXPECT_EQ(figures().carcasses, 1);
    EXPECT_THAT(person.messages, testing::IsEmpty()) << "no box";

    // The line stays while nothing comes, and a second dropped carcass takes its place.
    grade("", gradingFrame(3, "58.1"), 1);
    EXPECT_THAT(window.notice, HasSubstr("(sorszám: 3)"));
    EXPECT_EQ(figures().droppedWithoutWeight, 2);

    // The next record takes the line away; the day's count stays.
    grade("95.5", gradingFrame(4, "58.1"), 1);
    EXPECT_EQ(window.notice, "");
    EXPECT_EQ(figures().droppedWithoutWeight, 2);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DroppedCarcassTest, TheCountBelongsToTheDayItWasDroppedOn) {
    grade("", gradingFrame(1, "58.1"), 1);
    EXPECT_EQ(figures().droppedWithoutWeight, 1);
    station->DateEdit1Change(std::chrono::year{2024} / 3 / 14);
    EXPECT_EQ(figures().droppedWithoutWeight, 0);
    station->DateEdit1Change(std::chrono::year{2024} / 3 / 15);
    EXPECT_EQ(figures().droppedWithoutWeight, 1);
    // A rebuild after hand edits keeps it too.
    station->rebuildSummary();
    EXPECT_EQ(figures().droppedWithoutWeight, 1);
}

} // namespace
