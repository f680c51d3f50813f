#pragma once

#include "archive/ArchiveDay.h"
#include "archive/Connection.h"

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace archive {

// Sends one day as one transaction: the station's rows of that day, its figures and its entry
// among the days sent are replaced together, so sending again never duplicates a carcass and
// a day processed again replaces what was sent before. Two senders of the same day wait for
// each other; different stations and days do not. The rows go by COPY.
void sendDay(Connection& connection, const ArchiveDay& day);

// "yyyy-mm-dd", the form the server reads and writes dates in.
std::string isoDate(std::chrono::year_month_day date);

// The content hashes of the days sent between two dates (both included), by station and date.
using SentDays = std::map<std::pair<std::string, std::string>, std::string>;
SentDays sentDays(Connection& connection, std::chrono::year_month_day from,
                  std::chrono::year_month_day to);

} // namespace archive
