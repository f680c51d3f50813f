/*
 * Tests small framework pieces: the day-number scale for dates, the test loop's fake clock and
 * timers, the error guard that reports and swallows exceptions, and the station's date and number
 * format settings. The timer tests move time only through TestLoop::advance, so they never wait on
 * a real clock.
 */
#include "framework/Clock.h"
#include "framework/ErrorReport.h"
#include "framework/Exception.h"
#include "framework/FormatSettings.h"

#include "TestLoop.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Day numbers count days from the null date: 2024-03-15 is day 45366, and day -1 falls one day
// before the null date, on 1899-12-29.
TEST(DateScale, DayZeroIsTheNullDate) {
    EXPECT_EQ(framework::dayNumber(framework::kNullDate), 0);
    EXPECT_EQ(framework::dayNumber(year{2024} / 3 / 15), 45366);
    EXPECT_EQ(framework::dateFromDayNumber(45366), year{2024} / 3 / 15);
    EXPECT_EQ(framework::dateFromDayNumber(-1), year{1899} / 12 / 29);
}

// Advancing 4500 ms fires blink at 1000 ms and poll at 2000 and 4000 ms. The next poll, at 6000
// ms, is past the end, and the single-shot blink disables itself after its one tick.
TEST(TestLoop, FiresTimersInDeadlineOrderOnTheFakeClock) {
    testing_support::TestLoop loop;
    std::vector<std::string> fired;
    auto poll = loop.createTimer();
    poll->setInterval(2000);
    poll->setOnTick([&] { fired.push_back("poll"); });
    poll->setEnabled(true);
    auto blink = loop.createTimer();
    blink->setInterval(1000);
    blink->setSingleShot(true);
    blink->setOnTick([&] { fired.push_back("blink"); });
    blink->setEnabled(true);

    loop.advance(milliseconds{4500});
    EXPECT_EQ(fired, (std::vector<std::string>{"blink", "poll", "poll"}));
    EXPECT_FALSE(blink->enabled());
    // The fake clock reads 4 s 500 ms after the advance, so it starts on second and millisecond
    // zero.
    EXPECT_EQ(loop.clock().now().second, 4);
    EXPECT_EQ(loop.clock().now().millisecond, 500);
}

// Re-enabling at 1500 ms drops the pending 2000 ms deadline. Nothing fires by 3000 ms, and the
// first tick comes 2000 ms after the restart, at 3500 ms.
TEST(TestLoop, ReenablingStartsAFreshInterval) {
    testing_support::TestLoop loop;
    int ticks = 0;
    auto timer = loop.createTimer();
    timer->setInterval(2000);
    timer->setOnTick([&] { ++ticks; });
    timer->setEnabled(true);
    loop.advance(milliseconds{1500});
    timer->setEnabled(false);
    timer->setEnabled(true);
    loop.advance(milliseconds{1500});
    EXPECT_EQ(ticks, 0);
    loop.advance(milliseconds{500});
    EXPECT_EQ(ticks, 1);
}

TEST(ErrorGuard, ReportsAndSwallowsTheException) {
    std::vector<std::string> reported;
    // The reporter holds the local vector by reference, so it is reset to nullptr before the
    // vector goes out of scope.
    framework::setErrorReporter([&](const std::string& message) { reported.push_back(message); });
    // runGuarded returns false when the call throws and passes the exception's message to the
    // reporter; it returns true when the call returns normally.
    EXPECT_FALSE(framework::runGuarded([] { throw framework::Exception("Port Not Open"); }));
    EXPECT_TRUE(framework::runGuarded([] {}));
    framework::setErrorReporter(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"Port Not Open"});
}

TEST(FormatSettings, StationSettingsKeepTheRest) {
    framework::FormatSettings base;
    base.timeSeparator = '-';
    base.currencySymbol = "Ft";
    // station() sets the separators and short formats the station uses. It copies every other
    // field from base, such as the time separator and the currency symbol.
    const auto station = framework::FormatSettings::station(base);
    EXPECT_EQ(station.dateSeparator, '.');
    EXPECT_EQ(station.shortDateFormat, "yyyy.mm.dd");
    EXPECT_EQ(station.shortTimeFormat, "hh:mm");
    EXPECT_EQ(station.decimalSeparator, ',');
    EXPECT_EQ(station.timeSeparator, '-');
    EXPECT_EQ(station.currencySymbol, "Ft");
}

} // namespace
