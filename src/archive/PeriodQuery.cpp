/*
 * Reads archived days back from the server. readPeriod runs two queries in one read-only
 * repeatable-read transaction: one over day_sent for counts and measures, one over day_class for
 * per-class counts. It then joins them in memory by station and date text. archivedStations lists
 * the distinct stations.
 */
#include "archive/PeriodQuery.h"

#include "archive/DaySend.h"
#include "framework/Cp1250.h"

#include <map>
#include <utility>

namespace archive {

namespace {

// Reads the fixed text that to_char gives: year at 0, month at 5, day at 8. For example,
// "2024-12-13" gives 2024, 12, 13.
std::chrono::year_month_day dateOf(const std::string& iso) {
    const auto field = [&](std::size_t at, std::size_t size) {
        return std::stoi(iso.substr(at, size));
    };
    return {std::chrono::year{field(0, 4)}, std::chrono::month{static_cast<unsigned>(field(5, 2))},
            std::chrono::day{static_cast<unsigned>(field(8, 2))}};
}

// Count, sum, least and greatest from four columns starting at column.
summary::Measure measureAt(const Result& result, int row, int column) {
    summary::Measure measure;
    measure.count = static_cast<int>(result.integer(row, column));
    measure.sum = result.number(row, column + 1);
    // Least and greatest are read only when there is at least one value, since the schema lets
    // those columns be NULL; otherwise the measure keeps its defaults.
    if (measure.count > 0) {
        measure.min = result.number(row, column + 2);
        measure.max = result.number(row, column + 3);
    }
    return measure;
}

// The condition on date and station shared by both queries.
std::string selection(const std::optional<std::string>& station) {
    // $3 appears only when a station is given, matching the third parameter that readPeriod adds.
    return station ? " WHERE slaughter_date BETWEEN $1 AND $2 AND station = $3"
                   : " WHERE slaughter_date BETWEEN $1 AND $2";
}

} // namespace

std::vector<ArchivedDay> readPeriod(Connection& connection, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to,
                                    const std::optional<std::string>& station) {
    Parameters parameters{isoDate(from), isoDate(to)};
    if (station)
        parameters.push_back(*station);
    // One snapshot for both queries, so a day sent in between cannot appear in one only.
    Transaction snapshot(connection);
    // Must come before any query of the transaction, because the first query takes the snapshot.
    connection.exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    const Result days =
        connection.exec("SELECT station, to_char(slaughter_date, 'YYYY-MM-DD'), row_count,"
                        " weight_count, weight_sum, weight_min, weight_max,"
                        " lean_count, lean_sum, lean_min, lean_max,"
                        " backfat_count, backfat_sum, backfat_min, backfat_max,"
                        " loin_count, loin_sum, loin_min, loin_max FROM day_sent" +
                            selection(station) + " ORDER BY slaughter_date, station",
                        parameters);
    // No ORDER BY here: class rows are matched through the index map, not by position.
    const Result classes = connection.exec(
        "SELECT station, to_char(slaughter_date, 'YYYY-MM-DD'), europ, carcasses FROM day_class" +
            selection(station),
        parameters);
    snapshot.commit();

    std::vector<ArchivedDay> period;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (int row = 0; row < days.rows(); ++row) {
        ArchivedDay day{days.text(row, 0), dateOf(days.text(row, 1)), {}};
        day.figures.date = day.date;
        day.figures.carcasses = static_cast<int>(days.integer(row, 2));
        day.figures.measures.weight = measureAt(days, row, 3);
        day.figures.measures.lean = measureAt(days, row, 7);
        day.figures.measures.backfat = measureAt(days, row, 11);
        day.figures.measures.loin = measureAt(days, row, 15);
        // The key uses the raw date text, the same to_char form the second query returns, so both
        // sides compare equal as strings.
        index[{days.text(row, 0), days.text(row, 1)}] = period.size();
        period.push_back(std::move(day));
    }
    for (int row = 0; row < classes.rows(); ++row) {
        const auto found = index.find({classes.text(row, 0), classes.text(row, 1)});
        // Both queries share one snapshot and one condition, and the foreign key to day_sent gives
        // each class row its day here.
        if (found != index.end())
            period[found->second]
                .figures.categories[framework::utf8ToCp1250(classes.text(row, 2))] =
                static_cast<int>(classes.integer(row, 3));
    }
    return period;
}

std::vector<std::string> archivedStations(Connection& connection) {
    const Result result = connection.exec("SELECT DISTINCT station FROM day_sent ORDER BY station");
    std::vector<std::string> stations;
    for (int row = 0; row < result.rows(); ++row)
        stations.push_back(result.text(row, 0));
    return stations;
}

} // namespace archive
