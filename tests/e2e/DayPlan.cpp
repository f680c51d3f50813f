/*
 * Builds the scripted slaughter day for the end-to-end tests and the expectations derived from it.
 * dayOfGradings lists the actions, journalOf reduces them to the journal lines that survive the
 * day, and simulatorScript turns the actions into the device simulator's script. rowMillimetres,
 * screenMillimetres, dayFileNumber and classOf reproduce the station's formatting so the tests can
 * compute the expected files. expectJournals reads both journals back from TERM and compares them
 * with the journal lines and with the time of the run.
 */
#include "DayPlan.h"

#include "TempDir.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

// Formats a count of tenths with at least two whole digits: 95 gives "09.5", 420 gives "42.0".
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
        // The typed weight is 70+n with n%10 as the tenth: n=3 gives "73.3", n=12 gives "82.2".
        std::string typed = std::to_string(70 + n) + "." + std::to_string(n % 10);
        if (n == 5)
            typed = "125.0";
        if (n == 7)
            typed = "45.5";
        // Zero-pads on the left to five characters: "73.3" becomes "073.3". "125.0" is already
        // five long and stays as it is.
        std::string pending = std::string(5 - std::min<std::size_t>(5, typed.size()), '0') + typed;
        // For n=3: backfat 80+30+5 = 115 gives "11.5" (odd n adds 5), loin 400+60 = 460 gives
        // "46.0", lean 450+30+0 = 480 gives "48.0".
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
    // Carries sequence 10, so journalOf lets it replace carcass 10's line.
    actions.push_back({Kind::Repeat, "99.9", "099.9", 10, "20.0", "69.0", "60.0"});
    for (int n = 11; n <= 15; ++n)
        actions.push_back(carcass(n));
    // Has no typed keys, so simulatorScript writes no type step for it.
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
        // A repeat overwrites the last line kept, so it stands for the carcass graded just before
        // it.
        if (action.kind == Kind::Grade)
            lines.push_back(action);
        else if (action.kind == Kind::Repeat)
            lines.back() = action;
    }
    return lines;
}

int roundHalfEven(double value) {
    // 2.5 rounds to 2 and 3.5 to 4.
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: ties to even
}

std::string rowMillimetres(const std::string& text) {
    // Whole millimetres as the row shows them: "11.5" gives "12", "12.5" gives "12".
    return std::to_string(roundHalfEven(std::stod(text)));
}

std::string screenMillimetres(const std::string& text) {
    const std::string whole = rowMillimetres(text);
    // Keeps two characters: "9" becomes "09", and "115" becomes "11" because the leading digits
    // are kept.
    return whole.size() < 2 ? "0" + whole : whole.substr(0, 2);
}

// A decimal number as the day file writes it: shortest form, decimal comma.
std::string dayFileNumber(double value) {
    char text[32];
    // %.15g drops trailing zeros: 73.3 gives "73,3", and 125.0 gives "125".
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result = text;
    for (char& c : result)
        if (c == '.')
            c = ',';
    return result;
}

std::string classOf(const std::string& lean) {
    // Lean is compared in rounded tenths. "48.0" gives 480, which is class R. Values below 0 or
    // from 100.0 up get no class.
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
    // The script first waits for the idle screen with the sequence field at 00000.
    script << "wait-screen VAG.SORSZAM:  00000\n";
    for (const Action& action : actions) {
        // Keys are typed only when the action has them. The script then waits until the screen
        // shows the padded weight the station committed.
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
        // Every action ends by waiting for the screen's two-digit backfat and loin. An
        // out-of-order frame leaves both at 00.
        if (action.kind == Kind::OutOfOrder)
            script << "wait-screen SZAL:00mm  KAR:00mm\n";
        else
            script << "wait-screen SZAL:" << screenMillimetres(action.backfat)
                   << "mm  KAR:" << screenMillimetres(action.loin) << "mm\n";
    }
    // A long closing wait keeps the simulator running after the last grading until the test ends
    // it.
    script << "wait 600000\n";
    return script.str();
}

Moment now() {
    Moment moment;
    const std::time_t seconds = std::time(nullptr);
    // localtime_r fills the caller's struct and does not use a shared static buffer.
    localtime_r(&seconds, &moment.parts);
    return moment;
}

