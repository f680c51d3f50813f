#include "instrument/JournalLineLayout.h"

#include "instrument/LinkBytes.h"

#include <chrono>

namespace instrument {

namespace {

constexpr std::size_t kGradingLineMinimum = 45;
constexpr std::size_t kWeightLineLength = 23;
// 1-based columns of the points between the digits of backfat, loin and lean.
constexpr std::size_t kMeasurementPoints[] = {28, 36, 44};

char at(std::string_view line, std::size_t column) {
    return line[column - 1];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number in the given 1-based columns, all of them digits; -1 otherwise.
int digitsAt(std::string_view line, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t column = first; column < first + count; ++column) {
        if (!isDigit(at(line, column)))
            return -1;
        value = value * 10 + (at(line, column) - '0');
    }
    return value;
}

bool isRealDate(std::string_view line) {
    if (at(line, 5) != '.' || at(line, 8) != '.')
        return false;
    const int year = digitsAt(line, 1, 4);
    const int month = digitsAt(line, 6, 2);
    const int day = digitsAt(line, 9, 2);
    return year >= 0 && month >= 0 && day >= 0 &&
           std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
               .ok();
}

bool isRealTime(std::string_view line) {
    const int hour = digitsAt(line, 12, 2);
    const int minute = digitsAt(line, 15, 2);
    return at(line, 14) == ':' && hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

} // namespace

bool fitsGradingLayout(std::string_view line) {
    if (line.size() < kGradingLineMinimum)
        return false;
    for (const std::size_t column : kMeasurementPoints) {
        if (at(line, column) != '.')
            return false;
    }
    // A second STX or an ETX inside the line means more than one frame, or one cut short.
    const bool stxInside = line.find(STX, 1) != std::string_view::npos;
    const auto etx = line.find(ETX);
    const bool etxInside = etx != std::string_view::npos && etx != line.size() - 1;
    return !stxInside && !etxInside;
}

bool fitsWeightLayout(std::string_view line) {
    return line.size() == kWeightLineLength && isRealDate(line) && at(line, 11) == ' ' &&
           isRealTime(line) && at(line, 17) == ' ' && at(line, 18) == ' ';
}

} // namespace instrument
