#pragma once

#include <functional>
#include <string>

namespace framework {

// The application's default error report. The shell shows the standard error box; until it
// sets its reporter, reports go to standard error.
using ErrorReporter = std::function<void(const std::string& utf8Message)>;
void setErrorReporter(ErrorReporter reporter);
void reportError(const std::string& utf8Message);

// The one guard every entry from the event loop passes through: runs fn, and an exception
// that escapes it is reported and swallowed so the program goes on. True when fn completed.
bool runGuarded(const std::function<void()>& fn);

} // namespace framework
