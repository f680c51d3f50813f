/*
 * Builds a PeriodSource closure that owns the connection string and the optional station. Each
 * call opens its own Connection and issues one archive read from the earliest to the latest asked
 * date. It keeps only the dates actually asked and merges figures that share a date. Progress is
 * reported only at 0 and at the total. An unreachable server surfaces as the ArchiveError the
 * Connection constructor throws.
 */
#include "archive/ArchivePeriodSource.h"

#include "archive/Connection.h"
#include "archive/PeriodQuery.h"

#include <algorithm>
#include <set>

namespace archive {

summary::PeriodSource archivePeriodSource(std::string connection,
                                          std::optional<std::string> station) {
    return [connection = std::move(connection), station = std::move(station)](
               const std::vector<summary::Date>& dates, const summary::PeriodProgress& progress,
               std::stop_token stop) {
        std::vector<summary::PeriodDay> days;
        if (dates.empty())
            return days;
        const auto total = static_cast<int>(dates.size());
        if (progress)
            progress(0, total);
        Connection server(connection);
        // One query over the whole span; the dates asked for may be two ranges with a gap.
        const auto [first, last] = std::minmax_element(
            dates.begin(), dates.end(), [](summary::Date a, summary::Date b) {
                return std::chrono::sys_days{a} < std::chrono::sys_days{b};
            });
        if (stop.stop_requested())
            return days;
        // The set drops days that fall in a gap between two asked ranges, since the read covers
        // the whole span.
        const std::set<std::chrono::sys_days> asked(dates.begin(), dates.end());
        for (ArchivedDay& day : readPeriod(server, *first, *last, station))
            if (asked.contains(std::chrono::sys_days{day.date}))
                days.push_back(std::move(day.figures));
        if (progress)
            progress(total, total);
        return summary::mergeByDate(days);
    };
}

} // namespace archive
