#pragma once

#include "archive/Connection.h"

#include <string>
#include <vector>

namespace archive {

struct FolderPushOutcome {
    int sent = 0;
    int unchanged = 0;
    // One line per day file that could not be read or was refused; the others went on.
    std::vector<std::string> failures;
};

// Sends every day file DATA/Myymmdd.txt of the program directory appDir (with its trailing
// separator) that the archive does not hold yet or holds with other content, after making the
// schema when it is missing. An unreachable server or a broken connection ends it with an
// ArchiveError; the days sent until then stay sent.
FolderPushOutcome pushFolder(Connection& connection, const std::string& appDir);

} // namespace archive
