/*
 * Exercises the period window against a temporary folder of hand-computed days. Each test opens
 * the window with one named source and a fixed today, then checks the opening range, the table,
 * the notes and the control-chart labels after a load. Other tests check the reference range and
 * how export is enabled. `HeldSource` lets a test hold the worker mid-read to see the window
 * during a load, on a second load and on closing. `askSavePath` and `madeAt` stand in for the save
 * dialog and the clock, so the export test can check the written CSV and PDF.
 */
#include "summary/qt/PeriodWindow.h"

#include "PdfText.h"
#include "PeriodDays.h"
#include "TempDir.h"
#include "framework/Exception.h"
#include "summary/PeriodTable.h"
#include "summary/qt/ControlChartView.h"
#include "summary/qt/PeriodReport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using period_testing::march;
using summary::Date;
using summary::PeriodDay;
using summary::TPeriodWindow;

// Turns the UTF-8 paths of `TempDir` into `QString`s, so they compare with the paths the window
// suggests and reports.
QString qText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A source the test holds up: it tells the first date, then waits until it is let go (or told
// to stop), then gives the days of a local folder.
class HeldSource {
public:
    explicit HeldSource(std::string appDir) : appDir_(std::move(appDir)) {}

    // The lambda keeps `this`, so the `HeldSource` must outlive every read the window starts; each
    // test declares it before the window, so it is destroyed after the window.
    summary::PeriodSource source() {
        return [this](const std::vector<Date>& dates, const summary::PeriodProgress& progress,
                      std::stop_token stop) {
            // Progress 1 is reported before waiting, so a test that waits for the progress bar to
            // show 1 knows the worker has started and is now held.
            progress(1, static_cast<int>(dates.size()));
            // Polls every millisecond; only a release from the test or a stop request from the
            // window ends the wait.
            while (!released && !stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Records whether the stop came before the wait ended; the days are still read
            // afterwards, with the same stop token passed on.
            stopSeen = stop.stop_requested();
            return summary::readLocalDays(appDir_, dates, {}, stop);
        };
    }

    // Atomic because the test thread writes `released` and reads `stopSeen` while the worker
    // thread does the opposite.
    std::atomic<bool> released = false;
    std::atomic<bool> stopSeen = false;

private:
    std::string appDir_;
};

class PeriodWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The window is given this `DATA/` folder for the file names it suggests, so it must exist
        // before any test opens a window.
        std::filesystem::create_directory(dir.file("DATA"));
        period_testing::writeHandComputedDays(dir.path());
    }

    // With `today` fixed, the opening range, the suggested file names and the status texts can be
    // compared as literals.
    std::unique_ptr<TPeriodWindow> open(summary::PeriodSource source, Date today = march(9)) {
        std::vector<TPeriodWindow::Source> sources{
            {QStringLiteral("ez az állomás"), std::move(source)}};
        auto window = std::make_unique<TPeriodWindow>(std::move(sources), today, dir.file("DATA/"));
        window->show();
        return window;
    }

    std::unique_ptr<TPeriodWindow> openLocal() {
        return open(summary::localPeriodSource(dir.path()));
    }

    // Loads and waits until the worker's days are shown.
    static void loadAndWait(TPeriodWindow& window) {
        // The spy is made before `load()`, so a `loaded` signal sent during the call is still
        // caught; the helper allows 60 seconds for the worker.
        QSignalSpy loaded(&window, &TPeriodWindow::loaded);
        window.load();
        ASSERT_TRUE(loaded.wait(60000)) << "the days were not shown";
    }

    static QStringList rowTexts(const QTableWidget& table, int row) {
        QStringList texts;
        // Expects an item in every cell of the row; a missing item would be dereferenced.
        for (int column = 0; column < table.columnCount(); ++column)
            texts << table.item(row, column)->text();
        return texts;
    }

    // Matches the date text in the first column; -1 means the date has no row, which tests guard
    // with `ASSERT_GE` before using it.
    static int rowOf(const QTableWidget& table, const QString& date) {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, 0)->text() == date)
                return row;
        }
        return -1;
    }

    testing_support::TempDir dir;
};

