#pragma once

#include "app/DataFolder.h"

#include <string>

namespace app {

// The program directory chosen from this process's environment and the running program's
// folder (see chooseDataFolder), in the file system's own bytes with a trailing "/".
DataFolderChoice chooseProgramDirectory();

// The list of manual categories an installation ships, copied into a new per-user folder.
std::string installedCategoryTemplate();

} // namespace app
