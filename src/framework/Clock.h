#pragma once

#include <chrono>

namespace framework {

// A local calendar date with a time of day, as the station writes it into its files.
struct DateTime {
    std::chrono::year_month_day date{};
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime&) const = default;
};

// Day 0 of the date scale; it stands for "no date".
inline constexpr std::chrono::year_month_day kNullDate{std::chrono::year{1899},
                                                       std::chrono::month{12}, std::chrono::day{30}};

// Days since the null date (negative before it).
int dayNumber(std::chrono::year_month_day date);
std::chrono::year_month_day dateFromDayNumber(int days);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    std::chrono::year_month_day today() const { return now().date; }
};

// The computer's local time.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

// The short waits of the serial protocols.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(int milliseconds) = 0;
};

class SystemSleeper : public Sleeper {
public:
    void sleep(int milliseconds) override;
};

} // namespace framework