TEST_F(PeriodWindowTest, OpensOnTheLast28DaysAndShowsEachDayOfThem) {
    auto window = openLocal();
    EXPECT_EQ(window->windowTitle(), QString("Időszak"));
    EXPECT_FALSE(window->isModal());
    // The opening range is the last 28 days ending on `today`: the start is 27 days before the
    // end, both counted.
    EXPECT_EQ(window->de_Tol->date(), QDate(2026, 2, 10));
    EXPECT_EQ(window->de_Ig->date(), QDate(2026, 3, 9));
    EXPECT_FALSE(window->btn_Csv->isEnabled());

    loadAndWait(*window);
    EXPECT_FALSE(window->loading());
    EXPECT_FALSE(window->prg_Betoltes->isVisible());
    // The progress maximum is the number of days asked for, 28, even though only some of them have
    // data.
    EXPECT_EQ(window->prg_Betoltes->maximum(), 28);
    const QTableWidget& table = *window->tbl_Napok;
    // Six rows: the five cutting days named in the status text, then the total row, which is also
    // checked as the last row.
    ASSERT_EQ(table.rowCount(), 6);
    EXPECT_EQ(rowTexts(table, 0).join(' '),
              QString("2026.03.02 4 0 1 1 0 0 0 1 1 0 89,7 55,20 13,50 48,00"));
    EXPECT_EQ(rowTexts(table, 5).join(' '),
              QString("Összesen 11 1 2 1 2 0 0 1 1 3 91,9 53,90 14,83 47,83"));
    EXPECT_TRUE(window->lbl_Allapot->text().contains("5 vágási nap, 11 vágás"))
        << window->lbl_Allapot->text().toStdString();
    EXPECT_TRUE(window->lbl_Megjegyzes->isVisible());
    EXPECT_TRUE(window->lbl_Megjegyzes->text().startsWith("2026.03.09: a napi fájl nem olvasható"));
    // 55,2, 59,5 and 47: centre 53,90, s 6,35; nothing outside.
    EXPECT_EQ(window->chr_Szinhus->chart().points.size(), 3u);
    // The centre line and the lower limit come from the same days here, because no reference range
    // is chosen.
    EXPECT_TRUE(window->lbl_Szinhus->text().startsWith("Középvonal 53,90 %, alsó határ 34,85 %"))
        << window->lbl_Szinhus->text().toStdString();
    EXPECT_TRUE(window->lbl_Szinhus->text().endsWith("Minden nap a határokon belül van."));
    EXPECT_TRUE(window->btn_Csv->isEnabled());
    EXPECT_TRUE(window->btn_Pdf->isEnabled());
}

// With a reference range, the limits come only from that range's days, so a day in the shown range
// can fall outside them.
TEST_F(PeriodWindowTest, AReferenceRangeGivesTheLimitsAndTheDaysOutsideAreMarked) {
    auto window = openLocal();
    // Checking the box enables the reference date edits; the test sets them only after checking
    // it.
    window->chk_Viszonyitas->setChecked(true);
    EXPECT_TRUE(window->de_ViszTol->isEnabled());
    window->de_ViszTol->setDate(QDate(2026, 3, 2));
    window->de_ViszIg->setDate(QDate(2026, 3, 3));
    loadAndWait(*window);

    EXPECT_TRUE(window->lbl_Szinhus->text().contains(
        "2026.03.05: a napi átlagos színhús 47,00 %, az alsó határ (48,23 %) alatt."))
        << window->lbl_Szinhus->text().toStdString();
    EXPECT_TRUE(window->lbl_Szalonna->text().contains(
        "2026.03.05: a napi átlagos szalonnavastagság 19,00 mm, a felső határ (15,93 mm) felett."))
        << window->lbl_Szalonna->text().toStdString();
    const QTableWidget& table = *window->tbl_Napok;
    const int row = rowOf(table, "2026.03.05");
    ASSERT_GE(row, 0);
    // The lean column is counted from the right end, and the fat thickness column is the one after
    // it.
    const int lean = table.columnCount() - 3;
    EXPECT_EQ(table.horizontalHeaderItem(lean)->text(), QString("Átl. színhús (%)"));
    EXPECT_TRUE(table.item(row, lean)->font().bold());
    EXPECT_EQ(table.item(row, lean)->toolTip(), QString("Az alsó határ alatt"));
    EXPECT_EQ(table.item(row, lean + 1)->toolTip(), QString("A felső határ felett"));
    // A day within the limits keeps a normal font, so the bold marks only days outside.
    EXPECT_FALSE(table.item(rowOf(table, "2026.03.02"), lean)->font().bold());
    EXPECT_EQ(window->leanChart().points[2].side, summary::LimitSide::Below);
}

