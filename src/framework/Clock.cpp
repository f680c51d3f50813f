/*
 * Converts dates to and from day counts measured from the null date, and reads the local wall
 * clock down to the millisecond. It also provides the real sleep used by the serial protocols.
 */
#include "framework/Clock.h"

#include <ctime>
#include <thread>

namespace framework {

using namespace std::chrono;

int dayNumber(year_month_day date) {
    // For example, 1899-12-31 gives 1 and 1900-01-01 gives 2.
    return static_cast<int>((sys_days{date} - sys_days{kNullDate}).count());
}

year_month_day dateFromDayNumber(int days) {
    return year_month_day{sys_days{kNullDate} + std::chrono::days{days}};
}

DateTime SystemClock::now() const {
    const auto moment = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(moment);
    std::tm local{};
#ifdef _WIN32
    // localtime_s and localtime_r are the reentrant forms, and their arguments come in a different
    // order on each platform.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    DateTime result;
    result.date = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                  day{static_cast<unsigned>(local.tm_mday)};
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    // Milliseconds come from the same moment as the seconds, so the two agree.
    result.millisecond =
        static_cast<int>(duration_cast<milliseconds>(moment.time_since_epoch()).count() % 1000);
    return result;
}

void SystemSleeper::sleep(int milliseconds) {
    // Zero or negative waits return at once.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds{milliseconds});
}

} // namespace framework
