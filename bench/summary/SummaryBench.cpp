// What the day's summary costs the main thread: the update after one new record at 100, 1,000,
// 10,000 and 50,000 carcasses, for the figures alone and for the whole update while the
// "Összesítő" window is open (the journal memos read, the tables set, the window painted at
// once); the rebuild on a date change; and writing the day report of 10,000 carcasses. A
// record's update is timed as the main thread's CPU time (its wall time counts whatever else
// the machine runs). Goal: under 2 ms for a record's whole update at 10,000 carcasses.
// Run: QT_QPA_PLATFORM=offscreen build/bench/summary/summary_bench
#include "app/qt/MemoJournalView.h"
#include "summary/DaySummary.h"
#include "summary/qt/DayReport.h"
#include "summary/qt/SummaryWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string gradingLine(int carcass) {
    char line[96];
    // Lean from 44.0 to 63.9 and backfat, loin varying, so every class and many bars are used.
    std::snprintf(line, sizeof line, "\x02%s%5d 14:07:00  %04.1f 01 %04.1f 02 %04.1f 1\x03",
                  "24:03:15", carcass % 100000, 8.0 + carcass % 17, 40.0 + carcass % 23,
                  44.0 + (carcass * 7 % 200) / 10.0);
    return line;
}

std::string weightLine(int carcass) {
    char line[32];
    std::snprintf(line, sizeof line, "2024.03.15 14:07  %05.1f",
                  45.0 + (carcass * 13 % 900) / 10.0);
    return line;
}

// The two journal memos of the main window, filled with a day.
struct Memos {
    explicit Memos(int carcasses) : grading(gradingMemo), weights(weightMemo) {
        std::vector<std::string> gradingLines, weightLines;
        for (int carcass = 1; carcass <= carcasses; ++carcass) {
            gradingLines.push_back(gradingLine(carcass));
            weightLines.push_back(weightLine(carcass));
        }
        grading.setLines(gradingLines);
        weights.setLines(weightLines);
    }
    QPlainTextEdit gradingMemo;
    QPlainTextEdit weightMemo;
    app::MemoJournalView grading;
    app::MemoJournalView weights;
};

// The main thread's own CPU time: what a record's update takes from record intake, apart from
// whatever else the machine runs meanwhile.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Per iteration one new record lands in the memos (not timed), then the update is timed. The
// day grows by one carcass an iteration, so the iterations are few.
template <typename Update>
void timeRecordUpdates(benchmark::State& state, Memos& memos, Update update) {
    int carcass = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ++carcass;
        memos.grading.appendLine(gradingLine(carcass));
        memos.weights.appendLine(weightLine(carcass));
        const double start = threadSeconds();
        update();
        state.SetIterationTime(threadSeconds() - start);
    }
}

void FiguresAfterARecord(benchmark::State& state) {
    Memos memos(static_cast<int>(state.range(0)));
    summary::DaySummary day;
    day.rebuild(memos.grading, memos.weights, ',');
    timeRecordUpdates(state, memos, [&] {
        day.follow(memos.grading, memos.weights, ',');
        benchmark::DoNotOptimize(day.figures().carcasses);
    });
}

void OpenWindowAfterARecord(benchmark::State& state) {
    Memos memos(static_cast<int>(state.range(0)));
    summary::DaySummary day;
    day.rebuild(memos.grading, memos.weights, ',');
    summary::TSummaryWindow window;
    window.show();
    window.showFigures(day.figures(), QStringLiteral("2024.03.15"));
    window.repaint();
    timeRecordUpdates(state, memos, [&] {
        day.follow(memos.grading, memos.weights, ',');
        window.showFigures(day.figures(), QStringLiteral("2024.03.15"));
        window.repaint();
    });
}

void RebuildOnADateChange(benchmark::State& state) {
    Memos memos(static_cast<int>(state.range(0)));
    summary::DaySummary day;
    for (auto _ : state) {
        day.rebuild(memos.grading, memos.weights, ',');
        benchmark::DoNotOptimize(day.figures().carcasses);
    }
}

void DayReportWritten(benchmark::State& state) {
    Memos memos(static_cast<int>(state.range(0)));
    summary::DaySummary day;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("di300-bench-report-" + std::to_string(::getpid()) + ".pdf"))
                                 .string();
    const summary::DayReportHeader header{"2024.03.15", "1234561", "UF300-0421", "042",
                                          "2024.03.15 16:30"};
    for (auto _ : state) {
        // As the report button does: the views read anew, then the file written.
        day.rebuild(memos.grading, memos.weights, ',');
        summary::writeDayReport(path, header, day);
    }
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
}

BENCHMARK(FiguresAfterARecord)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenWindowAfterARecord)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildOnADateChange)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(DayReportWritten)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
