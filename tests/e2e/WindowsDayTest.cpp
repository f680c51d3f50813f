// A whole slaughter day in the real window of the Windows station: di300.exe under Wine on an X
// display, its two ports on COM links to the Linux device simulator's pseudo-terminals. The
// operator's keys reach the window through the X server (xdotool): Alt+O opens the
// communication, twenty gradings come with weights typed on the simulated keypad, Alt+O closes
// it; the summary writes the day report. Both journals are checked byte for byte as in the
// Linux whole-day test, and a screenshot of the screen is kept.
// Needs DI300_WINDOWS_STATION (di300.exe), DI300_WINE (Wine's loader), WINEPREFIX and
// DISPLAY; DI300_SCREENSHOT names the picture to write. Run by scripts/test-windows.sh.
#include "ChildProcess.h"
#include "DayPlan.h"
#include "TempDir.h"
#include "UnderWine.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace e2e;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Runs a helper program to its end and returns its exit code; its output goes to the log.
int run(const std::vector<std::string>& argv, const std::string& log,
        std::chrono::milliseconds limit = 60s) {
    ChildProcess child(argv, {}, log);
    const int code = child.waitFor(limit);
    if (code == -1)
        child.kill();
    return code;
}

// The id of the first visible window whose title matches, waiting up to the limit for it.
std::string visibleWindow(const std::string& title, const std::string& appDir) {
    const std::string log = appDir + "xdotool.out";
    if (run({"/usr/bin/timeout", "120", "/usr/bin/xdotool", "search", "--sync", "--onlyvisible",
             "--name", title},
            log, 130s) != 0)
        return {};
    std::string id = readFile(log);
    id = id.substr(0, id.find('\n'));
    return id;
}

// Keys typed into the given window as a person would, through the X server.
void pressKeys(const std::string& window, const std::string& keys, const std::string& appDir) {
    run({"/usr/bin/xdotool", "windowfocus", "--sync", window}, appDir + "xdotool.log");
    run({"/usr/bin/xdotool", "key", "--delay", "100", keys}, appDir + "xdotool.log");
}

// The whole screen as a picture, when DI300_SCREENSHOT names one ("x.png"; a suffix goes
// before the extension).
void keepScreenshot(const std::string& suffix, const std::string& appDir) {
    std::string picture = environment("DI300_SCREENSHOT");
    if (picture.empty())
        return;
    picture.insert(picture.rfind('.'), suffix);
    EXPECT_EQ(run({"/usr/bin/import", "-window", "root", picture}, appDir + "import.log"), 0)
        << readFile(appDir + "import.log");
}

std::size_t lineCount(const std::string& path) {
    return crlfLines(readFile(path)).size();
}

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

TEST(WindowsStationDay, InTheRealWindowUnderWine) {
    const std::string program = environment("DI300_WINDOWS_STATION");
    const std::string wine = environment("DI300_WINE");
    const std::string prefix = environment("WINEPREFIX");
    ASSERT_FALSE(program.empty() || wine.empty() || prefix.empty() ||
                 environment("DISPLAY").empty())
        << "DI300_WINDOWS_STATION, DI300_WINE, WINEPREFIX and DISPLAY name the station, Wine, "
           "its prefix and the X display";
    TempDir dir;
    const std::string appDir = dir.path();
    for (const auto& [port, device] :
         {std::pair{"com7", appDir + "terminal"}, std::pair{"com8", appDir + "display"}}) {
        const std::string link = prefix + "/dosdevices/" + port;
        std::filesystem::remove(link);
        std::filesystem::create_symlink(device, link);
    }
    writeProgramDir(appDir, "COM7", "COM8");
    std::filesystem::create_directory(appDir + "DATA");

    const auto actions = dayOfGradings();
    const auto journal = journalOf(actions);
    writeFile(appDir + "sim.script", simulatorScript(actions));
    const Moment start = now();
    const std::string day = start.format("%y%m%d");

    // The window takes longer to come up under Wine than the simulator waits by default.
    auto simulatorArgs = simulatorCommand(SIMULATOR_PROGRAM, appDir);
    simulatorArgs.insert(simulatorArgs.end(), {"--wait-limit", "120000"});
    ChildProcess simulator(simulatorArgs, {}, appDir + "simulator.log");
    ASSERT_TRUE(waitForPath(appDir + "terminal") && waitForPath(appDir + "display"))
        << readFile(appDir + "simulator.log");

    ChildProcess station({wine, program}, {{"DI300_APPDIR", windowsPath(appDir)}},
                         appDir + "station.log");
    auto logs = [&] { return logsOf(appDir, {"station", "simulator", "xdotool"}); };
    const std::string mainWindow = visibleWindow("TAMLOR UltraFOM-300", appDir);
    ASSERT_FALSE(mainWindow.empty()) << logs();

    pressKeys(mainWindow, "alt+o", appDir);
    const std::string weightJournal = appDir + "TERM/S" + day + ".txt";
    // The last grading of the day is the eighteenth journal line.
    EXPECT_TRUE(waitUntil([&] { return lineCount(weightJournal) >= journal.size(); }, 240s))
        << logs();
    pressKeys(mainWindow, "alt+o", appDir);

    keepScreenshot("", appDir);
    // The running station has its window written down for a second start to raise.
    EXPECT_NE(readFile(appDir + "di300.front"), "");

    pressKeys(mainWindow, "alt+e", appDir);
    const std::string summary = visibleWindow("Összesítő", appDir);
    ASSERT_FALSE(summary.empty()) << logs();
    pressKeys(summary, "alt+j", appDir);
    const std::string report = appDir + "DATA/J" + day + ".pdf";
    EXPECT_TRUE(waitUntil(
        [&] {
            std::error_code missing;
            return std::filesystem::file_size(report, missing) > 0 && !missing;
        },
        60s))
        << logs();

    keepScreenshot("-summary", appDir);

    // The summary closes as any window does, then the station by its menu.
    pressKeys(summary, "alt+F4", appDir);
    pressKeys(mainWindow, "alt+l", appDir);
    const int stationExit = station.waitFor(60s);
    simulator.terminate();
    simulator.waitFor(10s);
    const Moment end = now();
    EXPECT_EQ(stationExit, 0) << logs();
    EXPECT_FALSE(std::filesystem::exists(appDir + "di300.front"));
    expectJournals(appDir, day, journal, start, end, logs());
}

} // namespace