// `load()` returns at once while the worker reads; the held source keeps the worker waiting, so
// the test can look at the window mid-load.
TEST_F(PeriodWindowTest, WhileASourceReadsTheWindowShowsProgressAndAnswers) {
    HeldSource held(dir.path());
    auto window = open(held.source());
    QSignalSpy loaded(window.get(), &TPeriodWindow::loaded);
    window->load();
    EXPECT_TRUE(window->loading());
    EXPECT_TRUE(window->prg_Betoltes->isVisible());
    // The window's own events go on while the worker waits.
    QTRY_COMPARE_WITH_TIMEOUT(window->prg_Betoltes->value(), 1, 60000);
    // Changing a date during a load neither restarts nor clears it: loading stays true and the
    // table stays empty until the worker ends.
    window->de_Tol->setDate(QDate(2026, 3, 1));
    QApplication::processEvents();
    EXPECT_TRUE(window->loading());
    EXPECT_EQ(window->tbl_Napok->rowCount(), 0);

    held.released = true;
    ASSERT_TRUE(loaded.wait(60000));
    // The days finally shown are those of the range the load began with, read to the end without a
    // stop.
    EXPECT_FALSE(held.stopSeen);
    EXPECT_EQ(window->tbl_Napok->rowCount(), 6);
}

TEST_F(PeriodWindowTest, ClosingTheWindowWhileASourceReadsStopsTheReading) {
    HeldSource held(dir.path());
    auto window = open(held.source());
    window->load();
    QTRY_COMPARE_WITH_TIMEOUT(window->prg_Betoltes->value(), 1, 60000);
    // Destroying the window must ask the worker to stop and wait for it; `stopSeen` is checked
    // right after, with no other wait in between.
    window.reset();
    EXPECT_TRUE(held.stopSeen);
    // Nothing the stopped reader left reaches the window that is gone.
    QApplication::processEvents();
}

// A second `load()` while the first is held must replace it, and only the second range's days may
// be shown.
TEST_F(PeriodWindowTest, ALoadStartedAnewShowsOnlyTheNewRange) {
    HeldSource held(dir.path());
    auto window = open(held.source());
    window->load();
    QTRY_COMPARE_WITH_TIMEOUT(window->prg_Betoltes->value(), 1, 60000);
    window->de_Tol->setDate(QDate(2026, 3, 3));
    held.released = true;
    // The first read is released before the second load, so its days could arrive first; the later
    // `processEvents` checks that they never replace the new range.
    loadAndWait(*window);
    // Four days shown: the new start date leaves four of the cutting days in range.
    ASSERT_EQ(window->shownDays().size(), 4u);
    EXPECT_EQ(window->shownDays().front().date, march(3));
    QApplication::processEvents();
    EXPECT_EQ(window->shownDays().size(), 4u);
}

