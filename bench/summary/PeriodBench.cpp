// What the period view costs over a year of this station's day files: 365 days of 10,000
// carcasses each (3.65 million rows, about 220 MB) read from DATA and reduced to the days'
// figures, then the control charts and the table of the year. Goal: under 1 s for the year.
// Run: build/bench/summary/period_bench
#include "summary/ControlChart.h"
#include "summary/LocalPeriod.h"
#include "summary/PeriodTable.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono;

// 2025 is not a leap year, so its 365 dates give exactly kDays files; the read benchmark fails
// unless that many days come back.
constexpr int kDays = 365;
constexpr int kRowsPerDay = 10000;
// The same range serves as both date arguments of each control chart.
constexpr summary::DateRange kYear{year{2025} / 1 / 1, year{2025} / 12 / 31};

// A program directory with a day file for every day of the year, made once.
class YearOfDayFiles {
public:
    // Writes one file per date, named by two-digit year, month and day, so 7 March 2025 becomes
    // M250307.txt. Each file holds kRowsPerDay tab-separated rows.
    YearOfDayFiles() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("di300-period-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "DATA");
        for (const summary::Date date : summary::datesOf({kYear})) {
            char name[32];
            std::snprintf(name, sizeof name, "M%02d%02u%02u.txt",
                          static_cast<int>(date.year()) % 100, static_cast<unsigned>(date.month()),
                          static_cast<unsigned>(date.day()));
            std::ofstream file(folder_ / "DATA" / name, std::ios::binary);
            for (int carcass = 1; carcass <= kRowsPerDay; ++carcass) {
                // Lean from 44,0 to 63,9; now and then a light and a heavy carcass.
                const double weight = 45.0 + (carcass * 13 % 900) / 10.0;
                const double lean = 44.0 + (carcass * 7 % 200) / 10.0;
                // Weight decides first, then lean in falling steps. For carcass 100, the weight is
                // 45 + 400 / 10 = 85.0 and the lean is 44 + 100 / 10 = 54.0, so it is "U".
                const char* category = weight < 50    ? "SA"
                                       : weight > 120 ? "M1"
                                       : lean >= 60   ? "S"
                                       : lean >= 55   ? "E"
                                       : lean >= 50   ? "U"
                                       : lean >= 45   ? "R"
                                                      : "O";
                // Only carcasses weighing 50 to 120 kg get backfat, loin and lean figures; the
                // others are written with zeros.
                const bool normal = weight >= 50 && weight <= 120;
                char line[160];
                std::snprintf(line, sizeof line,
                              "2025.%02u.%02u\t%d\t%.1f\t%d\t%d\t%.1f\t%s\t14:07\t042\tA1-234\t"
                              "1234561\r\n",
                              static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day()), carcass, weight,
                              normal ? 8 + carcass % 17 : 0, normal ? 40 + carcass % 23 : 0,
                              normal ? lean : 0.0, category);
                std::string text = line;
                for (char& c : text) {
                    // The row's date fills characters 0 to 9, so its dots stay, while every later
                    // decimal point becomes a comma, as in the station's files.
                    if (c == '.' && &c - text.data() > 10)
                        c = ',';
                }
                file << text;
            }
        }
    }
    // Runs at program exit, when the function-local static is destroyed.
    ~YearOfDayFiles() { std::filesystem::remove_all(folder_); }

    std::string appDir() const { return folder_.string() + "/"; }

private:
    std::filesystem::path folder_;
};

// The folder is built on the first call and shared by both benchmarks. Each benchmark calls this
// before its timed loop, so writing 3.65 million rows is never timed.
const YearOfDayFiles& year2025() {
    static const YearOfDayFiles files;
    return files;
}

void BM_ReadAYearOfDayFiles(benchmark::State& state) {
    const std::string appDir = year2025().appDir();
    const auto dates = summary::datesOf({kYear});
    for (auto _ : state) {
        const auto days = summary::readLocalDays(appDir, dates, {}, {});
        benchmark::DoNotOptimize(days.data());
        // Checks that every day came back and that the first day has all its rows, so a partial
        // read fails instead of looking fast.
        if (days.size() != kDays || days.front().carcasses != kRowsPerDay)
            state.SkipWithError("the year did not read whole");
    }
    // The counter is scaled by iterations and divided by elapsed time, which gives rows read per
    // second.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kDays) * kRowsPerDay,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
// Wall time is reported, so time spent waiting on file reads counts.
BENCHMARK(BM_ReadAYearOfDayFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartsAndTableOfAYear(benchmark::State& state) {
    // The year is read once, outside the loop, so only the two charts and the table are timed.
    const auto days =
        summary::readLocalDays(year2025().appDir(), summary::datesOf({kYear}), {}, {});
    for (auto _ : state) {
        const auto lean =
            summary::controlChartOf(days, summary::ChartedMeasure::Lean, kYear, kYear);
        const auto backfat =
            summary::controlChartOf(days, summary::ChartedMeasure::Backfat, kYear, kYear);
        const auto table = summary::periodTable(days, "–");
        // Keeps the results alive so the computation is not optimised away.
        benchmark::DoNotOptimize(lean.points.data());
        benchmark::DoNotOptimize(backfat.points.data());
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_ChartsAndTableOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
