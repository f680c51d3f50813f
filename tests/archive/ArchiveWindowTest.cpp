/*
 * Drives the real main window with an archive connection in its settings against a PostgreSQL
 * server shared by all tests, with a fresh database for each test. Each test writes the ini
 * through open(), builds the window on the fixture's loop and services, clicks the processing
 * button, and pumps the loop with lineSays() until the archive label's tooltip shows the expected
 * text. The test then checks what reached the server, what the period view reads back, or what
 * stays queued locally. Reported errors are collected in errors, so each test can require that
 * none came.
 */
#include "ArchiveServerFixture.h"
#include "StationFixture.h"
#include "app/qt/MainWindow.h"
#include "framework/ErrorReport.h"
#include "framework/LineList.h"
#include "summary/qt/PeriodWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace app_test;

namespace {

// The real main window with an archive in its settings: a processed day goes to the server
// while the window goes on.
class ArchiveWindowTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        // This runs after StationFixture::SetUp, so a skip leaves the base fixture set up; gtest
        // still calls TearDown, which copes because window is still empty.
        if (const auto reason = archive_testing::PostgresServer::unavailableReason())
            GTEST_SKIP() << *reason;
        server = archive_testing::sharedServer();
        // The lambda captures this, so TearDown must clear the reporter before the fixture goes
        // away.
        framework::setErrorReporter(
            [this](const std::string& message) { errors.push_back(message); });
        layOut();
        std::filesystem::create_directory(programDir.file("DATA"));
        // Two terminal lines and two matching S lines for 2024-03-15 make one day of two
        // carcasses, the count the tests expect in the label and in the database.
        testing_support::writeFile(dir() + "TERM/V240315.txt",
                                   "\x02"
                                   "24:03:15    7 14:07:00  12.3 01 45.6 02 58.1 1\x03\r\n"
                                   "\x02"
                                   "24:03:15    8 14:09:00  15.0 01 50.0 02 55.0 1\x03\r\n");
        testing_support::writeFile(dir() + "TERM/S240315.txt",
                                   "2024.03.15 14:07  095.5\r\n2024.03.15 14:09  101.0\r\n");
    }
    void TearDown() override {
        // The window goes first, while the loop, sleeper, person and guard it was built on, and
        // the error reporter, still exist.
        window.reset();
        framework::setErrorReporter(nullptr);
        StationFixture::TearDown();
    }
    // The ini is written before the window is built, so the window is constructed with this
    // connection in its settings.
    app::Tfrm_DI300& open(const std::string& connection) {
        writeIni("[Site]\r\nHoldingCode=1234561\r\nSerialNumber=UF300\r\nPermitNumber=42\r\n"
                 "[Archive]\r\nConnection=" +
                 connection + "\r\n");
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
        return *window;
    }
    // Runs the window's loop until the archive line says this (a minute at most).
    bool lineSays(const std::string& text) {
        // Visibility is part of the check, so a hidden label never matches. The call returns false
        // after a minute, and callers then print the tooltip.
        return loop.runUntil(
            [&] {
                return window->lbl_Archive->isVisible() &&
                       window->lbl_Archive->toolTip().toStdString().find(text) != std::string::npos;
            },
            std::chrono::minutes(1));
    }

    archive_testing::PostgresServer* server = nullptr;
    std::vector<std::string> errors;
    std::unique_ptr<app::Tfrm_DI300> window;
};

TEST_F(ArchiveWindowTest, AProcessedDayIsSentAndTheLineSaysSo) {
    // A new database per test means the count below sees only this test's rows.
    const std::string connection = server->connection(server->createDatabase());
    app::Tfrm_DI300& w = open(connection);
    w.show();
    // Before any processing, the line must already report that nothing waits.
    EXPECT_TRUE(lineSays("nincs küldésre váró nap")) << w.lbl_Archive->toolTip().toStdString();

    w.btn_Feldolgozas->click();
    EXPECT_TRUE(lineSays("elküldve: 2024.03.15 (2 hasított test)"))
        << w.lbl_Archive->toolTip().toStdString();
    // An empty style sheet is the normal look; the test with the server away expects a non-empty
    // one.
    EXPECT_EQ(w.lbl_Archive->styleSheet(), QString());
    EXPECT_TRUE(errors.empty());
    archive::Connection check(connection);
    // The station column holds the SerialNumber from the ini (UF300), and both carcasses of the
    // day are there.
    EXPECT_EQ(check.exec("SELECT count(*) FROM carcass WHERE station = 'UF300'").integer(0, 0), 2);
}

