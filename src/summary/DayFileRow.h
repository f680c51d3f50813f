#pragma once

#include "summary/CarcassOutcome.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace summary {

// One row of a day file as the figures read it: the numbers the processing run wrote (no value
// where the column is empty) and the class or manual category, Windows-1250 bytes as written.
struct DayFileRow {
    std::optional<double> weight;
    std::optional<double> backfat;
    std::optional<double> loin;
    std::optional<double> lean;
    std::string category;

    bool operator==(const DayFileRow&) const = default;
};

// The carcass the row was written for, by the run's own weight bands: in the normal band the
// row's class letter gives the class (and its backfat, loin and lean count), below 50 kg it is
// light, above 120 kg heavy (whatever category the operator gave), otherwise without a class.
Carcass carcassOf(const DayFileRow& row);

// Hands over the rows of a day file one by one, in file order, as the day-file dataset reads
// them. A missing file has none; a file that cannot be read raises the dataset's own error.
void forEachDayFileRow(const std::string& path, const std::function<void(DayFileRow&&)>& take);

// The rows of a day file, in file order. A missing file has none; a file that cannot be read
// raises the day-file dataset's own error.
std::vector<DayFileRow> readDayFileRows(const std::string& path);

} // namespace summary
