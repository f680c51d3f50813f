// Round trip over a pseudo-terminal: the device (master side) sends a byte, the port's OnRxChar
// on the main thread (window-sync, through a small queue loop) reads it and answers, the device
// reads the answer. Compared in the same run with a plain poll() echo over the same kind of
// pair. With DI300_WINE (Wine's loader), DI300_WINE_ECHO (the Windows build of
// serial_echo_station) and WINEPREFIX set, the same trips run against the Windows port under
// Wine, on a COM port the prefix links to a pseudo-terminal, for the ratio of the two. Also
// the CPU time an open port takes while nothing happens, before and after its
// device went away.

#include "QueueLoop.h"
#include "serial/ComPort.h"
#include "serial/StationPorts.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench_serial::QueueLoop;

using Clock = std::chrono::steady_clock;

struct Pty {
    Pty() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        path = name;
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
        ::close(slave);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

bool readExactly(int fd, char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Sends one byte per trip from the master and times until the answer is back.
std::vector<double> timeTrips(int master, int trips) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(trips));
    for (int i = 0; i < trips; ++i) {
        const char out = static_cast<char>('A' + i % 26);
        char in = 0;
        const auto start = Clock::now();
        if (::write(master, &out, 1) != 1 || !readExactly(master, &in, 1) || in != out)
            throw std::runtime_error("round trip lost");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return micros;
}

struct Figures {
    double median = 0, p99 = 0;
};

Figures figuresOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

constexpr int kTrips = 1000;
Figures portFigures, plainFigures;

std::vector<double> portRoundTrips(int trips) {
    Pty pty;
    QueueLoop loop;
    auto port = serial::MakeTerminalPort(loop);
    port->SetPort(pty.path);
    port->OnRxChar = [](serial::TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        sender.WriteText(text);
    };
    port->OpenPort();
    std::atomic<bool> done{false};
    std::vector<double> micros;
    std::thread device([&] {
        micros = timeTrips(pty.master, trips);
        done = true;
        loop.post([] {});
    });
    loop.runUntil([&] { return done.load(); });
    device.join();
    port->ClosePort();
    return micros;
}

std::vector<double> plainRoundTrips(int trips) {
    Pty pty;
    ::fcntl(pty.slave, F_SETFL, O_NONBLOCK);
    int stop[2];
    if (::pipe(stop) != 0)
        throw std::runtime_error("pipe failed");
    std::thread echo([&] {
        char buffer[256];
        for (;;) {
            pollfd fds[2] = {{pty.slave, POLLIN, 0}, {stop[0], POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[1].revents)
                return;
            const ssize_t n = ::read(pty.slave, buffer, sizeof buffer);
            if (n > 0 && ::write(pty.slave, buffer, static_cast<std::size_t>(n)) != n)
                return;
        }
    });
    auto micros = timeTrips(pty.master, trips);
    [[maybe_unused]] const auto written = ::write(stop[1], "x", 1);
    echo.join();
    ::close(stop[0]);
    ::close(stop[1]);
    return micros;
}

// The two run in turns, so that the load of the machine weighs on both alike.
void BM_RoundTripPortAgainstPlainEcho(benchmark::State& state) {
    std::vector<double> port, plain;
    for (auto _ : state) {
        const auto plainRound = plainRoundTrips(kTrips);
        const auto portRound = portRoundTrips(kTrips);
        double total = 0;
        for (double m : portRound)
            total += m;
        state.SetIterationTime(total / 1e6);
        plain.insert(plain.end(), plainRound.begin(), plainRound.end());
        port.insert(port.end(), portRound.begin(), portRound.end());
    }
    portFigures = figuresOf(port);
    plainFigures = figuresOf(plain);
    state.counters["port_median_us"] = portFigures.median;
    state.counters["port_p99_us"] = portFigures.p99;
    state.counters["plain_median_us"] = plainFigures.median;
    state.counters["plain_p99_us"] = plainFigures.p99;
}

BENCHMARK(BM_RoundTripPortAgainstPlainEcho)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

double cpuMillis() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// CPU time the process spends while an open port waits (the main loop idles too).
double idleCpu(const std::function<void(Pty&)>& prepare, int seconds) {
    Pty pty;
    QueueLoop loop;
    auto port = serial::MakeTerminalPort(loop);
    port->SetPort(pty.path);
    std::atomic<bool> errorSeen{false};
    port->OnError = [&](serial::TComPort&, serial::TComErrors) { errorSeen = true; };
    port->OpenPort();
    prepare(pty);
    std::atomic<bool> done{false};
    double before = 0;
    std::thread timer([&] {
        before = cpuMillis();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        done = true;
        loop.post([] {});
    });
    loop.runUntil([&] { return done.load(); });
    timer.join();
    const double used = cpuMillis() - before;
    port->ClosePort();
    return used;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The trips against the Windows port under Wine; empty when Wine was not named.
std::vector<double> wineRoundTrips(int trips) {
    const std::string wine = environment("DI300_WINE");
    const std::string echo = environment("DI300_WINE_ECHO");
    const std::string prefix = environment("WINEPREFIX");
    if (wine.empty() || echo.empty() || prefix.empty())
        return {};
    Pty pty;
    const std::string link = prefix + "/dosdevices/com9";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pty.path, link);
    const std::string bytes = std::to_string(trips + 1);
    const char* argv[] = {wine.c_str(), echo.c_str(), "COM9", bytes.c_str(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, wine.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0)
        throw std::runtime_error("cannot start " + wine);
    // The first trip waits for Wine to start and the port to open; it is not counted.
    const char first = '!';
    char answer = 0;
    std::vector<double> micros;
    pollfd p{pty.master, POLLIN, 0};
    if (::write(pty.master, &first, 1) == 1 && ::poll(&p, 1, 60'000) == 1 &&
        ::read(pty.master, &answer, 1) == 1 && answer == first)
        micros = timeTrips(pty.master, trips);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove(link);
    if (micros.empty())
        throw std::runtime_error("the port under Wine did not answer");
    return micros;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nround trip   port (window-sync): median %.1f us, p99 %.1f us\n",
                portFigures.median, portFigures.p99);
    std::printf("round trip   plain poll() echo:   median %.1f us, p99 %.1f us\n",
                plainFigures.median, plainFigures.p99);
    if (plainFigures.median > 0)
        std::printf("ratio        median %.2f, p99 %.2f (goal: at most 2; p99 under 2000 us)\n",
                    portFigures.median / plainFigures.median, portFigures.p99 / plainFigures.p99);
    if (const auto wine = wineRoundTrips(3 * kTrips); !wine.empty()) {
        const Figures figures = figuresOf(wine);
        std::printf("round trip   port under Wine (window-sync): median %.1f us, p99 %.1f us\n",
                    figures.median, figures.p99);
        if (portFigures.median > 0)
            std::printf("ratio        Wine / Linux port: median %.2f, p99 %.2f (the line's "
                        "scale: one character at 9600 baud takes 1042 us)\n",
                        figures.median / portFigures.median, figures.p99 / portFigures.p99);
    }
    const int seconds = 3;
    const double idle = idleCpu([](Pty&) {}, seconds);
    std::printf("idle         open port, no traffic: %.1f ms CPU in %d s\n", idle, seconds);
    const double gone = idleCpu(
        [](Pty& pty) {
            ::close(pty.master);
            pty.master = -1;
        },
        seconds);
    std::printf("idle         device gone while open: %.1f ms CPU in %d s\n", gone, seconds);
    return 0;
}
