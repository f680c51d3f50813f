#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace archive {

// A command line of di300-archive, checked.
struct ArchiveCommand {
    enum class Action { Init, Push, Report, Help, Version, Refuse };
    Action action = Action::Help;
    std::string connection; // --db
    std::string programDir; // --data, with a trailing separator
    std::chrono::year_month_day from{}, to{};
    std::optional<std::string> station;
    std::string csvPath;
    std::string problem; // why a command line was refused
};

ArchiveCommand parseArchiveCommand(const std::vector<std::string>& args);

std::string archiveHelpText();

// Runs a command, telling what it did on out and what went wrong on err. Returns the exit
// status: 0 done, 1 failed (server unreachable, a day refused, a file not written), 2 refused
// command line.
int runArchiveCommand(const ArchiveCommand& command, std::ostream& out, std::ostream& err);

} // namespace archive
