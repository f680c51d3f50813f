// A whole slaughter day on the real programs: the station di300 on the offscreen platform,
// driven at its window by the preloaded window driver, and the device simulator playing the
// grading instrument and the weighing display on pseudo-terminals. Weights are typed on the
// simulated keypad, twenty carcasses are graded (a repeat and an out-of-order frame among
// them), the communication is closed, the processing run is started, and the journals and the
// day file on disk are checked byte for byte (the clock fields against the time of the run).
// Then the summary writes the day report, whose counts are read back with pdftotext.
#include "ChildProcess.h"
#include "DayPlan.h"
#include "DrivenStation.h"
#include "TempDir.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace e2e;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(WholeDay, FromKeypadAndInstrumentToTheDayFile) {
    TempDir dir;
    const std::string appDir = dir.path();
    writeProgramDir(appDir, appDir + "terminal", appDir + "display");

    const auto actions = dayOfGradings();
    const auto journal = journalOf(actions);
    ASSERT_EQ(actions.size(), 20u);
    ASSERT_EQ(journal.size(), 18u);
    writeFile(appDir + "sim.script", simulatorScript(actions));

    const Moment start = now();
    const std::string day = start.format("%y%m%d");
    writeFile(appDir + "driver.script", "click btn_Open\n"
                                        "wait-lines TERM/S" +
                                            day +
                                            ".txt 18\n"
                                            "click btn_Open\n"
                                            "click btn_Feldolgozas\n"
                                            "answer-category M1\n"
                                            "wait-file DATA/M" +
                                            day +
                                            ".txt\n"
                                            "menu Összesítő\n"
                                            "click btn_Jelentes\n"
                                            "wait-file DATA/J" +
                                            day +
                                            ".pdf\n"
                                            "close\n");

    e2e::ChildProcess simulator(simulatorCommand(SIMULATOR_PROGRAM, appDir), {},
                                appDir + "simulator.log");
    ASSERT_TRUE(waitForPath(appDir + "terminal") && waitForPath(appDir + "display"))
        << readFile(appDir + "simulator.log");

    auto environment = drivenStationEnvironment(appDir, WINDOW_DRIVER_LIBRARY,
                                                appDir + "driver.script", appDir + "driver.log");
    environment["ASAN_OPTIONS"] = asanOptionsAllowingPreload();
    e2e::ChildProcess station({STATION_PROGRAM}, environment, appDir + "station.log");
    const int stationExit = station.waitFor(240s);
    simulator.terminate();
    simulator.waitFor(10s);
    const Moment end = now();
    const std::string logs = logsOf(appDir, {"driver", "station", "simulator"});
    ASSERT_EQ(stationExit, 0) << logs;

    const auto weights = expectJournals(appDir, day, journal, start, end, logs);
    ASSERT_EQ(weights.size(), journal.size()) << logs;
    std::string expectedDayFile;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const Action& carcass = journal[i];
        const std::string& weightLine = weights[i];
        const double weight = std::stod(carcass.pending);
        std::string measured;
        if (weight > 120)
            measured = "0\t0\t0\tM1";
        else if (weight < 50)
            measured = "0\t0\t0\tSA";
        else
            measured = rowMillimetres(carcass.backfat) + "\t" + rowMillimetres(carcass.loin) +
                       "\t" + dayFileNumber(std::stod(carcass.lean)) + "\t" + classOf(carcass.lean);
        expectedDayFile += weightLine.substr(0, 10) + "\t" + std::to_string(i + 1) + "\t" +
                           dayFileNumber(weight) + "\t" + measured + "\t" +
                           weightLine.substr(11, 5) + "\t123\tA1-234\t1234561\r\n";
    }
    EXPECT_EQ(readFile(appDir + "DATA/M" + day + ".txt"), expectedDayFile) << logs;

    // The report counts every carcass the day file has, class by class as the run wrote them.
    std::string report;
    if (FILE* text =
            ::popen(("pdftotext -layout '" + appDir + "DATA/J" + day + ".pdf' -").c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, text))
            report.append(buffer, got);
        ::pclose(text);
    }
    std::istringstream reportLines(report);
    std::map<std::string, std::string> reportCounts;
    for (std::string line; std::getline(reportLines, line);) {
        std::istringstream words(line);
        std::string caption, count;
        if (words >> caption >> count)
            reportCounts.emplace(caption, count);
    }
    std::map<std::string, int> classes;
    for (const Action& carcass : journal) {
        const double weight = std::stod(carcass.pending);
        if (weight >= 50 && weight <= 120)
            ++classes[classOf(carcass.lean)];
    }
    for (const char* letter : {"S", "E", "U", "R", "O", "P"})
        EXPECT_EQ(reportCounts[letter], std::to_string(classes[letter])) << letter << "\n"
                                                                         << report;
    EXPECT_EQ(reportCounts["Összesen"], std::to_string(journal.size())) << report;
    EXPECT_EQ(readFile(appDir + "driver.log").find("FAILED"), std::string::npos) << logs;
}

} // namespace
