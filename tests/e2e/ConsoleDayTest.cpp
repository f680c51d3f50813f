// A whole slaughter day on the console station (the station's composition on a plain loop,
// without Qt) and the device simulator. With DI300_CONSOLE_WINE naming Wine's loader and
// DI300_CONSOLE_PROGRAM the Windows build of the program, the station runs as a Windows
// program under Wine, on COM ports that the prefix (WINEPREFIX) links to the simulator's
// pseudo-terminals. Weights come from the keypad, frames from the instrument; both journals
// are checked byte for byte as in the windowed whole-day test.
#include "ChildProcess.h"
#include "DayPlan.h"
#include "TempDir.h"
#include "UnderWine.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace e2e;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(ConsoleDay, FromKeypadAndInstrumentToTheJournals) {
    const std::string wine = environment("DI300_CONSOLE_WINE");
    std::string program = environment("DI300_CONSOLE_PROGRAM");
    if (program.empty())
        program = CONSOLE_PROGRAM;
    TempDir dir;
    const std::string appDir = dir.path();
    std::string terminalPort = appDir + "terminal";
    std::string displayPort = appDir + "display";
    std::vector<std::string> command{program};
    std::string stationDir = appDir;
    if (!wine.empty()) {
        const std::string prefix = environment("WINEPREFIX");
        ASSERT_FALSE(prefix.empty()) << "WINEPREFIX names the prefix whose COM ports to link";
        for (const auto& [port, device] :
             {std::pair{"com7", terminalPort}, std::pair{"com8", displayPort}}) {
            const std::string link = prefix + "/dosdevices/" + port;
            std::filesystem::remove(link);
            std::filesystem::create_symlink(device, link);
        }
        terminalPort = "COM7";
        displayPort = "COM8";
        command.insert(command.begin(), wine);
        stationDir = windowsPath(appDir);
    }
    writeProgramDir(appDir, terminalPort, displayPort);

    const auto actions = dayOfGradings();
    const auto journal = journalOf(actions);
    writeFile(appDir + "sim.script", simulatorScript(actions));
    const Moment start = now();
    const std::string day = start.format("%y%m%d");

    e2e::ChildProcess simulator(simulatorCommand(SIMULATOR_PROGRAM, appDir), {},
                                appDir + "simulator.log");
    ASSERT_TRUE(waitForPath(appDir + "terminal") && waitForPath(appDir + "display"))
        << readFile(appDir + "simulator.log");

    command.insert(command.end(), {stationDir, std::to_string(journal.size()), "200"});
    e2e::ChildProcess station(command, {}, appDir + "station.log");
    const int stationExit = station.waitFor(240s);
    simulator.terminate();
    simulator.waitFor(10s);
    const Moment end = now();
    const std::string logs = logsOf(appDir, {"station", "simulator"});
    ASSERT_EQ(stationExit, 0) << logs;
    expectJournals(appDir, day, journal, start, end, logs);
}

} // namespace
