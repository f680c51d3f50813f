#pragma once

#include <string>
#include <vector>

namespace app {

// What the program was asked to do on its command line.
struct CommandLineRequest {
    enum class Action { Run, ShowVersion, ShowHelp, Refuse };
    Action action = Action::Run;
    // For Refuse: what was wrong, in Hungarian.
    std::string problem;
};

// The station takes no arguments of its own beyond --version and --help; the window system's
// standard options (-platform, -display, -style, -session, ...) pass on to it. Anything else
// is refused, so a mistyped option is never silently ignored. args excludes the program name.
CommandLineRequest parseCommandLine(const std::vector<std::string>& args);

// Exit code of a refused command line.
inline constexpr int kUsageExitCode = 2;

// "di300 1.0"
std::string versionLine(const std::string& versionText);
// What the program is, its options, the environment variable and where the data lives.
std::string helpText(const std::string& dataFolderDescription);
// The refusal with the hint to --help.
std::string refusalText(const std::string& problem);

} // namespace app
