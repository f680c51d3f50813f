/*
 * Tests ArchiveSender, which sends processed days to the server on its own thread, reports
 * ArchiveState values through a listener, and keeps the days still to send in the station's
 * archive.pending file. StateLog gathers those states under a mutex and lets the test wait for the
 * next state of one kind. To catch a send inside its transaction, sendHeldUp has another session
 * lock the carcass table and polls pg_stat_activity until the send waits on that lock. The test
 * then stops the server, reprocesses the day or commits.
 */
#include "archive/ArchiveSender.h"

#include "ArchiveServerFixture.h"
#include "DayFileMaker.h"
#include "archive/Schema.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using archive::ArchiveState;
using archive_testing::ArchiveServerTest;
using archive_testing::writeDayFile;
using namespace std::chrono;

constexpr year_month_day kMonday = year{2024} / 12 / 9;
constexpr year_month_day kTuesday = year{2024} / 12 / 10;

// The states a sender tells, as the station's main thread would receive them.
class StateLog {
public:
    // Appends each state under the lock and wakes next(), which may be waiting on another thread.
    archive::ArchiveSender::StateListener listener() {
        return [this](const ArchiveState& state) {
            const std::lock_guard lock(mutex_);
            states_.push_back(state);
            changed_.notify_all();
        };
    }
    // Waits for a state of this kind after the ones seen so far (a minute at most, so a fault
    // fails the test instead of hanging it).
    ArchiveState next(ArchiveState::Kind kind) {
        std::unique_lock lock(mutex_);
        const bool seen = changed_.wait_for(lock, std::chrono::minutes(1), [&] {
            // seen_ moves past states of other kinds for good, so a later next() never returns a
            // state already passed over; the match itself is consumed by the post-increment below.
            for (; seen_ < states_.size(); ++seen_)
                if (states_[seen_].kind == kind)
                    return true;
            return false;
        });
        // On timeout returns a Waiting state with waitingDays -1 and text that fails any
        // comparison with a real message.
        if (!seen)
            return {ArchiveState::Kind::Waiting, -1, "no such state came"};
        return states_[seen_++];
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ArchiveState> states_;
    // Index of the first state next() has not yet examined.
    std::size_t seen_ = 0;
};

// Waits until the station's send is held by a lock of another session.
void untilTheSendWaits(archive::Connection& watcher) {
    // Polls every 10 ms, up to 6000 times (about a minute), for exactly one di300 session waiting
    // on a lock; on timeout it returns quietly and leaves the later checks to fail.
    for (int tries = 0; tries < 6000; ++tries) {
        if (watcher
                .exec("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'di300' "
                      "AND wait_event_type = 'Lock'")
                .integer(0, 0) == 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class ArchiveSenderTest : public ArchiveServerTest {
public:
    // Lines of archive.pending, or an empty list when the file does not exist.
    std::vector<std::string> pendingList() {
        const std::string path = station.file("archive.pending");
        return framework::fileExists(path) ? framework::loadLines(path)
                                           : std::vector<std::string>{};
    }
    // Sends day with another session holding the carcass table, and returns once the send
    // waits for it inside its transaction; the holder lets it go with COMMIT.
    std::unique_ptr<archive::Connection> sendHeldUp(archive::ArchiveSender& sender,
                                                    year_month_day day) {
        auto holder = connect();
        // The schema is made first, so the carcass table exists to be locked.
        archive::createSchema(*holder);
        holder->exec("BEGIN");
        // SHARE mode allows reads but blocks the send's writes to carcass until the holder commits
        // or its session ends.
        holder->exec("LOCK TABLE carcass IN SHARE MODE");
        sender.sendDay(day);
        untilTheSendWaits(*connect());
        // The holder is returned, so its transaction and lock last as long as the caller keeps it.
        return holder;
    }

    StateLog log;
};

// Start reports Waiting with nothing pending. A sent day reports Sent with its carcass count and
// no days waiting, and leaves the pending list empty; sending it again with 550 rows replaces the
// 600.
TEST_F(ArchiveSenderTest, AProcessedDayIsSentInTheBackground) {
    archive::ArchiveSender sender(station.path(), connectionString, log.listener());
    sender.start();
    EXPECT_EQ(log.next(ArchiveState::Kind::Waiting).text, "Archívum: nincs küldésre váró nap.");

    writeDayFile(station.path(), kMonday, 600);
    sender.sendDay(kMonday);
    const ArchiveState sent = log.next(ArchiveState::Kind::Sent);
    EXPECT_EQ(sent.text, "Archívum: elküldve: 2024.12.09 (600 hasított test).");
    EXPECT_EQ(sent.waitingDays, 0);
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 600);
    EXPECT_EQ(pendingList(), std::vector<std::string>{});

    // A second run of the same day replaces it.
    writeDayFile(station.path(), kMonday, 550, "A1-234", 2);
    sender.sendDay(kMonday);
    log.next(ArchiveState::Kind::Sent);
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 550);
}

// Monday's send is held on the lock, Tuesday queues behind it, and both are listed in
// archive.pending. Stopping the server gives Unreachable with two waiting days and the list kept.
// The inner block ends the first sender, and a new sender started after the server is back sends
// both days and empties the list.
TEST_F(ArchiveSenderTest, ServerStoppedInTheMiddleOfAPushTheDaysWaitAndGoAfterItsReturn) {
    writeDayFile(station.path(), kMonday, 5000);
    writeDayFile(station.path(), kTuesday, 400);
    {
        archive::ArchiveSender sender(station.path(), connectionString, log.listener());
        sender.start();
        log.next(ArchiveState::Kind::Waiting);

        // Another session holds the carcass table, so the push stops inside its transaction.
        const auto holder = sendHeldUp(sender, kMonday);
        // The station goes on meanwhile: the next processed day is taken at once.
        sender.sendDay(kTuesday);
        EXPECT_EQ(pendingList(), (std::vector<std::string>{"M241209.txt", "M241210.txt"}));

        server().stop(false);
        const ArchiveState away = log.next(ArchiveState::Kind::Unreachable);
        EXPECT_EQ(away.waitingDays, 2);
        EXPECT_NE(away.text.find("2 nap vár küldésre"), std::string::npos) << away.text;
        EXPECT_EQ(pendingList(), (std::vector<std::string>{"M241209.txt", "M241210.txt"}));
    }
    server().start();
    // The next start of the station sends what waits.
    StateLog restarted;
    archive::ArchiveSender sender(station.path(), connectionString, restarted.listener());
    sender.start();
    restarted.next(ArchiveState::Kind::Sent);
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE slaughter_date = '2024-12-09'"), 5000);
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE slaughter_date = '2024-12-10'"), 400);
    EXPECT_EQ(pendingList(), std::vector<std::string>{});
}

// While Monday's first content is held, the file is rewritten with 120 carcasses and sent again.
// After COMMIT, Sent states are read until one reports no waiting days, and the server ends with
// 120 rows, not 300.
TEST_F(ArchiveSenderTest, ADayProcessedAgainWhileItsOldContentIsOnItsWayIsSentAgain) {
    writeDayFile(station.path(), kMonday, 300);
    archive::ArchiveSender sender(station.path(), connectionString, log.listener());
    sender.start();
    log.next(ArchiveState::Kind::Waiting);
    const auto holder = sendHeldUp(sender, kMonday);

    // The run is made again meanwhile, with fewer carcasses.
    writeDayFile(station.path(), kMonday, 120, "A1-234", 3);
    sender.sendDay(kMonday);
    holder->exec("COMMIT");

    // A negative waitingDays means next() timed out, so ASSERT_GE ends the test with its text
    // instead of waiting again.
    for (ArchiveState sent = log.next(ArchiveState::Kind::Sent); sent.waitingDays != 0;
         sent = log.next(ArchiveState::Kind::Sent))
        ASSERT_GE(sent.waitingDays, 0) << sent.text;
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 120);
    EXPECT_EQ(pendingList(), std::vector<std::string>{});
}

// A pending list written beforehand survives an unreachable server at start, which reports one
// waiting day.
TEST_F(ArchiveSenderTest, AnUnreachableServerAtTheStartKeepsTheList) {
    writeDayFile(station.path(), kMonday, 10);
    testing_support::writeFile(station.file("archive.pending"), "M241209.txt\r\n");
    archive::ArchiveSender sender(station.path(), "host=" + station.path() + " user=di300",
                                  log.listener());
    sender.start();
    const ArchiveState away = log.next(ArchiveState::Kind::Unreachable);
    EXPECT_EQ(away.waitingDays, 1);
    EXPECT_EQ(pendingList(), std::vector<std::string>{"M241209.txt"});
}

// Monday's file mixes two instrument serials, so it is refused by file name and stays pending,
// while Tuesday's 10 carcasses are sent and leave the list.
TEST_F(ArchiveSenderTest, ARefusedDayIsToldAndStaysWhileTheOthersGo) {
    testing_support::writeFile(
        station.file("DATA/M241209.txt"),
        "2024.12.09\t1\t95,5\t12\t46\t57,3\tE\t08:15\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t2\t95,5\t12\t46\t57,3\tE\t08:15\t042\tB9\t1234561\r\n");
    writeDayFile(station.path(), kTuesday, 10);
    testing_support::writeFile(station.file("archive.pending"), "M241209.txt\r\nM241210.txt\r\n");
    archive::ArchiveSender sender(station.path(), connectionString, log.listener());
    sender.start();
    const ArchiveState refused = log.next(ArchiveState::Kind::Refused);
    EXPECT_NE(refused.text.find("M241209.txt nem küldhető"), std::string::npos) << refused.text;
    EXPECT_EQ(pendingList(), std::vector<std::string>{"M241209.txt"});
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 10);
}

} // namespace
