#pragma once

#include "archive/Connection.h"
#include "summary/PeriodDay.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace archive {

// One station's day as the archive holds it.
struct ArchivedDay {
    std::string station; // instrument serial number, UTF-8
    std::chrono::year_month_day date;
    // The period view's figures of the day, computed when it was sent; categories in
    // Windows-1250 as the day file holds them.
    summary::PeriodDay figures;

    bool operator==(const ArchivedDay&) const = default;
};

// The days sent between two dates (both included), of every station or of one, in order of
// date and station. The figures are those the day summary's rules gave when the day was sent.
std::vector<ArchivedDay> readPeriod(Connection& connection, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to,
                                    const std::optional<std::string>& station = std::nullopt);

// The stations the archive holds days of, in order.
std::vector<std::string> archivedStations(Connection& connection);

} // namespace archive
