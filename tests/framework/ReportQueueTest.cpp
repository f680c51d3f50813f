/*
 * Tests a queue that shows error reports from the loop rather than from the code that reports
 * them, with at most one box open at a time. Reports that arrive while a box is open are held, and
 * identical ones merge into one box with a count. The fixture's show callback records each box's
 * text with its count suffix and tracks how deeply boxes nest. Its one-shot whileOpen hook runs
 * inside a box, standing in for reports that come from a modal box's own loop. Other tests cover
 * reports from another thread, held reports shown at program end, and a queue destroyed before its
 * posted task runs.
 */
#include "framework/ReportQueue.h"

#include "TestLoop.h"

#include <gmock/gmock.h>
#include <thread>

namespace {

using testing::ElementsAre;

// The operator as the queue sees it: every box shown, and what happens while it is open.
struct Boxes {
    std::vector<std::string> shown;
    int open = 0;
    int mostOpenAtOnce = 0;
    // Runs inside the box, as events run in a modal box's own loop.
    std::function<void()> whileOpen;
};

class ReportQueueTest : public ::testing::Test {
protected:
    testing_support::TestLoop loop;
    Boxes boxes;
    // Open and mostOpenAtOnce count nesting: a box opened from inside another would raise
    // mostOpenAtOnce to 2. std::exchange clears the hook before calling it, so it runs in the
    // first box only and not again in the boxes shown after it.
    framework::ReportQueue queue{loop, [this](const std::string& text, int count) {
                                     ++boxes.open;
                                     boxes.mostOpenAtOnce =
                                         std::max(boxes.mostOpenAtOnce, boxes.open);
                                     boxes.shown.push_back(framework::withCount(text, count));
                                     if (auto inside = std::exchange(boxes.whileOpen, nullptr))
                                         inside();
                                     --boxes.open;
                                 }};
};

TEST_F(ReportQueueTest, AReportNeverWaitsAndShowsFromTheLoop) {
    queue.report("Port Not Open");
    EXPECT_TRUE(boxes.shown.empty()) << "the reporting handler goes on first";
    loop.runPending();
    EXPECT_THAT(boxes.shown, ElementsAre("Port Not Open"));
    EXPECT_FALSE(queue.showing());
}

TEST_F(ReportQueueTest, ReportsDuringABoxWaitForItAndIdenticalOnesAreCounted) {
    queue.report("first");
    boxes.whileOpen = [&] {
        // Line noise at line speed while the operator reads the first box; the events of the
        // box's own loop run the posted tasks too.
        for (int i = 0; i < 10; ++i)
            queue.report("'' is not a valid integer");
        queue.report("WriteFile function failed (Error: 5)");
        queue.report("'' is not a valid integer");
        // Tasks posted during the box find a box open, so they show nothing and leave their
        // reports held.
        EXPECT_EQ(loop.runPending(), 0u) << "nothing to show while a box is open";
        // Two entries: the eleven identical reports merge into one, and the WriteFile one stays
        // separate. The late twelfth report joins its earlier twins rather than queueing after
        // WriteFile.
        EXPECT_EQ(queue.held(), 2u);
    };
    // Once the first box closes, the held reports follow in order of their first arrival, each in
    // its own box.
    loop.runPending();
    EXPECT_THAT(boxes.shown, ElementsAre("first", "'' is not a valid integer (11×)",
                                         "WriteFile function failed (Error: 5)"));
    EXPECT_EQ(boxes.mostOpenAtOnce, 1);
    EXPECT_EQ(queue.held(), 0u);
}

TEST_F(ReportQueueTest, ReportsFromOtherThreadsReachTheMainThread) {
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.report("from the event thread");
    });
    // Joining first means all three reports are posted before the loop runs; identical reports not
    // yet shown merge even with no box open, giving one box counted 3×.
    worker.join();
    loop.runPending();
    EXPECT_THAT(boxes.shown, ElementsAre("from the event thread (3×)"));
}

TEST_F(ReportQueueTest, HeldReportsAreShownWhenTheProgramEnds) {
    queue.report("Cannot create file \"DATA/M240315.txt\".");
    // showHeld shows at once, without the loop, so the later runPending must find nothing left and
    // show no second box.
    queue.showHeld();
    EXPECT_THAT(boxes.shown, ElementsAre("Cannot create file \"DATA/M240315.txt\"."));
    loop.runPending();
    EXPECT_EQ(boxes.shown.size(), 1u) << "shown once";
}

TEST_F(ReportQueueTest, ATaskLeftAfterTheQueueIsGoneDoesNothing) {
    auto shortLived = std::make_unique<framework::ReportQueue>(
        loop, [&](const std::string& text, int) { boxes.shown.push_back(text); });
    shortLived->report("late");
    // Destroying the queue while its task is still posted; the task must notice the queue is gone
    // rather than call into it.
    shortLived.reset();
    loop.runPending();
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
