/*
 * Opens the period view from the real main window's menu, shown offscreen, over day files the
 * fixture writes into the station's DATA folder. SetUp writes three files, two inside the default
 * range and one just before it. It then builds the main window from the reporting fixture's
 * services. The test triggers the menu command, waits for any background load to end, and checks
 * the dates, table rows and centre line. It triggers the command again to check that the existing
 * window is reused.
 */
#include "ReportingFixture.h"
#include "app/qt/MainWindow.h"
#include "framework/SafeFile.h"
#include "summary/qt/PeriodWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <filesystem>
#include <gtest/gtest.h>

using namespace app_test;
using testing_support::writeFile;

namespace {

// The real main window offscreen, the period view opened from its menu on the station's own
// day files.
class PeriodViewTest : public ReportingStationFixture {
protected:
    void SetUp() override {
        ReportingStationFixture::SetUp();
        layOut();
        std::filesystem::create_directory(dir() + "DATA");
        const std::string site = "\t08:15\t042\tUF300\t1234561\r\n";
        writeFile(dir() + "DATA/M240314.txt", "2024.03.14\t1\t95,5\t12\t46\t57,3\tE" + site +
                                                  "2024.03.14\t2\t101\t10\t50\t61,1\tS" + site);
        writeFile(dir() + "DATA/M240315.txt", "2024.03.15\t1\t88\t15\t48\t53,1\tU" + site);
        // Before the last 28 days.
        writeFile(dir() + "DATA/M240216.txt", "2024.02.16\t1\t88\t15\t48\t53,1\tU" + site);
        // Built from the fixture's loop, clock, sleeper, person, guard and folder, so the period
        // view reads the files written above.
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
        window->show();
    }
    void TearDown() override {
        // The window goes first, before the fixture services it was built from are torn down.
        window.reset();
        ReportingStationFixture::TearDown();
    }

    std::unique_ptr<app::Tfrm_DI300> window;
};

TEST_F(PeriodViewTest, TheMenuOpensItOnTheStationsDayFilesOfTheLast28Days) {
    QAction* command = nullptr;
    for (QAction* action : window->menuBar()->actions()) {
        if (action->text() == QString("&Időszak"))
            command = action;
    }
    ASSERT_NE(command, nullptr);
    command->trigger();
    summary::TPeriodWindow* shown = window->frm_Idoszak;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    // The range spans 28 days, both ends counted, so the oldest file, one day before the start, is
    // left out.
    EXPECT_EQ(shown->de_Tol->date(), QDate(2024, 2, 17));
    EXPECT_EQ(shown->de_Ig->date(), QDate(2024, 3, 15));
    // Loading may still run in the background. The spy waits up to a minute for the loaded signal.
    if (shown->loading()) {
        QSignalSpy loaded(shown, &summary::TPeriodWindow::loaded);
        ASSERT_TRUE(loaded.wait(60000));
    }
    ASSERT_EQ(shown->tbl_Napok->rowCount(), 3) << shown->lbl_Allapot->text().toStdString();
    EXPECT_EQ(shown->tbl_Napok->item(0, 0)->text(), QString("2024.03.14"));
    EXPECT_EQ(shown->tbl_Napok->item(1, 0)->text(), QString("2024.03.15"));
    // The third row's "3" equals the 2 + 1 records of the two files in range. 59,20 is the mean of
    // 57,3 and 61,1, and 53,10 is the later file's single value.
    EXPECT_EQ(shown->tbl_Napok->item(2, 1)->text(), QString("3"));
    // 59,20 and 53,10: centre 56,15.
    EXPECT_TRUE(shown->lbl_Szinhus->text().startsWith("Középvonal 56,15 %"))
        << shown->lbl_Szinhus->text().toStdString();

    // Opened again, the same window comes to the front.
    command->trigger();
    // A second trigger brings the same window forward instead of creating a new one.
    EXPECT_EQ(window->frm_Idoszak, shown);
    EXPECT_TRUE(errors.empty());
}

} // namespace
