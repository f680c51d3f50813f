/*
 * A worker thread waits on wake_ until due_ or stopping_ is set. Each round then sends every day
 * on the pending list over one Connection. mutex_ guards pending_, requests_, due_, stopping_ and
 * active_. Server work runs with the lock released, and publish is always called with it held. A
 * day leaves the list only if its request count has not changed since the send began. The
 * destructor sets stopping_, cancels any command in flight through active_ and joins the thread.
 */
#include "archive/ArchiveSender.h"

#include "archive/ArchiveDay.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveSettings.h"
#include "archive/Connection.h"
#include "archive/DaySend.h"
#include "archive/Schema.h"
#include "framework/SafeFile.h"
#include "processing/ProcessingRun.h"

#include <cstdio>

namespace archive {

namespace {

std::string dottedDate(std::chrono::year_month_day date) {
    // Sixteen bytes hold a four-digit year, two two-digit fields, two dots and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string waitingText(int days) {
    return std::to_string(days) + " nap vár küldésre";
}

} // namespace

ArchiveSender::ArchiveSender(std::string appDir, std::string connection, StateListener listener)
    : appDir_(std::move(appDir)), connection_(std::move(connection)),
      listener_(std::move(listener)), pending_(appDir_) {}

// stopping_ and the cancel happen under the lock. A round that is about to set active_ then sees
// stopping_, and one already talking to the server has its command cut short.
ArchiveSender::~ArchiveSender() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        if (active_)
            active_->cancel();
    }
    // The notify wakes run if it is waiting; run checks stopping_ first and returns.
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ArchiveSender::start() {
    {
        const std::lock_guard lock(mutex_);
        try {
            pending_.load();
        } catch (const framework::Exception& error) {
            // An unreadable list loses nothing: the day files stay, and di300-archive push
            // sends whatever the archive lacks.
            publish(ArchiveState::Kind::Refused, std::string("Archívum: ") + error.what());
        }
        // due_ is set even for an empty list, so the first round always runs and publishes at
        // least the "no waiting day" state.
        due_ = true;
    }
    // The thread starts only after the list is loaded and due_ is set, so run sees both on its
    // first wait.
    thread_ = std::thread([this] { run(); });
}

void ArchiveSender::sendDay(std::chrono::year_month_day date) {
    {
        // due_ and the request count are set before pending_.add. If saving the list throws
        // FileError, the day is still sent on this round from memory.
        const std::lock_guard lock(mutex_);
        due_ = true;
        ++requests_[date];
        wake_.notify_all();
        pending_.add(date);
    }
}

bool ArchiveSender::stopping() {
    const std::lock_guard lock(mutex_);
    return stopping_;
}

std::vector<std::chrono::year_month_day> ArchiveSender::waiting() {
    const std::lock_guard lock(mutex_);
    return pending_.days();
}

// pending_ is read here, so every caller holds mutex_. The listener runs on the thread that called
// publish, which is the caller's thread in start and the worker thread otherwise.
void ArchiveSender::publish(ArchiveState::Kind kind, std::string text) {
    listener_(ArchiveState{kind, static_cast<int>(pending_.days().size()), std::move(text)});
}

void ArchiveSender::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate is checked before waiting, so a due_ set during the previous round starts
        // the next round at once, with no notify needed.
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_)
            return;
        // due_ is cleared before unlocking, so a sendDay that arrives while the round runs sets it
        // again and earns another round.
        due_ = false;
        lock.unlock();
        try {
            sendWaitingDays();
        } catch (const std::exception& error) {
            // Nothing may end the station from this thread; the days stay on the list.
            const std::lock_guard told(mutex_);
            publish(ArchiveState::Kind::Refused, std::string("Archívum: ") + error.what());
        }
        lock.lock();
    }
}

void ArchiveSender::sendOne(Connection& connection, std::chrono::year_month_day date,
                            const std::string& configuredSerial, std::string& sentText) {
    // The request count is read before the file is read. Comparing it after the send shows whether
    // a newer request for the day came in meanwhile.
    unsigned request = 0;
    {
        const std::lock_guard lock(mutex_);
        request = requests_[date];
    }
    if (!framework::fileExists(processing::dayFilePathOf(appDir_, date))) {
        // Nothing left to send: the day file was removed since it was processed.
        const std::lock_guard lock(mutex_);
        if (requests_[date] == request)
            pending_.remove(date);
        return;
    }
    const ArchiveDay day = readArchiveDay(appDir_, date, configuredSerial);
    // If the count went from 1 to 2 while this day was on its way, the file was rewritten, so the
    // day stays on the list for the next round.
    archive::sendDay(connection, day);
    sentText = dottedDate(date) + " (" + std::to_string(day.rows.size()) + " hasított test)";
    const std::lock_guard lock(mutex_);
    if (requests_[date] == request)
        pending_.remove(date);
}

void ArchiveSender::sendWaitingDays() {
    // A copy of the list: days added during the round are not in it and are picked up by the next
    // round.
    std::vector<std::chrono::year_month_day> days = waiting();
    if (days.empty()) {
        const std::lock_guard lock(mutex_);
        publish(ArchiveState::Kind::Waiting, "Archívum: nincs küldésre váró nap.");
        return;
    }
    std::string lastSent;
    std::string refusal;
    try {
        {
            const std::lock_guard lock(mutex_);
            publish(ArchiveState::Kind::Sending,
                    "Archívum: küldés… (" + waitingText(static_cast<int>(days.size())) + ")");
        }
        // An unreachable server throws here as an unreachable ArchiveError, which the outer catch
        // reports without touching the list.
        Connection connection(connection_);
        {
            const std::lock_guard lock(mutex_);
            // The destructor can only cancel a connection it can see through active_. If it ran
            // while this one was connecting, the round ends here.
            if (stopping_)
                return;
            active_ = &connection;
        }
        // Clears active_ however the round ends, before the connection goes.
        struct Release {
            ArchiveSender& sender;
            ~Release() {
                const std::lock_guard lock(sender.mutex_);
                sender.active_ = nullptr;
            }
        } release{*this};
        createSchema(connection);
        // The configured serial is read once per round and used by every day of that round.
        const std::string serial = configuredSerialOf(appDir_ + "di300.ini");
        for (const auto date : days) {
            if (stopping())
                return;
            try {
                sendOne(connection, date, serial, lastSent);
            } catch (const ArchiveError& error) {
                // A lost connection ends the whole round, since the remaining days would fail the
                // same way.
                if (error.unreachable())
                    throw;
                // A refusal is remembered, the last one winning, and the loop goes on. The refused
                // day stays on the list until the next start or sendDay.
                refusal = error.what();
            } catch (const framework::FileError& error) {
                refusal = error.what();
            }
        }
    } catch (const ArchiveError& error) {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        publish(ArchiveState::Kind::Unreachable,
                "Archívum: " + waitingText(static_cast<int>(pending_.days().size())) +
                    " (újra a következő indításkor vagy feldolgozáskor). " + error.what());
        return;
    }
    const std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    // A refusal outranks "sent". A list that is non-empty with no refusal means days arrived
    // during the round, so due_ starts another round.
    if (!refusal.empty())
        publish(ArchiveState::Kind::Refused, "Archívum: " + refusal);
    else if (pending_.days().empty())
        publish(ArchiveState::Kind::Sent, "Archívum: elküldve: " + lastSent + ".");
    else
        due_ = true; // days came while this round ran
}

} // namespace archive