TEST_F(PeriodWindowTest, ASourceThatFailsIsSaidInTheWindow) {
    // A source that throws shows as a failed load, not as an escaped exception: `loaded` is still
    // sent.
    auto window = open([](const std::vector<Date>&, const summary::PeriodProgress&,
                          std::stop_token) -> std::vector<PeriodDay> {
        throw framework::Exception("could not connect to server");
    });
    loadAndWait(*window);
    // The status text names the failing source and repeats the exception's message, in red.
    EXPECT_EQ(window->lbl_Allapot->text(),
              QString("A napok nem olvashatók (ez az állomás): could not connect to server"));
    EXPECT_EQ(window->lbl_Allapot->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Even with no days, the total row is built, and with no days both export buttons stay
    // disabled.
    EXPECT_EQ(window->tbl_Napok->rowCount(), 1); // the total of nothing
    EXPECT_FALSE(window->btn_Csv->isEnabled());
    EXPECT_FALSE(window->btn_Pdf->isEnabled());
}

TEST_F(PeriodWindowTest, ARangeThatEndsBeforeItStartsIsNotRead) {
    auto window = openLocal();
    // A start after the end is refused inside `load()` itself: no worker starts and the status
    // says why.
    window->de_Tol->setDate(QDate(2026, 3, 10));
    window->load();
    EXPECT_FALSE(window->loading());
    EXPECT_EQ(window->lbl_Allapot->text(),
              QString("A kezdő nap (Tól) nem lehet a záró nap (Ig) után."));
    window->de_Tol->setDate(QDate(2026, 3, 1));
    window->chk_Viszonyitas->setChecked(true);
    window->de_ViszTol->setDate(QDate(2026, 3, 5));
    // A reversed reference range is refused in the same way, but only while its checkbox is
    // checked.
    window->de_ViszIg->setDate(QDate(2026, 3, 4));
    window->load();
    EXPECT_FALSE(window->loading());
    EXPECT_TRUE(window->lbl_Allapot->text().startsWith("A viszonyítási időszak"));
}

TEST_F(PeriodWindowTest, SavesTheTableAsCsvAndEverythingAsPdfWhereTheUserSays) {
    auto window = openLocal();
    loadAndWait(*window);
    QStringList suggested;
    QString answer = qText(dir.file("period.csv"));
    // The hook replaces the save dialog; it gets the suggested path and returns `answer` by
    // reference, so later changes to `answer` change the next reply.
    window->askSavePath = [&](const QString& path, const QString&) {
        suggested << path;
        return answer;
    };
    // Fixes the time printed in the PDF header, so the page text can be compared.
    window->madeAt = [] { return QString("2026.03.09 17:45"); };
    window->btn_Csv->click();
    // The CSV must be byte for byte what `periodCsv` makes of the shown days.
    EXPECT_EQ(testing_support::readFile(dir.file("period.csv")),
              summary::periodCsv(window->shownDays()));
    EXPECT_EQ(window->lbl_Allapot->text(), "A CSV fájl elkészült: " + answer);

    answer = qText(dir.file("period.pdf"));
    window->btn_Pdf->click();
    // Both suggestions lie in the `DATA/` folder, named from the range's first and last day in
    // year-month-day form.
    EXPECT_EQ(suggested, QStringList({qText(dir.file("DATA/Idoszak_20260210_20260309.csv")),
                                      qText(dir.file("DATA/Idoszak_20260210_20260309.pdf"))}));
    // The PDF is checked through the external `pdftotext` tool; without it the test stops here.
    ASSERT_TRUE(pdf_testing::hasPdfText()) << "pdftotext (poppler-utils) reads the report";
    EXPECT_EQ(pdf_testing::pageCount(dir.file("period.pdf")), 2);
    const std::string first = pdf_testing::pageText(dir.file("period.pdf"), 1, 1);
    EXPECT_NE(first.find("Időszak: 2026.02.10 – 2026.03.09"), std::string::npos) << first;
    EXPECT_NE(first.find("Készült: 2026.03.09 17:45"), std::string::npos) << first;

    // Saying no to the question writes nothing.
    answer.clear();
    // Removed first, so the check below shows that an empty answer writes nothing.
    std::filesystem::remove(dir.file("period.csv"));
    window->btn_Csv->click();
    EXPECT_FALSE(std::filesystem::exists(dir.file("period.csv")));
}

} // namespace
