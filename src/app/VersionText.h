#pragma once

#include <optional>
#include <string>

namespace app {

struct ProgramVersion {
    unsigned major = 0;
    unsigned minor = 0;
};

// "major.minor"; the empty text when the program carries no version.
std::string formatVersionText(std::optional<ProgramVersion> version);

// The version of this program, as the build stamped it.
std::string GetVersionText();

} // namespace app
