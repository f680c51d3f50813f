#pragma once

#include "archive/PendingDays.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace archive {

class Connection;

// What the station shows of its archive: one line of text and whether it needs attention.
struct ArchiveState {
    enum class Kind { Waiting, Sending, Sent, Unreachable, Refused };
    Kind kind = Kind::Waiting;
    int waitingDays = 0;
    std::string text; // UTF-8, for the main window's archive line

    bool operator==(const ArchiveState&) const = default;
};

// Sends the station's processed days to the archive on a thread of its own, so nothing the
// archive does (connecting, a slow or vanished server) ever holds the main thread. Every day
// to send first joins the pending list in the program directory and leaves it only once the
// server committed it; an unreachable server leaves the list as it is for the next start or
// run. The day files themselves are only read.
//
// Thread contract: the public calls come from one thread (the main thread); the state
// listener is called on the sender's own thread and must hand the state on (post it) rather
// than touch the window there.
class ArchiveSender {
public:
    using StateListener = std::function<void(const ArchiveState&)>;

    // appDir with its trailing separator; connection is the [Archive] Connection string.
    ArchiveSender(std::string appDir, std::string connection, StateListener listener);
    // Stops: a command running on the server is cancelled and the thread is waited for
    // (connecting gives up after at most the connection's timeout).
    ~ArchiveSender();
    ArchiveSender(const ArchiveSender&) = delete;
    ArchiveSender& operator=(const ArchiveSender&) = delete;

    // The station started: sends the days the pending list holds from before.
    void start();
    // A processing run wrote the day file of date: it joins the pending list and is sent.
    // Returns at once. A pending list that cannot be saved raises framework::FileError
    // (the day is still sent from memory).
    void sendDay(std::chrono::year_month_day date);

private:
    void run();
    void sendWaitingDays();
    // Sends one waiting day and takes it off the list, unless it was asked for again meanwhile
    // (a new run wrote the file anew while the old one was on its way).
    void sendOne(Connection& connection, std::chrono::year_month_day date,
                 const std::string& configuredSerial, std::string& sentText);
    void publish(ArchiveState::Kind kind, std::string text);
    std::vector<std::chrono::year_month_day> waiting();
    bool stopping();

    const std::string appDir_;
    const std::string connection_;
    const StateListener listener_;

    std::mutex mutex_;
    std::condition_variable wake_;
    PendingDays pending_;
    // How often each day was asked for; a day leaves the list only when the request that was
    // sent is the last one.
    std::map<std::chrono::year_month_day, unsigned> requests_;
    bool due_ = false;
    bool stopping_ = false;
    Connection* active_ = nullptr; // while a round talks to the server
    std::thread thread_;
};

} // namespace archive
