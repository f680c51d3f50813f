// The tests' timer must keep time as the real one does, or tests would hide a held-off tick.

#include "TestLoop.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testing_support::TestLoop;

TEST(FakeTimer, OnlyEnablingADisabledTimerStartsAFreshInterval) {
    const struct {
        const char* name;
        bool disableFirst;
        int ticksBy2000;
        int ticksBy3500;
    } cases[] = {
        {"enabled again while enabled", false, 1, 1},
        {"disabled, then enabled", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestLoop loop;
        auto timer = loop.createTimer();
        int ticks = 0;
        timer->setOnTick([&] { ++ticks; });
        timer->setInterval(2000);
        timer->setEnabled(true);
        // Interval 2000 ms, enabled at 0. Re-enabling at 1500 while enabled keeps the tick at
        // 2000, giving 1 by 2000 and still 1 by 3500 because the next is due at 4000. Disabling
        // first restarts from 1500, giving 0 by 2000 and 1 at 3500.
        loop.advance(1500ms);
        if (c.disableFirst)
            timer->setEnabled(false);
        timer->setEnabled(true);
        loop.advance(500ms);
        EXPECT_EQ(ticks, c.ticksBy2000);
        loop.advance(1500ms);
        EXPECT_EQ(ticks, c.ticksBy3500);
    }
}

} // namespace
