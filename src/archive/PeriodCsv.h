#pragma once

#include "archive/PeriodQuery.h"

#include <string>
#include <vector>

namespace archive {

// The period table for the plant office: UTF-8 with a byte-order mark, ";"-separated, decimal
// comma, CR LF after every line. One row per station and day: date (yyyy.mm.dd), station,
// carcass count, the count of each class S E U R O P and SA, of each manual category found in
// the period (in order of its code), of the carcasses without one, then the mean weight, lean %,
// backfat and loin (empty when the day has none).
std::string periodCsv(const std::vector<ArchivedDay>& days);

} // namespace archive
