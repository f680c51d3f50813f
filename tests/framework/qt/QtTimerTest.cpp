// The Qt timer under the station's polling: enabling it again while it runs must not push its
// tick further away.

#include "framework/qt/QtTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TEST(QtTimer, EnablingAnEnabledTimerDoesNotHoldItsTickOff) {
    framework::QtTimer timer;
    int ticks = 0;
    timer.setOnTick([&] { ++ticks; });
    timer.setInterval(100);
    timer.setEnabled(true);
    // Enabled again far more often than its interval, as line errors may do to the polling;
    // a timer that restarted its interval each time would never tick.
    QElapsedTimer limit;
    limit.start();
    while (ticks == 0 && limit.elapsed() < 10'000) {
        timer.setEnabled(true);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(timer.enabled());
}

TEST(QtTimer, DisablingStopsTheTicks) {
    framework::QtTimer timer;
    int ticks = 0;
    timer.setOnTick([&] { ++ticks; });
    timer.setInterval(1);
    timer.setEnabled(true);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.enabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 0);
}

} // namespace
