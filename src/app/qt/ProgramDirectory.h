#pragma once

#include <string>

namespace app {

// The folder of the running program with a trailing "/", in the file system's own bytes.
// DI300_APPDIR, when set, names another folder (for tests and trials).
std::string programDirectory();

} // namespace app