// The period view offers the archive beside the station's own folder and reads a sent day
// from it.
TEST_F(ArchiveWindowTest, ThePeriodViewReadsTheArchive) {
    const std::string connection = server->connection(server->createDatabase());
    app::Tfrm_DI300& w = open(connection);
    w.show();
    w.btn_Feldolgozas->click();
    ASSERT_TRUE(lineSays("elküldve: 2024.03.15")) << w.lbl_Archive->toolTip().toStdString();
    // The station's own copy goes, so what the view shows can only come from the server.
    std::filesystem::remove(dir() + "DATA/M240315.txt");

    w.mnu_Idoszak->trigger();
    summary::TPeriodWindow& period = *w.frm_Idoszak;
    // Index 0 is the station's own folder; 1 and 2 are the archive for all stations and for this
    // one.
    ASSERT_EQ(period.cmb_Forras->count(), 3);
    EXPECT_EQ(period.cmb_Forras->itemText(1), QStringLiteral("az archívum: minden állomás"));
    EXPECT_EQ(period.cmb_Forras->itemText(2),
              QStringLiteral("az archívum: ez az állomás (UF300)"));
    for (int choice : {1, 2}) {
        // The view may still be loading from an earlier choice, so each round waits before
        // changing the source.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !period.loading(); }, 60000));
        period.cmb_Forras->setCurrentIndex(choice);
        period.de_Tol->setDate(QDate(2024, 3, 1));
        period.de_Ig->setDate(QDate(2024, 3, 31));
        period.btn_Megjelenites->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !period.loading(); }, 60000));
        // Exactly one day is in March, and with the local file removed it can only come from the
        // server.
        ASSERT_EQ(period.shownDays().size(), 1u) << period.lbl_Allapot->text().toStdString();
        EXPECT_EQ(period.shownDays()[0].carcasses, 2);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArchiveWindowTest, WithTheServerAwayTheDayWaitsAndNoBoxOpens) {
    // The host is the station's folder, where no server socket exists, so every connection attempt
    // fails.
    app::Tfrm_DI300& w = open("host=" + dir() + " user=di300");
    w.show();
    w.btn_Feldolgozas->click();
    EXPECT_TRUE(lineSays("1 nap vár küldésre (újra a következő indításkor"))
        << w.lbl_Archive->toolTip().toStdString();
    EXPECT_NE(w.lbl_Archive->styleSheet(), QString());
    EXPECT_TRUE(errors.empty());
    // person.messages stays empty: the failure shows only on the line, never in a message box.
    EXPECT_TRUE(person.messages.empty());
    // The unsent day is queued by its file name in archive.pending for the next start.
    EXPECT_EQ(framework::loadLines(dir() + "archive.pending"),
              std::vector<std::string>{"M240315.txt"});
    // The local day file stays in place while it waits to be sent.
    EXPECT_TRUE(testing_support::readFile(dir() + "DATA/M240315.txt").size() > 0);
}

TEST_F(ArchiveWindowTest, WithoutAnArchiveThereIsNoLine) {
    writeIni("[Site]\r\nHoldingCode=1234561\r\nSerialNumber=UF300\r\nPermitNumber=42\r\n");
    window = std::make_unique<app::Tfrm_DI300>(
        app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
    window->show();
    window->btn_Feldolgozas->click();
    // With no line to wait for, running the queued work once is enough.
    loop.runPending();
    EXPECT_FALSE(window->lbl_Archive->isVisible());
    // Without an archive section, nothing is queued.
    EXPECT_FALSE(std::filesystem::exists(dir() + "archive.pending"));
}

} // namespace
