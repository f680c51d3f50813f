/*
 * Checks the archive's read side against the local day files it was filled from: readPeriod and
 * archivedStations after pushFolder, the period view's archivePeriodSource against readLocalDays
 * and mergeByDate, and the init, push and report commands run through runCommand. Two folders with
 * different serials and overlapping dates are pushed, so results show ordering by date then
 * station, and the filter to one station. Command tests check printed counts, the CSV text and the
 * exit status, 0 on success and 1 when the server is away.
 */
#include "ArchiveServerFixture.h"
#include "DayFileMaker.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivePeriodSource.h"
#include "archive/FolderPush.h"
#include "archive/PeriodQuery.h"
#include "archive/cli/ArchiveCommand.h"
#include "dayfile/DayFileRows.h"
#include "processing/ProcessingRun.h"
#include "summary/LocalPeriod.h"
#include "summary/PeriodDay.h"

#include <sstream>

namespace {

using archive_testing::ArchiveServerTest;
using archive_testing::writeDayFile;
using namespace std::chrono;

// Parses and runs one command line into string streams, copies out and err only when a pointer is
// given, and returns the exit status.
int runCommand(const std::vector<std::string>& args, std::string* out = nullptr,
               std::string* err = nullptr) {
    std::ostringstream output, errors;
    const int status =
        archive::runArchiveCommand(archive::parseArchiveCommand(args), output, errors);
    if (out)
        *out = output.str();
    if (err)
        *err = errors.str();
    return status;
}

// A1-234 gets days 1 to 10 with 410 to 500 carcasses, and B7-001 only days divisible by three.
// Days 3 to 8 then give six A1-234 days plus B7-001's days 3 and 6, eight in all, each equal to
// periodDayOf of the matching local file.
TEST_F(ArchiveServerTest, ThePeriodFromTheArchiveIsThePeriodOfTheLocalDayFiles) {
    testing_support::TempDir other;
    for (int day = 1; day <= 10; ++day) {
        writeDayFile(station.path(), year{2024} / 11 / day, 400 + day * 10, "A1-234", day);
        if (day % 3 == 0)
            writeDayFile(other.path(), year{2024} / 11 / day, 250, "B7-001", day);
    }
    auto connection = connect();
    archive::pushFolder(*connection, station.path());
    archive::pushFolder(*connection, other.path());

    const auto period = archive::readPeriod(*connection, year{2024} / 11 / 3, year{2024} / 11 / 8);
    // Days 3 to 8 of the first station, and days 3 and 6 of the other, by date then station.
    ASSERT_EQ(period.size(), 8u);
    for (const archive::ArchivedDay& day : period) {
        const std::string& folder = day.station == "A1-234" ? station.path() : other.path();
        const auto local = summary::periodDayOf(
            day.date, summary::readDayFileRows(processing::dayFilePathOf(folder, day.date)));
        EXPECT_EQ(day.figures, local) << day.station << " " << unsigned(day.date.day());
    }
    EXPECT_EQ(period[0].station, "A1-234");
    EXPECT_EQ(period[1].station, "B7-001");
    EXPECT_EQ(period[1].date, year{2024} / 11 / 3);

    // The whole month filtered to B7-001 gives its days 3, 6 and 9, and archivedStations lists
    // both serials in this order.
    const auto one = archive::readPeriod(*connection, year{2024} / 11 / 1, year{2024} / 11 / 30,
                                         std::string("B7-001"));
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(archive::archivedStations(*connection),
              (std::vector<std::string>{"A1-234", "B7-001"}));
}

// The period view's archive choices read what the stations' own folders read: one station's
// days as they are, every station's days of a date together, and only the dates asked for.
TEST_F(ArchiveServerTest, ThePeriodViewsArchiveSourceReadsWhatTheFoldersRead) {
    testing_support::TempDir other;
    for (int day = 1; day <= 10; ++day) {
        // A1-234 has 300+day carcasses on each of days 1 to 10; B7-001 has 200+day on even days
        // only.
        writeDayFile(station.path(), year{2024} / 11 / day, 300 + day, "A1-234", day);
        if (day % 2 == 0)
            writeDayFile(other.path(), year{2024} / 11 / day, 200 + day, "B7-001", day);
    }
    archive::pushFolder(*connect(), station.path());
    archive::pushFolder(*connect(), other.path());

    // A shown range and a reference range with a gap between them.
    const std::vector<summary::Date> dates =
        summary::datesOf({{year{2024} / 11 / 2, year{2024} / 11 / 4},
                          {year{2024} / 11 / 8, year{2024} / 11 / 12}});
    // Keeps every progress call, so the last one can be checked.
    std::vector<std::pair<int, int>> progress;
    const auto record = [&](int done, int total) { progress.emplace_back(done, total); };
    const auto local = [&](const std::string& folder) {
        return summary::readLocalDays(folder, dates, nullptr, {});
    };

    // One station's source equals that station's local days, and its progress ends at 8 of 8:
    // three shown dates plus five reference dates.
    const auto one =
        archive::archivePeriodSource(connectionString, std::string("A1-234"))(dates, record, {});
    EXPECT_EQ(one, local(station.path()));
    EXPECT_EQ(progress.back(), std::make_pair(8, 8));

    std::vector<summary::PeriodDay> both = local(station.path());
    for (summary::PeriodDay& day : local(other.path()))
        both.push_back(std::move(day));
    // Only six of the eight dates carry data, since A1-234 stops at day 10 and B7-001 has no odd
    // days. Example: all[0] is 2 November, 302 + 202, and all[1] is 3 November, 303 from A1-234
    // alone.
    const auto all = archive::archivePeriodSource(connectionString)(dates, record, {});
    EXPECT_EQ(all, summary::mergeByDate(both));
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].carcasses, 302 + 202);
    EXPECT_EQ(all[1].carcasses, 303);

    // An address with no server makes the source throw ArchiveError instead of returning empty
    // days.
    EXPECT_THROW(archive::archivePeriodSource("host=" + station.path() + " user=di300")(
                     dates, record, {}),
                 archive::ArchiveError);
}

