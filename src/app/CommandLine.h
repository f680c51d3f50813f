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
// standard options (-platform, -display, -style, -session, ...) pass on to it in the forms Qt
// reads them. Anything else is refused, so a mistyped option is never silently ignored. args
// excludes the program name.
CommandLineRequest parseCommandLine(const std::vector<std::string>& args);

// Exit code of a refused command line.
inline constexpr int kUsageExitCode = 2;
// Exit code when no window system could be started (no display, an unknown platform).
inline constexpr int kNoDisplayExitCode = 1;

// "di300 1.0"
std::string versionLine(const std::string& versionText);
// What the program is, its options, the environment variable and where the data lives.
std::string helpText(const std::string& dataFolderDescription);
// The refusal with the hint to --help.
std::string refusalText(const std::string& problem);
// No graphical display was found: how to run the station, then what the window system said.
std::string noDisplayText(const std::vector<std::string>& windowSystemLines);

} // namespace app
