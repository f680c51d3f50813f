#pragma once

#include "summary/PeriodDay.h"

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace summary {

// Told after each date: how many of how many are done. Called on the reading thread.
using PeriodProgress = std::function<void(int done, int total)>;

// Where the period view's days come from: the figures of those of the dates that are slaughter
// days, in date order. It runs on a worker thread and gives up soon after a stop is asked.
using PeriodSource = std::function<std::vector<PeriodDay>(
    const std::vector<Date>& dates, const PeriodProgress& progress, std::stop_token stop)>;

// This station's own days: DATA/Myymmdd.txt under the program directory for every date that
// has one. A date without a day file was no slaughter day; a file that cannot be read gives a
// day with its failure, and the others are read on.
std::vector<PeriodDay> readLocalDays(const std::string& appDir, const std::vector<Date>& dates,
                                     const PeriodProgress& progress, std::stop_token stop);

PeriodSource localPeriodSource(std::string appDir);

} // namespace summary
