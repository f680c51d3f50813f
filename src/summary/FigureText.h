#pragma once

#include <chrono>
#include <string>

namespace summary {

// Numbers as the station writes them for people: a decimal comma, no digit grouping.
std::string decimalText(double value, int decimals);
// "2024.03.15", as the date field shows a date.
std::string dateText(std::chrono::year_month_day date);
// "24,5 %".
std::string percentText(double percent);
// The step between the count marks of a chart's axis: 1, 2 or 5 times a power of ten, so that
// about five marks reach the highest count.
int countStep(int highest);

} // namespace summary
