// The Windows side of the serial round-trip benchmark: the station's terminal port (window-sync
// delivery onto a plain main loop) answers every byte it receives with the same byte. It ends
// after the given number of bytes, or after a minute without any.
//
// Usage: serial_echo_station <port> <bytes>

#include "QueueLoop.h"
#include "serial/StationPorts.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <windows.h>

namespace {

using bench_serial::QueueLoop;

double processorMillis() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto millis = [](FILETIME time) {
        return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) /
               10000.0;
    };
    return millis(kernel) + millis(user);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: serial_echo_station <port> <bytes>\n");
        return 2;
    }
    const long wanted = std::stol(argv[2]);
    QueueLoop loop;
    auto port = serial::MakeTerminalPort(loop);
    port->SetPort(argv[1]);
    long echoed = 0;
    port->OnRxChar = [&](serial::TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        sender.WriteText(text);
        echoed += static_cast<long>(text.size());
    };
    try {
        port->OpenPort();
        loop.runUntil([&] { return echoed >= wanted; }, std::chrono::seconds(60));
        const double before = processorMillis();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::printf("idle         open port under Wine, no traffic: %.1f ms CPU in 3 s\n",
                    processorMillis() - before);
        std::fflush(stdout);
        port->ClosePort();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "serial_echo_station: %s\n", error.what());
        return 1;
    }
    return echoed >= wanted ? 0 : 1;
}
