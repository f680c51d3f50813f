/*
 * Formats numbers, dates and percents for display with a decimal comma, and picks a step for a
 * chart's count axis.
 */
#include "summary/FigureText.h"

#include <algorithm>
#include <cstdio>

namespace summary {

std::string decimalText(double value, int decimals) {
    char text[64];
    // snprintf rounds to the decimals asked; the point is then turned into a comma.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    // A tiny negative value rounded to zero reads as zero.
    if (result.starts_with("-") && result.find_first_not_of("-0,") == std::string::npos)
        result.erase(0, 1);
    return result;
}

std::string dateText(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string percentText(double percent) {
    return decimalText(percent, 1) + " %";
}

// Tries 1, 2, 5, 10, 20, 50 and so on, taking the first step whose five marks reach highest. For
// 37: 5, 10 and 25 fall short and 50 reaches it, so the step is 10. Any highest of 5 or less gives
// 1.
int countStep(int highest) {
    for (long long power = 1;; power *= 10) {
        for (long long factor : {1, 2, 5}) {
            if (highest <= factor * power * 5)
                return static_cast<int>(factor * power);
        }
    }
}

} // namespace summary
