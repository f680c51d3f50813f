// Record intake at the end of a day: the time from the ETX to the second journal saved, with
// the journals already holding N lines. Files are replaced safely (written, flushed to disk,
// renamed), so each record costs two fsyncs on the folder's file system. Set BENCH_DIR to
// measure on another disk than the temporary folder's.

#include "framework/LineList.h"
#include "framework/Timer.h"
#include "instrument/RecordIntake.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace instrument;

// Gives the link the bytes put in front of it and swallows every write.
class QuietChannel : public serial::PortChannel {
public:
    bool Connected() const override { return true; }
    int ReadText(std::string& text, int) override {
        text = std::exchange(received, {});
        return static_cast<int>(text.size());
    }
    int WriteText(const std::string& text) override { return static_cast<int>(text.size()); }
    void PurgeBuffers(bool, bool) override {}

    std::string received;
};

class IdleTimer : public framework::Timer {
public:
    void setInterval(int milliseconds) override { interval_ = milliseconds; }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void setSingleShot(bool) override {}
    void setOnTick(std::function<void()>) override {}

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class IdleTimers : public framework::TimerFactory {
public:
    std::unique_ptr<framework::Timer> createTimer() override {
        return std::make_unique<IdleTimer>();
    }
};

class NoSleep : public framework::Sleeper {
public:
    void sleep(int) override {}
};

class NoDisplay : public RecordDisplay {
public:
    void showRecord(const RecordScreenValues&) override {}
};

// A view that builds the file's bytes but leaves the disk alone: the share of the intake that
// does not wait for the disk.
class DisklessJournalView : public MemoryJournalView {
public:
    void saveToFile(const std::string&) const override {
        benchmark::DoNotOptimize(framework::joinLinesCrLf(lines));
    }
};

class FixedClock : public framework::Clock {
public:
    framework::DateTime now() const override {
        return {std::chrono::year{2024} / 3 / 15, 14, 7, 0, 0};
    }
};

std::string frame(int sequence) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", sequence % 100000);
    return std::string("\x02") + "24:03:15" + number + " 14:07:00  15.5 01 60.0 02 58.3 1\x03";
}

std::filesystem::path benchFolder() {
    const char* base = std::getenv("BENCH_DIR");
    std::string pattern =
        (base ? std::string(base) : std::filesystem::temp_directory_path().string()) +
        "/intake-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the benchmark folder");
    std::filesystem::create_directory(std::filesystem::path(pattern) / "TERM");
    return pattern;
}

template <typename View> void recordIntakeAtEndOfDay(benchmark::State& state) {
    const int existing = static_cast<int>(state.range(0));
    const std::filesystem::path folder = benchFolder();

    WorkingFields fields;
    fields.AppDir = folder.string() + "/";
    View grading;
    View weight;
    DailyJournals journals(fields, grading, weight);
    journals.DateEdit1Change(std::chrono::year{2024} / 3 / 15);
    for (int i = 1; i <= existing; ++i) {
        grading.lines.push_back(frame(i));
        weight.lines.push_back(RecordIntake::weightLine(FixedClock().now(), "095.5"));
    }
    journals.saveBoth();

    QuietChannel terminal;
    IdleTimers timers;
    NoSleep sleeper;
    NoDisplay display;
    FixedClock clock;
    InstrumentLink link(fields, terminal, timers, sleeper);
    RecordIntake intake(fields, link, journals, display, clock);

    std::vector<double> millis;
    for (auto _ : state) {
        // Each record is the day's next carcass; the day keeps its size.
        state.PauseTiming();
        grading.lines.resize(static_cast<std::size_t>(existing));
        weight.lines.resize(static_cast<std::size_t>(existing));
        fields.LastSerial = existing;
        fields.PendingWeight = "101.5";
        terminal.received = frame(existing + 1);
        link.TerminalRxChar(static_cast<int>(terminal.received.size()));
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        intake.TerminalRxFlag();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        millis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }

    std::sort(millis.begin(), millis.end());
    const auto at = [&](double fraction) {
        return millis[std::min(millis.size() - 1,
                               static_cast<std::size_t>(fraction * millis.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    std::filesystem::remove_all(folder);
}

void BM_RecordIntakeAtEndOfDay(benchmark::State& state) {
    recordIntakeAtEndOfDay<MemoryJournalView>(state);
}

void BM_RecordIntakeWithoutDisk(benchmark::State& state) {
    recordIntakeAtEndOfDay<DisklessJournalView>(state);
}

// The journal lengths of the curve: 100 to 50,000 lines already in both journals.
void journalLengths(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000);
    benchmark->Iterations(200)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RecordIntakeAtEndOfDay)->Apply(journalLengths);
BENCHMARK(BM_RecordIntakeWithoutDisk)->Apply(journalLengths);

} // namespace

BENCHMARK_MAIN();
