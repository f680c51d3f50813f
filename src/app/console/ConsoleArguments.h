#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the console station runs on and how long.
struct ConsoleArguments {
    std::string appDir; // with a trailing separator
    int wantedLines = 0;
    std::chrono::seconds limit{300};
};

inline constexpr int kConsoleUsageExitCode = 2;

// The arguments after the program name: a program directory (not empty), the weight journal's
// line count to wait for and an optional limit in seconds, both whole numbers. Nothing when
// they do not fit; the caller prints consoleUsage().
std::optional<ConsoleArguments> parseConsoleArguments(const std::vector<std::string>& args);

std::string consoleUsage();

} // namespace app
