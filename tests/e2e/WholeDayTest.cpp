// A whole slaughter day on the real programs: the station di300 on the offscreen platform,
// driven at its window by the preloaded window driver, and the device simulator playing the
// grading instrument and the weighing display on pseudo-terminals. Weights are typed on the
// simulated keypad, twenty carcasses are graded (a repeat and an out-of-order frame among
// them), the communication is closed, the processing run is started, and the journals and the
// day file on disk are checked byte for byte (the clock fields against the time of the run).
#include "ChildProcess.h"
#include "TempDir.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

enum class Kind { Grade, Repeat, OutOfOrder };

struct Action {
    Kind kind;
    std::string typed;   // keys typed before the grading; empty: none
    std::string pending; // the weight the station commits from them
    int sequence;
    std::string backfat, loin, lean;
};

std::string tenths(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%d", value / 10, value % 10);
    return text;
}

// Twenty gradings: carcasses 1-10, carcass 10 again with a new weight, 11-15, a frame with the
// old number 3, then 16-18. Carcass 5 is over 120 kg, carcass 7 under 50 kg.
std::vector<Action> dayOfGradings() {
    std::vector<Action> actions;
    auto carcass = [](int n) {
        std::string typed = std::to_string(70 + n) + "." + std::to_string(n % 10);
        if (n == 5)
            typed = "125.0";
        if (n == 7)
            typed = "45.5";
        std::string pending = std::string(5 - std::min<std::size_t>(5, typed.size()), '0') + typed;
        return Action{Kind::Grade,
                      typed,
                      pending,
                      n,
                      tenths(80 + n * 10 + (n % 2 ? 5 : 0)),
                      tenths(400 + n * 20),
                      tenths(450 + n * 10 + n % 3)};
    };
    for (int n = 1; n <= 10; ++n)
        actions.push_back(carcass(n));
    actions.push_back({Kind::Repeat, "99.9", "099.9", 10, "20.0", "69.0", "60.0"});
    for (int n = 11; n <= 15; ++n)
        actions.push_back(carcass(n));
    actions.push_back({Kind::OutOfOrder, "", "", 3, "11.0", "45.0", "50.0"});
    for (int n = 16; n <= 18; ++n)
        actions.push_back(carcass(n));
    return actions;
}

// The journal lines as the day ends: a repeat replaces its carcass, an out-of-order frame
// changes nothing.
std::vector<Action> journalOf(const std::vector<Action>& actions) {
    std::vector<Action> lines;
    for (const Action& action : actions) {
        if (action.kind == Kind::Grade)
            lines.push_back(action);
        else if (action.kind == Kind::Repeat)
            lines.back() = action;
    }
    return lines;
}

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: ties to even
}

std::string rowMillimetres(const std::string& text) {
    return std::to_string(roundHalfEven(std::stod(text)));
}

std::string screenMillimetres(const std::string& text) {
    const std::string whole = rowMillimetres(text);
    return whole.size() < 2 ? "0" + whole : whole.substr(0, 2);
}

// A decimal number as the day file writes it: shortest form, decimal comma.
std::string dayFileNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result = text;
    for (char& c : result)
        if (c == '.')
            c = ',';
    return result;
}

std::string classOf(const std::string& lean) {
    const int a = roundHalfEven(std::stod(lean) * 10);
    if (a < 0 || a >= 1000)
        return "";
    if (a < 400)
        return "P";
    if (a < 450)
        return "O";
    if (a < 500)
        return "R";
    if (a < 550)
        return "U";
    if (a < 600)
        return "E";
    return "S";
}

std::string simulatorScript(const std::vector<Action>& actions) {
    std::ostringstream script;
    script << "wait-screen VAG.SORSZAM:  00000\n";
    for (const Action& action : actions) {
        if (!action.typed.empty())
            script << "type " << action.typed << "\nwait-screen HAS.SULY(KG): " << action.pending
                   << "\n";
        const std::string values = action.backfat + " " + action.loin + " " + action.lean;
        switch (action.kind) {
        case Kind::Grade:
            script << "grade " << values << "\n";
            break;
        case Kind::Repeat:
            script << "repeat " << values << "\n";
            break;
        case Kind::OutOfOrder:
            script << "out-of-order " << action.sequence << "\n";
            break;
        }
        if (action.kind == Kind::OutOfOrder)
            script << "wait-screen SZAL:00mm  KAR:00mm\n";
        else
            script << "wait-screen SZAL:" << screenMillimetres(action.backfat)
                   << "mm  KAR:" << screenMillimetres(action.loin) << "mm\n";
    }
    script << "wait 600000\n";
    return script.str();
}

