#pragma once

// A slaughter day for the end-to-end tests: what the device simulator plays, what the
// journals must hold afterwards, and the checks of the files on disk.

#include <ctime>
#include <string>
#include <vector>

namespace e2e {

enum class Kind { Grade, Repeat, OutOfOrder };

struct Action {
    Kind kind;
    std::string typed;   // keys typed before the grading; empty: none
    std::string pending; // the weight the station commits from them
    int sequence;
    std::string backfat, loin, lean;
};

// Twenty gradings: carcasses 1-10, carcass 10 again with a new weight, 11-15, a frame with the
// old number 3, then 16-18. Carcass 5 is over 120 kg, carcass 7 under 50 kg.
std::vector<Action> dayOfGradings();
// The journal lines as the day ends: a repeat replaces its carcass, an out-of-order frame
// changes nothing.
std::vector<Action> journalOf(const std::vector<Action>& actions);
// The simulator's script that plays the day.
std::string simulatorScript(const std::vector<Action>& actions);

int roundHalfEven(double value);
std::string rowMillimetres(const std::string& text);
// A decimal number as the day file writes it: shortest form, decimal comma.
std::string dayFileNumber(double value);
std::string classOf(const std::string& lean);

struct Moment {
    std::tm parts{};
    std::string format(const char* pattern) const {
        char text[64];
        std::strftime(text, sizeof text, pattern, &parts);
        return text;
    }
};
Moment now();

// A program directory for the station: the journal folder, the category list and the settings
// naming the two serial ports.
void writeProgramDir(const std::string& appDir, const std::string& terminalPort,
                     const std::string& displayPort);
// The simulator playing appDir's "sim.script" on pseudo-terminals linked at appDir's "terminal"
// and "display".
std::vector<std::string> simulatorCommand(const std::string& program, const std::string& appDir);
// appDir's "<name>.log" files, each under its name, for a failure to show.
std::string logsOf(const std::string& appDir, const std::vector<std::string>& names);

std::vector<std::string> crlfLines(const std::string& bytes);
bool waitForPath(const std::string& path);

// Checks both journals of the day in appDir byte for byte against the journal lines, the clock
// fields against the time of the run; returns the weight journal's lines.
std::vector<std::string> expectJournals(const std::string& appDir, const std::string& day,
                                        const std::vector<Action>& journal, const Moment& start,
                                        const Moment& end, const std::string& logs);

} // namespace e2e
