/*
 * Starts a test program with posix_spawn, using the parent's environment with the given entries
 * overriding it. Standard input comes from /dev/null, and standard output and error are appended
 * to one log file. waitFor polls for the exit and keeps its status. A child not yet reaped when
 * the object is destroyed is killed and waited for, so no process outlives the test.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env,
                           const std::string& logPath) {
    // A std::map merges parent and extra entries by key, letting the extra entries win and sorting
    // the resulting environment.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [key, value] : env)
        merged[key] = value;
    std::vector<std::string> envText;
    for (const auto& [key, value] : merged)
        envText.push_back(key + "=" + value);

    // The pointers point into argv and envText, which outlive the posix_spawn call.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // File actions run in order, so stderr is duplicated from the log after it has been opened on
    // descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn does not search PATH, so args[0] must be a usable path.
    const int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() {
    // status_ stays negative until waitFor reaps the child, so an exited, reaped child is never
    // signalled again.
    if (status_ < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (status_ < 0) {
        int raw = 0;
        const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // A signal death maps to 128 plus the signal number; for example, SIGKILL (9) gives
            // 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        // Returning -1 leaves status_ unset, so a later call can keep waiting for the same child.
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void ChildProcess::terminate() {
    // Only a live, not yet reaped child gets the signal; the exit is collected by waitFor or the
    // destructor.
    if (status_ < 0 && pid_ > 0)
        ::kill(pid_, SIGTERM);
}

void ChildProcess::kill() {
    if (status_ < 0 && pid_ > 0)
        ::kill(pid_, SIGKILL);
}

} // namespace e2e