// The five rows hold one each of E, U, M1, SA and no class. init succeeds twice, and push prints
// sent, unchanged and failed day counts, the second push finding the day unchanged.
TEST_F(ArchiveServerTest, CommandsInitPushAndReportAsThePlantOfficeRunsThem) {
    testing_support::writeFile(
        station.file("DATA/M241209.txt"),
        "2024.12.09\t1\t95,5\t12\t46\t57,3\tE\t08:15\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t2\t100,5\t14\t50\t55,1\tU\t08:16\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t3\t131\t0\t0\t0\tM1\t08:17\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t4\t45\t0\t0\t0\tSA\t08:18\t042\tA1-234\t1234561\r\n"
        "2024.12.09\t5\t0\t0\t0\t0\t\t08:19\t042\tA1-234\t1234561\r\n");
    std::string out, err;
    EXPECT_EQ(runCommand({"init", "--db", connectionString}, &out, &err), 0) << err;
    EXPECT_EQ(runCommand({"init", "--db", connectionString}), 0);
    EXPECT_EQ(runCommand({"push", "--data", station.path(), "--db", connectionString}, &out, &err),
              0)
        << err;
    EXPECT_EQ(out, "Elküldött nap: 1, változatlan: 0, hibás: 0\n");
    EXPECT_EQ(runCommand({"push", "--data", station.path(), "--db", connectionString}, &out), 0);
    EXPECT_EQ(out, "Elküldött nap: 0, változatlan: 1, hibás: 0\n");

    const std::string csv = station.file("period.csv");
    EXPECT_EQ(runCommand({"report", "--db", connectionString, "--from", "2024-12-01", "--to",
                          "2024-12-31", "--csv", csv},
                         &out, &err),
              0)
        << err;
    // Weights 95.5, 100.5, 131 and 45 (the 0 kg carcass has none): mean 93; lean, backfat and
    // loin of the two classed carcasses.
    EXPECT_EQ(testing_support::readFile(csv),
              "\xEF\xBB\xBF"
              "Dátum;Műszer gy. sz.;Darab;S;E;U;R;O;P;SA;M1;Osztály nélkül;Átl. súly (kg);"
              "Átl. színhús %;Átl. szalonna (mm);Átl. karajizom (mm)\r\n"
              "2024.12.09;A1-234;5;0;1;1;0;0;0;1;1;1;93,0;56,2;13,0;48,0\r\n");

    // A station with no archived days still exits 0, and the CSV has no data row, since no CRLF is
    // followed by a 2024 date.
    EXPECT_EQ(runCommand({"report", "--db", connectionString, "--from", "2024-12-01", "--to",
                          "2024-12-31", "--station", "X", "--csv", csv}),
              0);
    EXPECT_EQ(testing_support::readFile(csv).find("\r\n2024"), std::string::npos);
}

// Both push and report exit 1, not the 2 of a refused line, when the server cannot be reached, and
// push names the cause on err.
TEST_F(ArchiveServerTest, CommandsFailWithStatusOneWhenTheServerIsAway) {
    std::string err;
    const std::string nowhere = "host=" + station.path() + " user=di300";
    EXPECT_EQ(runCommand({"push", "--data", station.path(), "--db", nowhere}, nullptr, &err), 1);
    EXPECT_NE(err.find("nem érhető el"), std::string::npos) << err;
    EXPECT_EQ(runCommand({"report", "--db", nowhere, "--from", "2024-12-01", "--to", "2024-12-31",
                          "--csv", station.file("x.csv")}),
              1);
}

} // namespace
