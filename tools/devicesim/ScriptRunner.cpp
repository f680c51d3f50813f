/*
 * Carries out parsed script commands against a DeviceSimulator. run maps each command kind to an
 * instrument action, a key press or a wait, then services the lines once more. runGuarded turns
 * any exception into a failed line. The waits give serviceFor the time limit and a condition, and
 * their failures log the whole screen. runText parses the whole script before running it;
 * runStream parses and runs each line as it arrives, servicing both device lines while it waits.
 * Both return kExitDone, kExitFailed or kExitScriptNotUnderstood.
 */
#include "devicesim/ScriptRunner.h"

#include "framework/Exception.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace devicesim {

namespace {

using Kind = ScriptCommand::Kind;

std::string withoutTrailingBlanks(std::string text) {
    // Only blanks are removed. For an all-blank string find_last_not_of gives npos, and npos + 1
    // wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

ScriptRunner::ScriptRunner(DeviceSimulator& simulator, RunnerSettings settings, Log log)
    : simulator_(simulator), settings_(settings), log_(std::move(log)) {}

// The Grading returned by the instrument actions is not used. Their exceptions, such as a repeat
// before the first grade, reach runGuarded.
ScriptRunner::Outcome ScriptRunner::run(const ScriptCommand& command) {
    InstrumentTerminal& instrument = simulator_.instrument();
    Outcome outcome = Outcome::Continue;
    switch (command.kind) {
    case Kind::Type:
        outcome = type(command.text);
        break;
    case Kind::Key:
        log("key " + command.text);
        simulator_.pressKey(command.text);
        break;
    case Kind::Grade:
        // Explicit values when the line gave them, otherwise the instrument's own random
        // measurements.
        command.values ? instrument.gradeNext(*command.values) : instrument.gradeNext();
        break;
    case Kind::Repeat:
        command.values ? instrument.repeatLast(*command.values) : instrument.repeatLast();
        break;
    case Kind::OutOfOrder:
        instrument.outOfOrder(command.number);
        break;
    case Kind::Wait:
        log("wait " + std::to_string(command.number) + " ms");
        simulator_.serviceFor(std::chrono::milliseconds(command.number));
        break;
    case Kind::WaitScreen:
        outcome = waitScreen(command.text);
        break;
    case Kind::WaitDelivered:
        outcome = waitDelivered();
        break;
    case Kind::ExpectScreen:
        outcome = expectScreen(command.number, command.text);
        break;
    case Kind::Quit:
        log("quit");
        // Quit returns at once and skips the closing service below.
        return Outcome::Quit;
    }
    // Whatever the station sent meanwhile is answered before the next command.
    simulator_.serviceFor(std::chrono::milliseconds(0));
    return outcome;
}

// Catching here reports which script line failed. ScriptError from parsing never reaches this
// point, because runText and runStream handle it first.
ScriptRunner::Outcome ScriptRunner::runGuarded(const ScriptCommand& command) {
    try {
        return run(command);
    } catch (const std::exception& error) {
        log("line " + std::to_string(command.line) + ": " + error.what());
        return Outcome::Failed;
    }
}

ScriptRunner::Outcome ScriptRunner::type(const std::string& keys) {
    log("type " + keys + " Enter");
    // Between keys the lines are serviced for keyDelay, so the station sees the keys as separate
    // presses. After Enter there is no delay; run's closing service handles what follows.
    for (const char key : keys) {
        simulator_.pressKey(std::string(1, key));
        simulator_.serviceFor(settings_.keyDelay);
    }
    simulator_.pressKey("Enter");
    return Outcome::Continue;
}

ScriptRunner::Outcome ScriptRunner::waitScreen(const std::string& text) {
    // The result of serviceFor is taken as whether the text appeared anywhere on the display
    // before waitLimit ran out.
    const bool shown = simulator_.serviceFor(settings_.waitLimit,
                                             [&] { return simulator_.display().contains(text); });
    if (shown) {
        log("screen shows " + quoted(text));
        return Outcome::Continue;
    }
    log("FAILED: " + quoted(text) + " did not show within " +
        std::to_string(settings_.waitLimit.count()) + " ms");
    logScreen();
    return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::waitDelivered() {
    InstrumentTerminal& instrument = simulator_.instrument();
    // The wait ends once nothing is queued or outstanding at the instrument.
    if (simulator_.serviceFor(settings_.waitLimit, [&] { return instrument.undelivered() == 0; })) {
        log("every frame acknowledged");
        return Outcome::Continue;
    }
    log("FAILED: " + std::to_string(instrument.undelivered()) +
        " frame(s) still unacknowledged after " + std::to_string(settings_.waitLimit.count()) +
        " ms");
    return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::expectScreen(int row, const std::string& text) {
    // Both sides lose trailing blanks, so "expect-screen 1 OK" matches a row holding "OK" padded
    // with blanks. Leading blanks still count.
    const std::string shown = withoutTrailingBlanks(simulator_.display().row(row));
    if (shown == withoutTrailingBlanks(text)) {
        log("row " + std::to_string(row) + " reads " + quoted(shown));
        return Outcome::Continue;
    }
    log("FAILED: row " + std::to_string(row) + " should read " + quoted(text) + " but reads " +
        quoted(shown));
    logScreen();
    return Outcome::Failed;
}

void ScriptRunner::logScreen() {
    const DisplayTerminal& display = simulator_.display();
    log("the screen reads (cursor at row " + std::to_string(display.cursorRow()) + ", column " +
        std::to_string(display.cursorColumn()) + "):");
    // The bars around each row show its trailing blanks in the log.
    for (int row = 1; row <= DisplayTerminal::kRows; ++row)
        log("  |" + display.row(row) + "|");
}

void ScriptRunner::log(const std::string& line) const {
    if (log_)
        log_("script: " + line);
}

// The whole script is parsed first, so a bad line anywhere stops the run before any command has
// touched the devices.
int ScriptRunner::runText(const std::string& script) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(script);
    std::string line;
    try {
        // The numbering counts every line, blank lines and comments included, so errors name the
        // line as it stands in the file.
        for (int number = 1; std::getline(lines, line); ++number)
            if (auto command = parseScriptLine(line, number))
                commands.push_back(*command);
    } catch (const ScriptError& error) {
        log(error.what());
        return kExitScriptNotUnderstood;
    }
    // The first failed command ends the run. Later commands do not run.
    for (const ScriptCommand& command : commands) {
        const Outcome outcome = runGuarded(command);
        if (outcome == Outcome::Failed)
            return kExitFailed;
        if (outcome == Outcome::Quit)
            return kExitDone;
    }
    log("end of script");
    return kExitDone;
}

// Each command runs as soon as its line is complete, so a bad line stops only after the lines
// before it have run.
int ScriptRunner::runStream(int fd) {
    std::string pending;
    int number = 0;
    bool ended = false;
    while (!ended) {
        // poll waits with no timeout on the script and on both device lines, so the station is
        // still answered while no command arrives.
        pollfd sources[3] = {{fd, POLLIN, 0},
                             {simulator_.terminalFd(), POLLIN, 0},
                             {simulator_.displayFd(), POLLIN, 0}};
        if (::poll(sources, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            log(std::string("cannot wait for input: ") + std::strerror(errno));
            return kExitFailed;
        }
        if (sources[1].revents & POLLIN)
            simulator_.serviceTerminal();
        if (sources[2].revents & POLLIN)
            simulator_.serviceDisplay();
        // Hang-up or error on the script still leads to the read below, which then returns 0 or
        // fails and ends the stream.
        if (!(sources[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input or a read error ends the loop once the remaining lines are done. The added
        // line break lets a final line without one be parsed.
        if (n <= 0) {
            ended = true; // the last line may lack its line break
            if (!pending.empty())
                pending += '\n';
        } else {
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        // One read can hold several lines, and a part line stays in pending until its break
        // arrives.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::optional<ScriptCommand> command;
            try {
                // The number is counted before parsing, so blank lines and comments keep the count
                // in step with the input.
                command = parseScriptLine(line, ++number);
            } catch (const ScriptError& error) {
                log(error.what());
                return kExitScriptNotUnderstood;
            }
            if (!command)
                continue;
            const Outcome outcome = runGuarded(*command);
            if (outcome == Outcome::Failed)
                return kExitFailed;
            if (outcome == Outcome::Quit)
                return kExitDone;
        }
    }
    log("end of script");
    return kExitDone;
}

} // namespace devicesim
