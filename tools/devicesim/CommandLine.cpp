#include "devicesim/CommandLine.h"

#include <charconv>
#include <limits>

namespace devicesim {

namespace {

long long number(const std::string& option, const std::string& text, long long low,
                 long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--script") {
            line.scriptPath = value();
            line.headless = true;
        } else if (option == "--seed") {
            line.simulator.seed = static_cast<std::uint32_t>(
                number(option, value(), 0, std::numeric_limits<std::uint32_t>::max()));
        } else if (option == "--first-sequence") {
            line.simulator.firstSequence =
                static_cast<int>(number(option, value(), 0, kMaxSequence));
        } else if (option == "--terminal-link") {
            line.simulator.terminalLink = value();
        } else if (option == "--display-link") {
            line.simulator.displayLink = value();
        } else if (option == "--wait-limit") {
            line.runner.waitLimit = std::chrono::milliseconds(number(option, value(), 0, 3600000));
        } else if (option == "--key-delay") {
            line.runner.keyDelay = std::chrono::milliseconds(number(option, value(), 0, 60000));
        } else if (option == "--log-bytes") {
            line.simulator.logBytes = true;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    return line;
}

std::string usageText() {
    return "Usage: di300-sim [options]\n"
           "Plays the grading instrument's terminal and the weighing display terminal on two\n"
           "pseudo-terminals and prints their paths (\"terminal: PATH\", \"display: PATH\").\n"
           "\n"
           "  --headless             no window; run a script (from --script or standard input)\n"
           "  --script FILE          run the script in FILE (implies --headless)\n"
           "  --terminal-link PATH   also make PATH a symbolic link to the instrument's terminal\n"
           "  --display-link PATH    also make PATH a symbolic link to the display terminal\n"
           "  --seed N               seed of the random measurements (default 1)\n"
           "  --first-sequence N     sequence number of the first graded carcass (default 1)\n"
           "  --wait-limit MS        limit of wait-screen and wait-delivered (default 10000)\n"
           "  --key-delay MS         pause between the keys of \"type\" (default 0)\n"
           "  --log-bytes            log every byte on both lines to standard error\n"
           "  --help                 this text\n"
           "\n"
           "Script commands: type KEYS | key K | grade [BACKFAT LOIN LEAN] |\n"
           "  repeat [BACKFAT LOIN LEAN] | out-of-order N | wait MS | wait-screen TEXT |\n"
           "  wait-delivered | expect-screen ROW TEXT | quit   (see tools/README.md)\n";
}

} // namespace devicesim
