// How long the station takes from process start until its main window is on screen, and the
// most memory it holds by then: with an empty day and with a day of 10,000 carcasses in the
// journals. Each iteration starts this program anew as a child that opens the real window
// (offscreen) and says when it is shown; the parent times that and reads the child's peak
// resident memory (ru_maxrss). Goal: under 0.5 s and under 80 MB.
#include "app/SystemCritical.h"
#include "app/qt/MainWindow.h"
#include "app/qt/QtOperator.h"
#include "framework/Clock.h"
#include "framework/qt/QtMainThread.h"
#include "framework/qt/QtTimer.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string selfPath;

int runChild(int argc, char** argv, const std::string& appDir) {
    QApplication application(argc, argv);
    framework::QtMainThread mainThread;
    framework::QtTimerFactory timers;
    framework::SystemClock clock;
    framework::SystemSleeper sleeper;
    app::QtOperator person;
    app::TSystemCritical guard;
    app::Tfrm_DI300 window({mainThread, timers, clock, sleeper, person, guard, appDir});
    window.show();
    // Queued behind the show and the first paint.
    QTimer::singleShot(0, &window, [&] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        window.close();
    });
    return application.exec();
}

// A program directory whose journals for today hold the given number of carcasses.
std::string programDirectory(int carcasses) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("di300-bench-" + std::to_string(::getpid()) + "-" + std::to_string(carcasses));
    std::filesystem::create_directories(dir / "TERM");
    std::ofstream(dir / "seuropk.txt") << "S\r\nE\r\nU\r\n";
    std::ofstream(dir / "di300.ini") << "[Site]\r\nHoldingCode=1234561\r\n";
    const auto today = framework::SystemClock().today();
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d%02u%02u", static_cast<int>(today.year()) % 100,
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    std::ofstream grading(dir / "TERM" / (std::string("V") + stamp + ".txt"), std::ios::binary);
    std::ofstream weights(dir / "TERM" / (std::string("S") + stamp + ".txt"), std::ios::binary);
    for (int carcass = 1; carcass <= carcasses; ++carcass) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "\x02"
                      "24:03:15%5d 14:07:00  12.3 01 45.6 02 58.1 1\x03\r\n",
                      carcass % 100000);
        grading << line;
        std::snprintf(line, sizeof line, "2024.03.15 14:07  %05.1f\r\n", 80 + carcass % 40 * 1.0);
        weights << line;
    }
    return dir.string() + "/";
}

void StartUpToShownWindow(benchmark::State& state) {
    const std::string dir = programDirectory(static_cast<int>(state.range(0)));
    long peakKb = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(selfPath.c_str(), selfPath.c_str(), "--child", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char buffer[16] = {};
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
        const auto shown = std::chrono::steady_clock::now();
        ::close(pipeFds[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (got <= 0 || std::string(buffer) != "shown\n") {
            state.SkipWithError("the window did not show");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(StartUpToShownWindow)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child")
        return runChild(argc, argv, argv[2]);
    selfPath = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
