// A long day on the real station: di300 on the offscreen platform (its communication button
// pressed by the end-to-end tests' window driver) beside the device simulator's instrument and
// display terminal. For each carcass a few random keys (and bytes that are no keys) go to the
// keypad, are deleted again, the weight is typed, and the instrument sends its next frame.
// At the end every carcass sent must be one line in each journal with its own weight; the run
// reports memory, processor time, open files and threads of the station at the start and end.
//
// Usage: station_soak [carcasses (10000)] [seed (1)]
// The instrument here sends its frame as soon as the weight shows instead of waiting up to two
// seconds for the station's next poll (the station takes a frame whenever it comes), so ten
// thousand carcasses take minutes, not five and a half hours. The station's own polls are
// answered as usual.

#include "ChildProcess.h"
#include "DrivenStation.h"
#include "devicesim/DeviceSimulator.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct ProcessFigures {
    long rssKb = 0;
    double cpuSeconds = 0;
    int openFiles = 0;
    int threads = 0;
};

ProcessFigures figuresOf(int pid) {
    ProcessFigures figures;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            figures.rssKb = std::stol(line.substr(6));
        if (line.rfind("Threads:", 0) == 0)
            figures.threads = std::stoi(line.substr(8));
    }
    std::ifstream statFile(proc + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; rest >> field && index <= 15; ++index)
        if (index >= 14)
            ticks += std::stod(field);
    figures.cpuSeconds = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(proc + "/fd"))
        ++figures.openFiles;
    return figures;
}

[[noreturn]] void giveUp(const std::string& why, const std::string& appDir) {
    std::fprintf(stderr, "soak: %s (logs in %s)\n", why.c_str(), appDir.c_str());
    std::exit(1);
}

std::string fiveCharacterWeight(const std::string& typed) {
    return std::string(typed.size() < 5 ? 5 - typed.size() : 0, '0') + typed;
}

} // namespace

