/*
 * Runs the simulator with no user interface, taking the script from a file or, when none is named,
 * from standard input. runHeadless opens the script, prepares the station folder, brings the
 * devices up, prints their paths, runs the script and then gives the station time to drain its
 * lines. Signal handlers installed along the way remove the device links on SIGINT or SIGTERM.
 * They read only two fixed arrays that were filled before the handlers went in. Every log line
 * goes to standard error, stamped with the seconds since the log was made.
 */
#include "devicesim/Headless.h"

#include "devicesim/StationFolder.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace devicesim {

namespace {

// Filled before the handlers are installed, only read by them.
char linkPaths[2][PATH_MAX];
char linkTargets[2][PATH_MAX];

// The handler uses only plain arrays and readlink, strcmp, unlink and _exit. It removes a link
// only while it still names the device it was made for, so a link that something else has replaced
// is left alone. The exit status is 128 plus the signal, for example 130 for SIGINT (2) and 143
// for SIGTERM (15).
void removeLinksAndExit(int signalNumber) {
    for (int i = 0; i < 2; ++i) {
        // An empty slot is one that remember skipped.
        if (linkPaths[i][0] == '\0')
            continue;
        char target[PATH_MAX];
        // readlink does not terminate its result, so one byte is held back for the terminator
        // written below.
        const ssize_t n = ::readlink(linkPaths[i], target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            if (std::strcmp(target, linkTargets[i]) == 0)
                ::unlink(linkPaths[i]);
        }
    }
    ::_exit(128 + signalNumber);
}

// Paths too long for the fixed arrays are skipped, which leaves the slot empty; this keeps strcpy
// inside PATH_MAX.
void remember(int slot, const std::string& path, const std::string& target) {
    if (path.empty() || path.size() >= PATH_MAX || target.size() >= PATH_MAX)
        return;
    std::strcpy(linkPaths[slot], path.c_str());
    std::strcpy(linkTargets[slot], target.c_str());
}

} // namespace

std::function<void(const std::string&)> standardErrorLog() {
    const auto start = std::chrono::steady_clock::now();
    return [start](const std::string& line) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "[sim %9.3f] %s\n", seconds, line.c_str());
        std::fflush(stderr);
    };
}

void announceDevices(const DeviceSimulator& simulator) {
    std::cout << "terminal: " << simulator.terminalPath() << "\n"
              << "display: " << simulator.displayPath() << std::endl;
}

void removeLinksOnSignal(const SimulatorSettings& settings, const DeviceSimulator& simulator) {
    remember(0, settings.terminalLink, simulator.terminalPath());
    remember(1, settings.displayLink, simulator.displayPath());
    // Both slots are filled first, so a signal arriving right after installation finds complete
    // paths.
    std::signal(SIGINT, removeLinksAndExit);
    std::signal(SIGTERM, removeLinksAndExit);
}

int runHeadless(const CommandLine& commandLine) {
    const auto log = standardErrorLog();
    int scriptFd = STDIN_FILENO;
    if (!commandLine.scriptPath.empty()) {
        scriptFd = ::open(commandLine.scriptPath.c_str(), O_RDONLY | O_CLOEXEC);
        // A script that cannot be opened ends the run before any device or link exists.
        if (scriptFd < 0) {
            log("cannot open the script " + commandLine.scriptPath + ": " + std::strerror(errno));
            return kExitScriptNotUnderstood;
        }
    }
    try {
        SimulatorSettings settings = commandLine.simulator;
        const std::string stationFolder =
            prepareStationFolderOf(commandLine.stationFolder, settings);
        DeviceSimulator simulator(settings, log);
        removeLinksOnSignal(settings, simulator);
        announceDevices(simulator);
        std::cout << stationFolder << std::flush;
        log("terminal on " + simulator.terminalPath() + ", display on " + simulator.displayPath());
        ScriptRunner runner(simulator, commandLine.runner, log);
        int exitCode = kExitDone;
        if (commandLine.scriptPath.empty()) {
            // Standard input is read as a stream, so its commands run as their lines arrive.
            exitCode = runner.runStream(scriptFd);
        } else {
            std::string script;
            char buffer[4096];
            // A named script is read to end of file and parsed as a whole before its first command
            // runs.
            for (ssize_t n; (n = ::read(scriptFd, buffer, sizeof buffer)) > 0;)
                script.append(buffer, static_cast<std::size_t>(n));
            ::close(scriptFd);
            exitCode = runner.runText(script);
        }
        // Only logged: bytes the station left unread do not change the exit code.
        if (!simulator.letStationRead(std::chrono::seconds(2)))
            log("the station left bytes unread on its lines");
        return exitCode;
    } catch (const std::exception& error) {
        log(error.what());
        return kExitFailed;
    }
}

} // namespace devicesim
