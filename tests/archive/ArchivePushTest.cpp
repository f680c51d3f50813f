/*
 * Runs the archive's push path against a live server from ArchiveServerTest: schema creation,
 * pushFolder over a station's day files, sendDay for one read day, and the error for an
 * unreachable server. Day files are made by writeDayFile or written by hand into the station's
 * DATA folder. Results are checked with count queries on the carcass, day_sent and day_class
 * tables. Threaded tests give each thread its own connection and keep any exception text per
 * thread, showing that concurrent schema creation, pushes from two stations and repeated sends of
 * one day end without failures or duplicate rows.
 */
#include "ArchiveServerFixture.h"
#include "DayFileMaker.h"
#include "archive/ArchiveDay.h"
#include "archive/ArchiveError.h"
#include "archive/DaySend.h"
#include "archive/FolderPush.h"
#include "archive/Schema.h"
#include "framework/SafeFile.h"
#include "processing/ProcessingRun.h"

#include <thread>

namespace {

using archive_testing::ArchiveServerTest;
using archive_testing::writeDayFile;
using namespace std::chrono;

// Adjacent dates whose day files appear in these tests as M241209.txt and M241210.txt.
constexpr year_month_day kMonday = year{2024} / 12 / 9;
constexpr year_month_day kTuesday = year{2024} / 12 / 10;

// createSchema runs twice on one connection without error and leaves exactly the three tables.
TEST_F(ArchiveServerTest, SchemaIsMadeOnceAndAgainWithoutHarm) {
    auto connection = connect();
    archive::createSchema(*connection);
    archive::createSchema(*connection);
    EXPECT_EQ(count("SELECT count(*) FROM information_schema.tables WHERE table_name IN "
                    "('carcass', 'day_sent', 'day_class')"),
              3);
}

// Four threads connect and create the schema at once; each lambda writes only its own failures
// entry, and every entry must stay empty.
TEST_F(ArchiveServerTest, FirstStartsOfSeveralStationsMakeTheSchemaTogether) {
    std::vector<std::thread> starts;
    std::vector<std::string> failures(4);
    for (std::string& failure : failures)
        starts.emplace_back([&] {
            try {
                auto connection = connect();
                archive::createSchema(*connection);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
    for (std::thread& start : starts)
        start.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
}

// pushFolder counts each day as sent or unchanged, and a second push of the same files sends
// nothing and adds no rows.
TEST_F(ArchiveServerTest, PushSendsEachDayOnceAndAgainOnlyWhenItChanged) {
    writeDayFile(station.path(), kMonday, 300);
    writeDayFile(station.path(), kTuesday, 200);
    auto connection = connect();

    auto outcome = archive::pushFolder(*connection, station.path());
    EXPECT_EQ(outcome.sent, 2);
    EXPECT_EQ(outcome.unchanged, 0);
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 500);

    outcome = archive::pushFolder(*connection, station.path());
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(outcome.unchanged, 2);
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 500);

    // Processed again with fewer carcasses and other measurements: the day is replaced whole.
    writeDayFile(station.path(), kTuesday, 150, "A1-234", 1);
    outcome = archive::pushFolder(*connection, station.path());
    EXPECT_EQ(outcome.sent, 1);
    EXPECT_EQ(outcome.unchanged, 1);
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE slaughter_date = '2024-12-10'"), 150);
    EXPECT_EQ(count("SELECT row_count FROM day_sent WHERE slaughter_date = '2024-12-10'"), 150);
    EXPECT_EQ(count("SELECT sum(carcasses) FROM day_class WHERE slaughter_date = '2024-12-10'"),
              150);
    // The server keeps for Tuesday the same content hash that readArchiveDay computes from the
    // rewritten file, and Monday's 300 rows are left alone.
    const archive::ArchiveDay tuesday = archive::readArchiveDay(station.path(), kTuesday, "");
    EXPECT_EQ(connection
                  ->exec("SELECT content_hash FROM day_sent WHERE slaughter_date = "
                         "'2024-12-10'")
                  .text(0, 0),
              tuesday.contentHash);
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE slaughter_date = '2024-12-09'"), 300);
}

// Hand-written rows: a normal one, one with weight -1 and empty measurements, one with a
// Windows-1250 byte in its class, and one whose weight is a quoted text containing a tab.
TEST_F(ArchiveServerTest, RowsArriveWithTheDayFilesValues) {
    testing_support::writeFile(
        station.file("DATA/M241209.txt"),
        "2024.12.09\t1\t95,5\t12\t46\t57,3\tE\t08:15\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t2\t-1\t\t\t\t\t08:16\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t3\t131\t0\t0\t0\tK\xC9\t08:17\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t4\t\"a\tb\"\t0\t0\t0\tSA\t08:18\t042\tA1-234\t1234561\r\n");
    auto connection = connect();
    EXPECT_EQ(archive::pushFolder(*connection, station.path()).sent, 1);

    const archive::Result rows = connection->exec(
        "SELECT station, slaughter_date::text, vagsorsz, vagdat, hasitottsuly, szalonna, "
        "karajizom, szinhus_sz, europ, minidopont, minengsz, vhtenykod FROM carcass "
        "ORDER BY vagsorsz");
    ASSERT_EQ(rows.rows(), 4);
    const std::vector<std::string> first{"A1-234", "2024-12-09", "1",   "2024.12.09",
                                         "95.5",   "12",         "46",  "57.3",
                                         "E",      "08:15",      "042", "1234561"};
    // All twelve selected columns of the first row match the file, with 95,5 and 57,3 stored as
    // 95.5 and 57.3.
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(rows.text(0, column), first[static_cast<std::size_t>(column)]) << column;
    // A negative weight leaves the measurements without a value, as the file does.
    EXPECT_EQ(rows.text(1, 4), "-1");
    for (int column : {5, 6, 7})
        EXPECT_TRUE(rows.isNull(1, column)) << column;
    EXPECT_EQ(rows.text(1, 8), "");
    // Windows-1250 becomes UTF-8; a weight that does not read has no value.
    EXPECT_EQ(rows.text(2, 8), "KÉ");
    EXPECT_TRUE(rows.isNull(3, 4));
}

struct RefusedCase {
    const char* name;
    std::string rows;
    std::string reason;
};

class RefusedDayTest : public ArchiveServerTest, public testing::WithParamInterface<RefusedCase> {};

// A day that cannot be sent appears in failures with its file name and reason, and none of it
// reaches day_sent or carcass, while Tuesday's 10 carcasses are still sent.
TEST_P(RefusedDayTest, IsToldAndTheOtherDaysGoOn) {
    testing_support::writeFile(station.file("DATA/M241209.txt"), GetParam().rows);
    writeDayFile(station.path(), kTuesday, 10);
    auto connection = connect();
    const auto outcome = archive::pushFolder(*connection, station.path());
    EXPECT_EQ(outcome.sent, 1);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_NE(outcome.failures[0].find("M241209.txt"), std::string::npos) << outcome.failures[0];
    EXPECT_NE(outcome.failures[0].find(GetParam().reason), std::string::npos)
        << outcome.failures[0];
    EXPECT_EQ(count("SELECT count(*) FROM day_sent WHERE slaughter_date = '2024-12-09'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 10);
}

const std::string kRow = "2024.12.09\t1\t95,5\t12\t46\t57,3\tE\t08:15\t042\tA1-234\t1234561\r\n";

// Refusals: a second instrument serial within the day, a row with no serial, a slaughter number
// that is not a number, and the same row twice, which the server rejects as a duplicate key. The
// name lambda labels each case in test output.
INSTANTIATE_TEST_SUITE_P(
    Days, RefusedDayTest,
    testing::Values(
        RefusedCase{"TwoInstruments",
                    kRow + "2024.12.09\t2\t95,5\t12\t46\t57,3\tE\t08:15\t042\tB9\t1234561\r\n",
                    "más műszer"},
        RefusedCase{"NoInstrument",
                    "2024.12.09\t1\t95,5\t12\t46\t57,3\tE\t08:15\t042\t\t1234561\r\n",
                    "nem tartalmaz műszer"},
        RefusedCase{"NoSlaughterNumber",
                    "2024.12.09\tx\t95,5\t12\t46\t57,3\tE\t08:15\t042\tA1-234\t1234561\r\n",
                    "vágási sorszám"},
        RefusedCase{"SameNumberTwice", kRow + kRow, "duplicate key"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// An empty day file still counts as sent, with zero rows, and its day_sent row carries A1-234
// although no row in the file names an instrument.
TEST_F(ArchiveServerTest, AnEmptyDayBelongsToTheConfiguredSerialNumber) {
    testing_support::writeFile(station.file("DATA/M241209.txt"), "");
    auto connection = connect();
    EXPECT_EQ(archive::pushFolder(*connection, station.path()).sent, 1);
    EXPECT_EQ(connection->exec("SELECT station, row_count FROM day_sent").text(0, 0), "A1-234");
    EXPECT_EQ(count("SELECT row_count FROM day_sent"), 0);
}

// Two stations push six days each on separate threads: 6 × 2000 = 12000 rows for A1-234 and 6 ×
// 1500 = 9000 for B7-001, with both threads sending all six days and neither failing.
TEST_F(ArchiveServerTest, TwoStationsPushAtOnce) {
    testing_support::TempDir other;
    for (int day = 1; day <= 6; ++day) {
        const year_month_day date = year{2024} / 12 / day;
        writeDayFile(station.path(), date, 2000, "A1-234");
        writeDayFile(other.path(), date, 1500, "B7-001");
    }
    std::vector<std::string> failures(2);
    std::vector<int> sent(2);
    std::vector<std::thread> pushes;
    for (std::size_t i = 0; i < 2; ++i)
        pushes.emplace_back([&, i] {
            try {
                auto connection = connect();
                sent[i] =
                    archive::pushFolder(*connection, i == 0 ? station.path() : other.path()).sent;
            } catch (const std::exception& error) {
                failures[i] = error.what();
            }
        });
    for (std::thread& push : pushes)
        push.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(sent, (std::vector<int>{6, 6}));
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE station = 'A1-234'"), 12000);
    EXPECT_EQ(count("SELECT count(*) FROM carcass WHERE station = 'B7-001'"), 9000);
}

// The schema is made first on its own connection, so the three senders meet only on the day
// itself. All three succeed, and the day's 3000 rows and its one day_sent row exist once.
TEST_F(ArchiveServerTest, TheSameDaySentTwiceAtOnceIsHeldOnce) {
    writeDayFile(station.path(), kMonday, 3000);
    const archive::ArchiveDay day = archive::readArchiveDay(station.path(), kMonday, "");
    auto first = connect();
    archive::createSchema(*first);
    std::vector<std::string> failures(3);
    std::vector<std::thread> senders;
    for (std::string& failure : failures)
        senders.emplace_back([&] {
            try {
                auto connection = connect();
                archive::sendDay(*connection, day);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(failures, (std::vector<std::string>(3)));
    EXPECT_EQ(count("SELECT count(*) FROM carcass"), 3000);
    EXPECT_EQ(count("SELECT count(*) FROM day_sent"), 1);
}

// A host set to the station folder reaches no server. The constructor must throw ArchiveError
// marked unreachable with the expected message; reaching FAIL means it connected.
TEST_F(ArchiveServerTest, AnUnreachableServerIsToldAsSuch) {
    try {
        archive::Connection connection("host=" + station.path() + " user=di300 dbname=x");
        FAIL() << "connected to nothing";
    } catch (const archive::ArchiveError& error) {
        EXPECT_TRUE(error.unreachable());
        EXPECT_NE(std::string(error.what()).find("nem érhető el"), std::string::npos);
    }
}

} // namespace