void writeProgramDir(const std::string& appDir, const std::string& terminalPort,
                     const std::string& displayPort) {
    std::filesystem::create_directory(appDir + "TERM");
    // The category list (SA, M1, M2, V) and settings with both ports and the site fields, written
    // with CR LF line ends.
    testing_support::writeFile(appDir + "seuropk.txt", "SA\r\nM1\r\nM2\r\nV\r\n");
    testing_support::writeFile(appDir + "di300.ini",
                               "[Terminal]\r\nPort=" + terminalPort +
                                   "\r\n[Display]\r\nPort=" + displayPort +
                                   "\r\n[Site]\r\nHoldingCode=1234561\r\n"
                                   "SerialNumber=A1-234\r\nPermitNumber=123\r\n");
}

std::vector<std::string> simulatorCommand(const std::string& program, const std::string& appDir) {
    return {program,
            "--script",
            appDir + "sim.script",
            "--terminal-link",
            appDir + "terminal",
            "--display-link",
            appDir + "display",
            "--wait-limit",
            "20000"};
}

std::string logsOf(const std::string& appDir, const std::vector<std::string>& names) {
    std::string logs;
    for (const std::string& name : names)
        logs += (logs.empty() ? "" : "\n") + name + ":\n" +
                testing_support::readFile(appDir + name + ".log");
    return logs;
}

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CR LF. A tail without CR LF is dropped: "a\r\nb" gives only "a", leaves start at 3
    // against a size of 4, and fails the check below.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
    return lines;
}

bool waitForPath(const std::string& path) {
    // Checks every 10 ms, at most 500 times (about 5 s).
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::vector<std::string> expectJournals(const std::string& appDir, const std::string& day,
                                        const std::vector<Action>& journal, const Moment& start,
                                        const Moment& end, const std::string& logs) {
    // The clock fields of the run lie between its start and its end.
    auto withinRun = [&](const std::string& stamp, const char* pattern) {
        // Plain string comparison works because the fields are zero-padded to a fixed width.
        return stamp >= start.format(pattern) && stamp <= end.format(pattern);
    };
    auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto grading = crlfLines(read(appDir + "TERM/V" + day + ".txt"));
    const auto weights = crlfLines(read(appDir + "TERM/S" + day + ".txt"));
    EXPECT_EQ(grading.size(), journal.size()) << logs;
    EXPECT_EQ(weights.size(), journal.size()) << logs;
    // Returns early on a count mismatch so no index below runs past a vector. An empty result also
    // fails the caller's size check.
    if (grading.size() != journal.size() || weights.size() != journal.size())
        return {};
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const Action& carcass = journal[i];
        SCOPED_TRACE("journal line " + std::to_string(i + 1));
        // The frame as the instrument sent it, less the characters outside the frame set; its
        // clock (columns 2-9) and date (17-24) are the instrument's.
        const std::string& line = grading[i];
        // 46 = STX, 8 clock, 5 sequence, 2 spaces, 8 date, a space, three 4-character values each
        // followed by 4 spaces except the last, then ETX.
        EXPECT_EQ(line.size(), 46u);
        if (line.size() != 46u)
            continue;
        char sequence[16];
        // Right-aligns the sequence in five columns: 3 becomes "    3".
        std::snprintf(sequence, sizeof sequence, "%5d", carcass.sequence);
        // The clock and date are copied from the line itself, so this comparison checks everything
        // else; the two lines below check those fields.
        const std::string expectedFrame = "\x02" + line.substr(1, 8) + sequence + "  " +
                                          line.substr(16, 8) + " " + carcass.backfat + "    " +
                                          carcass.loin + "    " + carcass.lean + "\x03";
        EXPECT_EQ(line, expectedFrame);
        EXPECT_TRUE(withinRun(line.substr(1, 8), "%H:%M:%S")) << line;
        EXPECT_EQ(line.substr(16, 8), start.format("%d.%m.%y"));

        const std::string& weightLine = weights[i];
        // 23 = "YYYY.MM.DD " (11), "HH:MM" (5), two spaces and the five-character weight.
        EXPECT_EQ(weightLine.size(), 23u);
        EXPECT_EQ(weightLine.substr(0, 11), start.format("%Y.%m.%d "));
        EXPECT_TRUE(withinRun(weightLine.substr(11, 5), "%H:%M")) << weightLine;
        // The min keeps substr from throwing on a line shorter than 16 characters.
        EXPECT_EQ(weightLine.substr(std::min<std::size_t>(16, weightLine.size())),
                  "  " + carcass.pending);
    }
    return weights;
}

} // namespace e2e