struct Moment {
    std::tm parts{};
    std::string format(const char* pattern) const {
        char text[64];
        std::strftime(text, sizeof text, pattern, &parts);
        return text;
    }
};

Moment now() {
    Moment moment;
    const std::time_t seconds = std::time(nullptr);
    localtime_r(&seconds, &moment.parts);
    return moment;
}

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
    return lines;
}

bool waitForPath(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(WholeDay, FromKeypadAndInstrumentToTheDayFile) {
    TempDir dir;
    const std::string appDir = dir.path();
    std::filesystem::create_directory(appDir + "TERM");
    writeFile(appDir + "seuropk.txt", "SA\r\nM1\r\nM2\r\nV\r\n");
    writeFile(appDir + "di300.ini", "[Terminal]\r\nPort=" + appDir +
                                        "terminal\r\n[Display]\r\nPort=" + appDir +
                                        "display\r\n[Site]\r\nHoldingCode=1234561\r\n"
                                        "SerialNumber=A1-234\r\nPermitNumber=123\r\n");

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
                                            "close\n");

    e2e::ChildProcess simulator({SIMULATOR_PROGRAM, "--script", appDir + "sim.script",
                                 "--terminal-link", appDir + "terminal", "--display-link",
                                 appDir + "display", "--wait-limit", "20000"},
                                {}, appDir + "simulator.log");
    ASSERT_TRUE(waitForPath(appDir + "terminal") && waitForPath(appDir + "display"))
        << readFile(appDir + "simulator.log");

    std::string asanOptions = "verify_asan_link_order=0";
    if (const char* inherited = std::getenv("ASAN_OPTIONS"))
        asanOptions = std::string(inherited) + ":" + asanOptions;
    e2e::ChildProcess station({STATION_PROGRAM},
                              {{"DI300_APPDIR", appDir},
                               {"QT_QPA_PLATFORM", "offscreen"},
                               {"LD_PRELOAD", WINDOW_DRIVER_LIBRARY},
                               {"DI300_DRIVER_SCRIPT", appDir + "driver.script"},
                               {"DI300_DRIVER_LOG", appDir + "driver.log"},
                               {"ASAN_OPTIONS", asanOptions}},
                              appDir + "station.log");
    const int stationExit = station.waitFor(240s);
    simulator.terminate();
    simulator.waitFor(10s);
    const Moment end = now();
    const std::string logs = "driver:\n" + readFile(appDir + "driver.log") + "\nstation:\n" +
                             readFile(appDir + "station.log") + "\nsimulator:\n" +
                             readFile(appDir + "simulator.log");
    ASSERT_EQ(stationExit, 0) << logs;

    // The clock fields of the run lie between its start and its end.
    auto withinRun = [&](const std::string& stamp, const char* pattern) {
        return stamp >= start.format(pattern) && stamp <= end.format(pattern);
    };

    const auto grading = crlfLines(readFile(appDir + "TERM/V" + day + ".txt"));
    const auto weights = crlfLines(readFile(appDir + "TERM/S" + day + ".txt"));
    ASSERT_EQ(grading.size(), journal.size()) << logs;
    ASSERT_EQ(weights.size(), journal.size()) << logs;
    std::string expectedDayFile;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const Action& carcass = journal[i];
        SCOPED_TRACE("journal line " + std::to_string(i + 1));
        // The frame as the instrument sent it, less the characters outside the frame set; its
        // clock (columns 2-9) and date (17-24) are the instrument's.
        const std::string& line = grading[i];
        ASSERT_EQ(line.size(), 46u);
        char sequence[16];
        std::snprintf(sequence, sizeof sequence, "%5d", carcass.sequence);
        const std::string expectedFrame = "\x02" + line.substr(1, 8) + sequence + "  " +
                                          line.substr(16, 8) + " " + carcass.backfat + "    " +
                                          carcass.loin + "    " + carcass.lean + "\x03";
        EXPECT_EQ(line, expectedFrame);
        EXPECT_TRUE(withinRun(line.substr(1, 8), "%H:%M:%S")) << line;
        EXPECT_EQ(line.substr(16, 8), start.format("%d.%m.%y"));

        const std::string& weightLine = weights[i];
        ASSERT_EQ(weightLine.size(), 23u);
        EXPECT_EQ(weightLine.substr(0, 11), start.format("%Y.%m.%d "));
        EXPECT_TRUE(withinRun(weightLine.substr(11, 5), "%H:%M")) << weightLine;
        EXPECT_EQ(weightLine.substr(16), "  " + carcass.pending);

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
    EXPECT_EQ(readFile(appDir + "driver.log").find("FAILED"), std::string::npos) << logs;
}

} // namespace
