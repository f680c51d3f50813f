#pragma once

#include <string>

namespace app {

// One station per program directory: two stations on the same journals would save their own
// views over each other's carcasses. The lock is taken on a file in the program directory and
// held while the object lives; the system lets go of it when the process ends, however it
// ends, so a crashed station never blocks the next start.
class ProgramDirectoryLock {
public:
    static constexpr const char* kFileName = "di300.lock";

    enum class State {
        Held,          // this process holds the lock
        HeldElsewhere, // another station runs on the directory
        Unavailable,   // the lock file cannot be opened (a read-only or missing folder)
    };

    // directory: the program directory, ending with a path separator.
    explicit ProgramDirectoryLock(const std::string& directory);
    ~ProgramDirectoryLock();
    ProgramDirectoryLock(const ProgramDirectoryLock&) = delete;
    ProgramDirectoryLock& operator=(const ProgramDirectoryLock&) = delete;

    State state() const { return state_; }

private:
    State state_ = State::Unavailable;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// What the operator reads when a station already runs on the directory (UTF-8).
std::string stationAlreadyRunsMessage(const std::string& directory);

} // namespace app
