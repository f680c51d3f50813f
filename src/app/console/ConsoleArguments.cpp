/*
 * Parses the console runner's arguments: the program directory, the wanted weight-journal line
 * count and an optional time limit in seconds. Any bad or missing value fails the whole parse.
 */
#include "app/console/ConsoleArguments.h"

#include <charconv>

namespace app {

namespace {

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so the end check rejects trailing text such as
    // "12x"; overflowing and out-of-range values fail too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ConsoleArguments> parseConsoleArguments(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3 || args[0].empty())
        return std::nullopt;
    ConsoleArguments parsed;
    parsed.appDir = args[0];
    // Adds a trailing separator so file names can be appended directly.
    if (parsed.appDir.back() != '/' && parsed.appDir.back() != '\\')
        parsed.appDir += '/';
    const auto lines = wholeNumber(args[1], 0, 1'000'000);
    if (!lines)
        return std::nullopt;
    parsed.wantedLines = *lines;
    if (args.size() == 3) {
        // The limit runs from 1 second to one week, which is 604800 seconds.
        const auto limit = wholeNumber(args[2], 1, 7 * 24 * 3600);
        if (!limit)
            return std::nullopt;
        parsed.limit = std::chrono::seconds(*limit);
    }
    return parsed;
}

std::string consoleUsage() {
    return "usage: di300-console <program-directory> <weight-journal-lines> [limit-seconds]\n"
           "  program-directory     the station's folder (di300.ini, seuropk.txt, TERM/)\n"
           "  weight-journal-lines  runs until the weight journal holds this many lines\n"
           "  limit-seconds         gives up after this many seconds (default 300)\n";
}

} // namespace app
