#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// A program started by the test, with its own environment additions; its standard output and
// error go to a log file so a failure can show them.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code, or -1 when the limit passed first (the child still runs), or 128+signal.
    int waitFor(std::chrono::milliseconds limit);
    void terminate();
    // Ends it on the spot, as a crash would: no handler, no clean-up.
    void kill();
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int status_ = -1;
};

} // namespace e2e
