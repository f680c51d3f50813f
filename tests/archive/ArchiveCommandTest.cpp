/*
 * Tests parseArchiveCommand, which turns an argument list into an action with its options, and
 * runArchiveCommand's exit status 2 for a refused line, with a pointer to the help command on err.
 * It also checks periodCsv's column layout and quoting. Parsing gives the data folder a trailing
 * slash, reads dates as year-month-day, and treats no arguments as Help.
 */
#include "archive/cli/ArchiveCommand.h"

#include "archive/PeriodCsv.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using Action = archive::ArchiveCommand::Action;
using namespace std::chrono;

TEST(ArchiveCommandTest, ReadsEachCommandWithItsOptions) {
    const auto push =
        archive::parseArchiveCommand({"push", "--db", "dbname=x", "--data", "/srv/di300"});
    EXPECT_EQ(push.action, Action::Push);
    EXPECT_EQ(push.connection, "dbname=x");
    // The data folder comes back with a trailing slash added.
    EXPECT_EQ(push.programDir, "/srv/di300/");

    const auto report =
        archive::parseArchiveCommand({"report", "--db", "dbname=x", "--from", "2024-02-01", "--to",
                                      "2024-02-29", "--station", "A1-234", "--csv", "p.csv"});
    EXPECT_EQ(report.action, Action::Report);
    EXPECT_EQ(report.from, year{2024} / 2 / 1);
    EXPECT_EQ(report.to, year{2024} / 2 / 29);
    EXPECT_EQ(report.station, std::optional<std::string>("A1-234"));
    EXPECT_EQ(report.csvPath, "p.csv");

    EXPECT_EQ(archive::parseArchiveCommand({"init", "--db", "dbname=x"}).action, Action::Init);
    // An empty argument list asks for Help; it is not a refusal.
    EXPECT_EQ(archive::parseArchiveCommand({}).action, Action::Help);
    EXPECT_EQ(archive::parseArchiveCommand({"--version"}).action, Action::Version);
}

struct RefusalCase {
    std::vector<std::string> args;
    std::string problem;
};

class ArchiveCommandRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Each case must give Refuse, a problem containing the expected text, status 2 from
// runArchiveCommand, and the help command named on err.
TEST_P(ArchiveCommandRefusalTest, RefusesWithTheReasonAndStatusTwo) {
    const auto command = archive::parseArchiveCommand(GetParam().args);
    EXPECT_EQ(command.action, Action::Refuse);
    EXPECT_NE(command.problem.find(GetParam().problem), std::string::npos) << command.problem;
    std::ostringstream out, err;
    EXPECT_EQ(archive::runArchiveCommand(command, out, err), 2);
    EXPECT_NE(err.str().find("di300-archive --help"), std::string::npos);
}

// Cases: an unknown command, a missing --db, --db without a value, an empty value, an option the
// command does not take, month 13, a date with dots, from after to, and a report without --csv.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArchiveCommandRefusalTest,
    testing::Values(RefusalCase{{"drop"}, "ismeretlen parancs"}, RefusalCase{{"init"}, "--db"},
                    RefusalCase{{"init", "--db"}, "érték kell"},
                    RefusalCase{{"init", "--db", ""}, "nem lehet üres"},
                    RefusalCase{{"push", "--db", "x"}, "--data"},
                    RefusalCase{{"init", "--db", "x", "--csv", "y"}, "nem ismeri: --csv"},
                    RefusalCase{{"report", "--db", "x", "--from", "2024-13-01", "--to",
                                 "2024-12-31", "--csv", "y"},
                                "ÉÉÉÉ-HH-NN"},
                    RefusalCase{{"report", "--db", "x", "--from", "2024.12.01", "--to",
                                 "2024-12-31", "--csv", "y"},
                                "ÉÉÉÉ-HH-NN"},
                    RefusalCase{{"report", "--db", "x", "--from", "2024-12-02", "--to",
                                 "2024-12-01", "--csv", "y"},
                                "nem lehet korábbi"},
                    RefusalCase{
                        {"report", "--db", "x", "--from", "2024-12-01", "--to", "2024-12-31"},
                        "--csv"}));

// The semicolon in the serial and the quote in the category force quoting, with the quote doubled.
// Missing lean, backfat and loin values leave empty columns, and weights 40 and 45 average to 42,5
// with a decimal comma. The text starts with the UTF-8 byte order mark, and rows end in CRLF.
TEST(PeriodCsvTest, QuotesWhatWouldBreakAColumnAndLeavesMissingMeansEmpty) {
    archive::ArchivedDay day{"A;1", year{2024} / 3 / 5, {}};
    day.figures.carcasses = 2;
    day.figures.categories = {{"K\"1", 1}, {"SA", 1}};
    day.figures.measures.weight.add(40);
    day.figures.measures.weight.add(45);
    EXPECT_EQ(archive::periodCsv({day}),
              "\xEF\xBB\xBF"
              "Dátum;Műszer gy. sz.;Darab;S;E;U;R;O;P;SA;\"K\"\"1\";Osztály nélkül;"
              "Átl. súly (kg);Átl. színhús %;Átl. szalonna (mm);Átl. karajizom (mm)\r\n"
              "2024.03.05;\"A;1\";2;0;0;0;0;0;0;1;1;0;42,5;;;\r\n");
}

} // namespace
