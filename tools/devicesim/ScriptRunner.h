#pragma once

#include "devicesim/DeviceSimulator.h"
#include "devicesim/Script.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace devicesim {

struct RunnerSettings {
    // How long wait-screen and wait-delivered wait before they count as failed.
    std::chrono::milliseconds waitLimit{10000};
    // Pause between the keys of "type", as a person's fingers would leave.
    std::chrono::milliseconds keyDelay{0};
};

// Exit codes of a headless run.
enum ExitCode : int {
    kExitDone = 0,                // the script ran to its end or to "quit"
    kExitFailed = 1,              // an expectation failed, or the run could not go on
    kExitScriptNotUnderstood = 2, // a line of the script (or the command line) is wrong
};

// Runs script commands against the simulator, servicing both lines while it waits, so the
// station is answered the whole time. Logs each step; stops at the first failure.
class ScriptRunner {
public:
    using Log = std::function<void(const std::string&)>;

    ScriptRunner(DeviceSimulator& simulator, RunnerSettings settings, Log log);

    enum class Outcome { Continue, Quit, Failed };
    Outcome run(const ScriptCommand& command);

    // A whole script: parsed completely first, so a mistake on line 40 stops the run before
    // anything happens. Returns the exit code.
    int runText(const std::string& script);
    // Lines as they arrive on a descriptor (standard input), each run as soon as it is
    // complete; the lines are serviced the whole time. End of input ends the run.
    int runStream(int fd);

private:
    Outcome runGuarded(const ScriptCommand& command);
    Outcome type(const std::string& keys);
    Outcome waitScreen(const std::string& text);
    Outcome waitDelivered();
    Outcome expectScreen(int row, const std::string& text);
    void logScreen();
    void log(const std::string& line) const;

    DeviceSimulator& simulator_;
    RunnerSettings settings_;
    Log log_;
};

} // namespace devicesim
