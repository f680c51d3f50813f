// A year in the plant archive: 365 day files of 10,000 carcasses each (3.65 million rows) pushed
// into a local PostgreSQL server of the benchmark's own (initdb into a temporary folder, Unix
// socket, writes synced to disk as a real server does), then the period report over that year
// from the archive and from the local day files. Goals: the report under 1 s each way.
//
// Also the station's side of a send: one processed day (10,000 carcasses) sent by the
// station's background sender, with the processor time the station's process spent on it
// beside the wall time (the server's work is its own process).
//
// Run: build/bench/archive/archive_bench [--benchmark_filter=...]
// DI300_BENCH_DAYS and DI300_BENCH_ROWS make a smaller year for a quick try.
#include "DayFileMaker.h"
#include "PostgresServer.h"
#include "TempDir.h"
#include "archive/ArchiveSender.h"
#include "archive/Connection.h"
#include "archive/FolderPush.h"
#include "archive/PeriodQuery.h"
#include "summary/LocalPeriod.h"
#include "summary/PeriodDay.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono;

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

const int kDays = setting("DI300_BENCH_DAYS", 365);
const int kRows = setting("DI300_BENCH_ROWS", 10000);
constexpr year_month_day kFirstDay = year{2023} / 1 / 1;

year_month_day dayOf(int index) {
    return year_month_day{sys_days{kFirstDay} + days{index}};
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The server and the station's program directory with its year of day files, made once.
struct Year {
    Year() : server(true) {
        for (int day = 0; day < kDays; ++day)
            archive_testing::writeDayFile(station.path(), dayOf(day), kRows, "A1-234", day);
        testing_support::writeFile(station.file("di300.ini"), "[Site]\r\nSerialNumber=A1-234\r\n");
        archive::Connection admin(server.connection());
        admin.exec("CREATE DATABASE plant");
        connection = server.connection("plant");
    }
    archive_testing::PostgresServer server;
    testing_support::TempDir station;
    std::string connection;
};

Year& year_() {
    static Year made;
    return made;
}

void BM_PushYear(benchmark::State& state) {
    Year& made = year_();
    for (auto _ : state) {
        archive::Connection connection(made.connection);
        connection.exec("DROP TABLE IF EXISTS carcass, day_class, day_sent");
        const double cpuBefore = processSeconds();
        const auto start = steady_clock::now();
        const archive::FolderPushOutcome outcome =
            archive::pushFolder(connection, made.station.path());
        const double wall = duration<double>(steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["days"] = outcome.sent;
        state.counters["rows_per_s"] = static_cast<double>(outcome.sent) * kRows / wall;
        state.counters["client_cpu_%"] = 100 * (processSeconds() - cpuBefore) / wall;
    }
}
BENCHMARK(BM_PushYear)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_PeriodReportFromArchive(benchmark::State& state) {
    Year& made = year_();
    archive::Connection connection(made.connection);
    archive::pushFolder(connection, made.station.path());
    std::size_t days = 0;
    for (auto _ : state) {
        days = archive::readPeriod(connection, dayOf(0), dayOf(kDays - 1)).size();
        benchmark::DoNotOptimize(days);
    }
    state.counters["days"] = static_cast<double>(days);
}
BENCHMARK(BM_PeriodReportFromArchive)->Unit(benchmark::kMillisecond);

void BM_PeriodReportFromLocalFiles(benchmark::State& state) {
    Year& made = year_();
    // The period view's own reading of the station's folder.
    const std::vector<summary::Date> dates = summary::datesOf({{dayOf(0), dayOf(kDays - 1)}});
    std::size_t days = 0;
    for (auto _ : state) {
        days = summary::readLocalDays(made.station.path(), dates, nullptr, {}).size();
        benchmark::DoNotOptimize(days);
    }
    state.counters["days"] = static_cast<double>(days);
}
BENCHMARK(BM_PeriodReportFromLocalFiles)->Unit(benchmark::kMillisecond);

// One processed day through the station's own background sender: the wall time until the
// server committed it, and the processor time of the station's process meanwhile.
void BM_StationSendsADay(benchmark::State& state) {
    Year& made = year_();
    std::mutex mutex;
    std::condition_variable changed;
    int sent = 0;
    archive::ArchiveSender sender(made.station.path(), made.connection,
                                  [&](const archive::ArchiveState& shown) {
                                      const std::lock_guard lock(mutex);
                                      if (shown.kind == archive::ArchiveState::Kind::Sent)
                                          ++sent;
                                      changed.notify_all();
                                  });
    sender.start();
    for (auto _ : state) {
        const double cpuBefore = processSeconds();
        const auto start = steady_clock::now();
        std::unique_lock lock(mutex);
        const int before = sent;
        lock.unlock();
        sender.sendDay(dayOf(0));
        lock.lock();
        changed.wait(lock, [&] { return sent > before; });
        const double wall = duration<double>(steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["station_cpu_%"] = 100 * (processSeconds() - cpuBefore) / wall;
        state.counters["rows_per_s"] = kRows / wall;
    }
}
BENCHMARK(BM_StationSendsADay)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