int main(int argc, char** argv) {
    const int carcasses = argc > 1 ? std::atoi(argv[1]) : 10000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 1);

    char folder[] = "/tmp/station-soak-XXXXXX";
    if (!mkdtemp(folder))
        giveUp("no temporary folder", "/tmp");
    const std::string appDir = std::string(folder) + "/";
    std::filesystem::create_directories(appDir + "TERM");
    std::filesystem::create_directories(appDir + "DATA");
    framework::replaceFileSafely(appDir + "seuropk.txt", "SA\r\nM1\r\nM2\r\nV\r\n");
    framework::replaceFileSafely(appDir + "di300.ini",
                                 "[Terminal]\r\nPort=" + appDir + "terminal\r\n[Display]\r\nPort=" +
                                     appDir + "display\r\n[Site]\r\nHoldingCode=1234561\r\n");
    framework::replaceFileSafely(appDir + "driver.script",
                                 "click btn_Open\nwait-file soak.done\nclick btn_Open\nclose\n");

    devicesim::SimulatorSettings settings;
    settings.seed = seed;
    settings.terminalLink = appDir + "terminal";
    settings.displayLink = appDir + "display";
    devicesim::DeviceSimulator sim(settings);

    auto environment = e2e::drivenStationEnvironment(
        appDir, WINDOW_DRIVER_LIBRARY, appDir + "driver.script", appDir + "driver.log");
    environment["DI300_DRIVER_LIMIT_MS"] = "36000000";
    e2e::ChildProcess station({STATION_PROGRAM}, environment, appDir + "station.log");

    const auto screenShows = [&](const std::string& text) {
        return sim.display().screenText().find(text) != std::string::npos;
    };
    const auto weightFieldReads = [&](const std::string& weight) {
        return sim.display().row(2).rfind("HAS.SULY(KG): " + weight, 0) == 0;
    };
    // Open: the display painted and the first poll answered.
    if (!sim.serviceFor(
            60s, [&] { return screenShows("VAG.SORSZAM:") && sim.terminalBytesReceived() > 0; }))
        giveUp("the station did not open its ports", appDir);
    const ProcessFigures start = figuresOf(station.pid());
    const auto wallStart = std::chrono::steady_clock::now();

    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string keys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "D"};
    const std::string notKeys[] = {"x", "\x1b", "A", "\n", "\x7f", ",", "\x03"};
    std::vector<std::string> weights;
    std::size_t noiseBytes = 0;
    // Processor time per carcass over the first and the last tenth: both journals are saved
    // whole after each record, so the cost grows with the day's length.
    const int tenth = std::max(1, carcasses / 10);
    double firstTenthCpu = 0;
    double lastTenthStartCpu = 0;
    for (int carcass = 1; carcass <= carcasses; ++carcass) {
        if (carcass == tenth + 1)
            firstTenthCpu = figuresOf(station.pid()).cpuSeconds - start.cpuSeconds;
        if (carcass == carcasses - tenth + 1)
            lastTenthStartCpu = figuresOf(station.pid()).cpuSeconds;
        // Noise: keys (never Enter) and bytes that are no keys, then deleted again.
        const int noise = below(7);
        for (int i = 0; i < noise; ++i) {
            if (below(4) == 0) {
                const std::string& bytes = notKeys[below(7)];
                if (::write(sim.displayFd(), bytes.data(), bytes.size()) < 0)
                    giveUp("the display line is gone", appDir);
            } else {
                sim.pressKey(keys[below(12)]);
            }
            ++noiseBytes;
        }
        for (int i = 0; i <= noise; ++i)
            sim.pressKey("D");
        // The last Delete echoes an empty weight field: the keypad has taken the noise.
        if (!sim.serviceFor(30s, [&] { return weightFieldReads("     "); }))
            giveUp("the noise before carcass " + std::to_string(carcass) + " was not taken:\n" +
                       sim.display().screenText(),
                   appDir);

        char typed[16];
        std::snprintf(typed, sizeof typed, "%d.%d", 40 + below(100), below(10));
        for (const char key : std::string(typed))
            sim.pressKey(std::string(1, key));
        sim.pressKey("Enter");
        weights.push_back(fiveCharacterWeight(typed));
        // Committed: the weight shows and the cursor is parked at the field's start again (while
        // typing five characters it stands after them).
        if (!sim.serviceFor(30s, [&] {
                return weightFieldReads(weights.back()) && sim.display().cursorRow() == 2 &&
                       sim.display().cursorColumn() == 15;
            }))
            giveUp("weight " + std::string(typed) + " of carcass " + std::to_string(carcass) +
                       " was not committed:\n" + sim.display().screenText(),
                   appDir);

        sim.instrument().gradeNext();
        const std::string frame = sim.instrument().receive("\x05");
        if (::write(sim.terminalFd(), frame.data(), frame.size()) < 0)
            giveUp("the instrument line is gone", appDir);
        if (!sim.serviceFor(30s, [&] {
                return sim.instrument().delivered() >= static_cast<std::size_t>(carcass);
            }))
            giveUp("carcass " + std::to_string(carcass) + " was not taken", appDir);
    }

    char day[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(day, sizeof day, "%y%m%d", std::localtime(&now));
    const std::string gradingPath = appDir + "TERM/V" + day + ".txt";
    const std::string weightPath = appDir + "TERM/S" + day + ".txt";
    std::vector<std::string> weightLines;
    sim.serviceFor(60s, [&] {
        weightLines = framework::loadLines(weightPath);
        return weightLines.size() >= weights.size();
    });
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    const ProcessFigures end = figuresOf(station.pid());
    const std::vector<std::string> gradingLines = framework::loadLines(gradingPath);

    framework::replaceFileSafely(appDir + "soak.done", "");
    sim.serviceFor(30s, [&] { return station.waitFor(0ms) != -1; });
    const int exitCode = station.waitFor(30s);

    int wrongWeights = 0;
    for (std::size_t i = 0; i < weightLines.size() && i < weights.size(); ++i)
        if (weightLines[i].substr(18) != weights[i])
            ++wrongWeights;
    const double n = carcasses > 0 ? carcasses : 1;
    std::printf("carcasses sent            %d (keypad noise: %zu bytes)\n", carcasses, noiseBytes);
    std::printf("journal lines             grading %zu, weight %zu, weights not as typed %d\n",
                gradingLines.size(), weightLines.size(), wrongWeights);
    std::printf("wall time                 %.1f s (%.1f ms per carcass)\n",
                std::chrono::duration<double>(wall).count(),
                std::chrono::duration<double, std::milli>(wall).count() / n);
    std::printf("station memory (RSS)      %ld kB -> %ld kB (%.2f kB per carcass)\n", start.rssKb,
                end.rssKb, static_cast<double>(end.rssKb - start.rssKb) / n);
    std::printf("station processor time    %.2f s -> %.2f s (%.3f ms per carcass)\n",
                start.cpuSeconds, end.cpuSeconds, (end.cpuSeconds - start.cpuSeconds) * 1000 / n);
    std::printf("  first %d carcasses      %.3f ms per carcass\n", tenth,
                firstTenthCpu * 1000 / tenth);
    std::printf("  last %d carcasses       %.3f ms per carcass\n", tenth,
                (end.cpuSeconds - lastTenthStartCpu) * 1000 / tenth);
    std::printf("station open files        %d -> %d\n", start.openFiles, end.openFiles);
    std::printf("station threads           %d -> %d\n", start.threads, end.threads);
    std::printf("station exit code         %d\n", exitCode);

    const bool lost = gradingLines.size() != weights.size() ||
                      weightLines.size() != weights.size() || wrongWeights != 0;
    if (lost || exitCode != 0)
        giveUp("the journals do not hold every carcass as sent, or the station failed", appDir);
    std::filesystem::remove_all(appDir);
    return 0;
}
