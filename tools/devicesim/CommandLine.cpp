/*
 * Turns the program's arguments into a CommandLine, reading them left to right: flags set a field,
 * options with a value take the next argument, and numeric values go through a checker that throws
 * UsageError naming the option and its allowed range. Any argument that is no known option also
 * throws UsageError, positional ones included. A later occurrence of an option overwrites an
 * earlier one. usageText supplies the text the caller prints for --help.
 */
#include "devicesim/CommandLine.h"

#include <charconv>
#include <limits>

namespace devicesim {

namespace {

// Accepts only base-10 digits, with an optional leading minus, that fill the whole text and lie
// within low..high inclusive. For "--seed 12x", from_chars stops at "x", so end falls short and
// the call throws. "" and "+5" fail in from_chars itself, and "-1" parses but is below 0. A number
// too large for long long comes back as result_out_of_range.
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
        // Captures i by reference and advances it past the value, so the loop's ++i then moves to
        // the argument after it and the value is never read as an option. Any next argument is
        // taken, even one beginning with "--": "--script --help" makes the script path "--help".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--script") {
            line.scriptPath = value();
            // --script forces headless in any order of options; no option clears the flag again.
            line.headless = true;
        } else if (option == "--seed") {
            // The allowed range is the full uint32_t range, so the cast cannot lose bits.
            line.simulator.seed = static_cast<std::uint32_t>(
                number(option, value(), 0, std::numeric_limits<std::uint32_t>::max()));
        } else if (option == "--first-sequence") {
            // Bounded by kMaxSequence, the largest number the grading frame's five digit columns
            // can print.
            line.simulator.firstSequence =
                static_cast<int>(number(option, value(), 0, kMaxSequence));
        } else if (option == "--terminal-link") {
            line.simulator.terminalLink = value();
        } else if (option == "--display-link") {
            line.simulator.displayLink = value();
        } else if (option == "--wait-limit") {
            // Limits are in milliseconds: at most 3600000 (one hour) here and 60000 (one minute)
            // for --key-delay.
            line.runner.waitLimit = std::chrono::milliseconds(number(option, value(), 0, 3600000));
        } else if (option == "--key-delay") {
            line.runner.keyDelay = std::chrono::milliseconds(number(option, value(), 0, 60000));
        } else if (option == "--station-folder") {
            line.stationFolder = value();
            if (line.stationFolder.empty())
                throw UsageError(option + " needs a folder");
        } else if (option == "--log-bytes") {
            line.simulator.logBytes = true;
        } else if (option == "--help" || option == "-h") {
            // Parsing goes on after --help, so a later unknown option still throws.
            line.help = true;
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    return line;
}

// The defaults it states for --seed and --first-sequence match the initializers of
// SimulatorSettings, so change both together.
std::string usageText() {
    return "Usage: di300-sim [options]\n"
           "Plays the grading instrument's terminal and the weighing display terminal of the\n"
           "di300 station on two pseudo-terminals and prints their paths (\"terminal: PATH\",\n"
           "\"display: PATH\"), so the station runs without the line's hardware.\n"
           "\n"
           "Options:\n"
           "  --station-folder DIR   point the station's data folder DIR at the devices: lay it\n"
           "                         out when it has no di300.ini, link the devices as\n"
           "                         DIR/devices/terminal and DIR/devices/display, set the\n"
           "                         ports in DIR/di300.ini (the settings before are kept in\n"
           "                         DIR/di300.before-sim.ini) and print what was done\n"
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
           "A link replaces a symbolic link at its path, never another file; links are removed\n"
           "on exit. In the window, the keypad's keys are buttons and the keyboard works them\n"
           "too; the instrument's panel grades carcasses.\n"
           "\n"
           "Script commands, one a line (blank lines and lines beginning with # are skipped):\n"
           "  type KEYS               presses the keys (digits, \".\", \"D\"), then Enter\n"
           "  key K                   presses one key: 0-9, \".\", D or Enter\n"
           "  grade [B L P]           grades the next carcass, random or with backfat B mm,\n"
           "                          loin L mm and lean P %\n"
           "  repeat [B L P]          grades the last carcass again under its number\n"
           "  out-of-order N          grades a carcass under number N\n"
           "  wait MS                 waits MS milliseconds\n"
           "  wait-screen TEXT        waits until TEXT shows on the display's screen\n"
           "  wait-delivered          waits until the station acknowledged every graded frame\n"
           "  expect-screen ROW TEXT  row ROW (1-4) must read TEXT\n"
           "  quit                    ends the run\n"
           "A script from standard input runs line by line as it arrives; its end ends the run.\n"
           "\n"
           "Exit codes: 0 the script ran to its end or to quit; 1 an expectation failed or the\n"
           "run could not go on; 2 a script line or an option is wrong.\n";
}

} // namespace devicesim
