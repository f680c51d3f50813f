/*
 * Drives the summary window through the real main window running offscreen, using the reporting
 * fixture's event loop, pseudo-terminals, message recorder and error list. Each test rebuilds the
 * same day of journals in SetUp and opens the summary from the menu. It then checks the class
 * counts, the measure table, the charts and the report and print buttons. It also covers how the
 * summary follows new records, date changes and hand edits, and how it handles a day whose
 * journals cannot be loaded.
 */
#include "summary/qt/SummaryWindow.h"

#include "ModalDriver.h"
#include "PdfText.h"
#include "ReportingFixture.h"
#include "app/qt/MainWindow.h"
#include "framework/ErrorReport.h"
#include "framework/SafeFile.h"
#include "summary/qt/BarChartView.h"
#include "summary/qt/DayReport.h"
#include "widgets/qt/DateEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace app_test;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Runs pdftotext on the file and returns the UTF-8 text it writes to stdout; the path is wrapped
// in single quotes for the shell.
std::string pdfText(const std::string& path) {
    return pdf_testing::outputOf("pdftotext -enc UTF-8 '" + path + "' -");
}

// The real main window offscreen, the summary opened from its menu.
class SummaryWindowTest : public ReportingStationFixture {
protected:
    void SetUp() override {
        ReportingStationFixture::SetUp();
        layOut();
        // Writes the site settings before the window is built, so the window reads them when it
        // starts.
        writeIni("[Site]\r\nHoldingCode=1234561\r\nSerialNumber=UF300\r\nPermitNumber=42\r\n");
        // Four grading frames, the fourth with an unreadable lean value. Its four weight lines
        // pair in order with those frames, so record 3 weighs 130.0 kg and record 4 is the
        // unreadable one.
        writeFile(dir() + "TERM/V240315.txt",
                  gradingFrame(1, "58.1") + "\r\n" + gradingFrame(2, "61.0") + "\r\n" +
                      gradingFrame(3, "52.0") + "\r\n" + gradingFrame(4, "5x.0") + "\r\n");
        writeFile(dir() + "TERM/S240315.txt",
                  "2024.03.15 06:00  095.5\r\n2024.03.15 06:01  101.0\r\n"
                  "2024.03.15 06:02  130.0\r\n2024.03.15 06:03  090.0\r\n");
        // The window gets the fixture's loop, clock, sleeper, message recorder and guard, so its
        // dialogs, timers and busy state are observed by the tests.
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
        window->show();
    }
    void TearDown() override {
        // Destroys the window before the fixture tears down the services it was built on.
        window.reset();
        ReportingStationFixture::TearDown();
    }

    summary::TSummaryWindow& openSummary() {
        for (QAction* action : window->menuBar()->actions()) {
            // Ampersands are removed first because they mark keyboard accelerators in menu texts.
            if (action->text().remove(QLatin1Char('&')) == QString("Összesítő"))
                action->trigger();
        }
        // The main window keeps the opened summary in this member; the reference stays valid while
        // the main window lives.
        EXPECT_NE(window->frm_Osszesito, nullptr);
        return *window->frm_Osszesito;
    }

    // The count shown in the row of the class table whose caption this is.
    QString shownCount(const QString& caption, int column = 1) const {
        QTableWidget* table = window->frm_Osszesito->tbl_Osztalyok;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == caption)
                return table->item(row, column)->text();
        }
        // A missing row yields this text, so the comparison fails and names the caption.
        return QString("no row ") + caption;
    }

    std::unique_ptr<app::Tfrm_DI300> window;
};

TEST_F(SummaryWindowTest, TheMenuOpensItBesideTheMainWindowWithTheDaysCounts) {
    summary::TSummaryWindow& shown = openSummary();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(shown.isModal());
    EXPECT_EQ(shown.windowTitle(), QString("Összesítő"));
    EXPECT_EQ(shown.lbl_Datum->text(), QString("Vágás dátuma: 2024.03.15"));
    // One of the four records is E, so its share is 1/4 = 25,0 %, printed with a decimal comma.
    EXPECT_EQ(shownCount("E"), QString("1"));
    EXPECT_EQ(shownCount("E", 2), QString("25,0 %"));
    EXPECT_EQ(shownCount("S"), QString("1"));
    EXPECT_EQ(shownCount("U"), QString("0"));
    EXPECT_EQ(shownCount("120 kg felett (kategória még nincs)"), QString("1"));
    EXPECT_EQ(shownCount("Nem olvasható (kimarad)"), QString("1"));
    EXPECT_EQ(shownCount("Összesen"), QString("4"));
    QTableWidget* measures = shown.tbl_Adatok;
    // Each group of measures under the line naming the carcasses it covers.
    EXPECT_EQ(measures->item(0, 0)->text(), QString("Súllyal bíró vágások (3 db)"));
    EXPECT_EQ(measures->columnSpan(0, 0), 4);
    EXPECT_EQ(measures->item(1, 0)->text(), QString("Hasított súly (kg)"));
    EXPECT_EQ(measures->item(1, 1)->text(), QString("108,8"));
    // Only records 1 and 2 fall in 50–120 kg, so the lean row's two value columns hold 58,1 and
    // 61,0.
    EXPECT_EQ(measures->item(2, 0)->text(), QString("50–120 kg-os osztályozott vágások (2 db)"));
    EXPECT_EQ(measures->item(3, 0)->text(), QString("Színhús (%)"));
    EXPECT_EQ(measures->item(3, 2)->text(), QString("58,1"));
    EXPECT_EQ(measures->item(3, 3)->text(), QString("61,0"));
    EXPECT_TRUE(shown.lbl_Sorszamok->text().startsWith(
        "Feldolgozás előtt: a sorszámok a műszer sorszámai (1–4); "))
        << shown.lbl_Sorszamok->text().toStdString();

    // The lean chart counts only the two carcasses in the 50–120 kg group, so its bars sum to 2.
    int leanBars = 0;
    for (const auto& bar : shown.chr_Szinhus->chart().bars)
        leanBars += bar.count;
    EXPECT_EQ(leanBars, 2);
    EXPECT_EQ(shown.chr_Suly->chart().valueAxis, "Hasított súly (kg)");
    // The main window stays usable.
    EXPECT_TRUE(window->btn_Open->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SummaryWindowTest, ItFollowsEveryRecordAndTheDate) {
    openSummary();
    window->btn_Open->click();
    ASSERT_TRUE(window->station().Terminal().Connected());
    // Discards what the display terminal has sent so far; the weight reply "88" is then answered
    // on the display line.
    displayPty.drainMaster();
    displayPty.writeMaster("88\r");
    // The new grading frame is sent only after a weight is pending, so record 5 is counted as
    // weighed.
    ASSERT_TRUE(loop.runUntil([&] { return window->station().fields().PendingWeight != "00000"; }));
    terminalPty.writeMaster(gradingFrame(5, "53.5"));
    // The summary is already open, so it must update by itself; the new lean 53.5 adds one U.
    ASSERT_TRUE(loop.runUntil([&] { return shownCount("Összesen") == QString("5"); }));
    EXPECT_EQ(shownCount("U"), QString("1"));
    window->btn_Open->click();

    // Journals for the 14th are written before the date changes, so the summary reloads from them
    // and shows only that day's single record.
    writeFile(dir() + "TERM/V240314.txt", gradingFrame(9, "41.0") + "\r\n");
    writeFile(dir() + "TERM/S240314.txt", "2024.03.14 06:00  077.0\r\n");
    window->DateEdit1->setDate(std::chrono::year{2024} / 3 / 14);
    EXPECT_EQ(window->frm_Osszesito->lbl_Datum->text(), QString("Vágás dátuma: 2024.03.14"));
    EXPECT_EQ(shownCount("Összesen"), QString("1"));
    EXPECT_EQ(shownCount("O"), QString("1"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SummaryWindowTest, HandEditsAreTakenInWhenTheWindowIsOpenedAgain) {
    summary::TSummaryWindow& shown = openSummary();
    shown.close();
    window->Memo->setPlainText(QString::fromLatin1(gradingFrame(1, "41.0").c_str()));
    window->Memo1->setPlainText(QString("2024.03.15 06:00  095.5"));
    openSummary();
    EXPECT_EQ(shownCount("Összesen"), QString("1"));
    EXPECT_EQ(shownCount("O"), QString("1"));
}

TEST_F(SummaryWindowTest, HandEditsShowOnceTheOperatorPauses) {
    openSummary();
    // The summary is left open this time; edits in the two memos must reach it without reopening
    // it.
    window->Memo->setPlainText(QString::fromLatin1(gradingFrame(1, "41.0").c_str()));
    window->Memo1->setPlainText(QString("2024.03.15 06:00  095.5"));
    // Waits up to five seconds, because the summary refreshes only after the edits pause.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownCount("Összesen") == QString("1"); }, 5000));
    EXPECT_EQ(shownCount("O"), QString("1"));
    EXPECT_EQ(shownCount("E"), QString("0"));
}

TEST_F(SummaryWindowTest, TheReportButtonWritesThePdfAndChangesNothingElse) {
    summary::TSummaryWindow& shown = openSummary();
    // Both journals are read before the click, so the test can prove the report left them byte for
    // byte unchanged.
    const std::string grading = readFile(dir() + "TERM/V240315.txt");
    const std::string weights = readFile(dir() + "TERM/S240315.txt");
    shown.btn_Jelentes->click();

    // The front of the error list is only read when the list is not empty, because the message is
    // built only on failure.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::string report = dir() + "DATA/J240315.pdf";
    ASSERT_TRUE(framework::fileExists(report));
    EXPECT_EQ(readFile(report).substr(0, 5), "%PDF-");
    // Offscreen there is no viewer: the window says so and names the file.
    const QString noViewer = QString::fromStdString(
        "A jelentés elkészült, de nincs program, amely megnyitná. A fájl: " + report);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.lbl_Allapot->text() == noViewer; }, 5000))
        << shown.lbl_Allapot->text().toStdString();
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), grading);
    EXPECT_EQ(readFile(dir() + "TERM/S240315.txt"), weights);
    // The report must not create the day file that processing writes, and processing stays
    // available.
    EXPECT_FALSE(framework::fileExists(dir() + "DATA/M240315.txt"));
    EXPECT_TRUE(window->btn_Feldolgozas->isEnabled());
}

// The print button prints the report's pages through the print dialog; here the dialog's
// printer writes a PDF file, which is read back.
TEST_F(SummaryWindowTest, ThePrintButtonPrintsTheReportsPagesThroughThePrintDialog) {
    summary::TSummaryWindow& shown = openSummary();
    EXPECT_EQ(shown.btn_Nyomtatas->text(), QString("Nyomtatás"));
    EXPECT_EQ(shown.btn_Nyomtatas->parentWidget(), shown.btn_Jelentes->parentWidget());
    const std::string printed = dir() + "printed.pdf";
    // First the dialog is cancelled, which must leave no file, then accepted, which must write
    // one.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "printed" : "cancelled");
        QString dialogTitle;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialogTitle = dialog->windowTitle();
            // The handler makes the dialog's printer write a PDF, so the printed pages can be
            // counted and read back.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(QString::fromStdString(printed));
            dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        shown.btn_Nyomtatas->click();
        EXPECT_EQ(dialogTitle, QString("Nyomtatás"));
        EXPECT_EQ(framework::fileExists(printed), accept);
    }
    EXPECT_EQ(shown.lbl_Allapot->text(), QString("A jelentés nyomtatásra elment."));
    // The printed page count must match the day report's page count for the day's four records.
    EXPECT_EQ(pdf_testing::pageCount(printed), summary::dayReportPageCount(4));
    EXPECT_THAT(pdfText(printed), testing::HasSubstr("Napi minősítési jelentés"));
    // Printing goes through the dialog only and does not also save the day's report PDF.
    EXPECT_FALSE(framework::fileExists(dir() + "DATA/J240315.pdf"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SummaryWindowTest, AReportNeedsAWholeDate) {
    summary::TSummaryWindow& shown = openSummary();
    // Clearing the text leaves the date incomplete, so the report refuses to start before touching
    // the disk.
    window->DateEdit1->setText(QString());
    person.messages.clear();
    shown.btn_Jelentes->click();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_EQ(person.messages[0].text, "A vágási dátum kitöltése kötelező!");
    // The report folder is not even created for a refused report.
    EXPECT_FALSE(framework::directoryExists(dir() + "DATA"));
}

// A day whose journals cannot be loaded (a folder where its grading journal should be) shows
// empty views, never the day shown before, and neither the processing run nor the report makes
// a file for it from another day's lines.
TEST_F(SummaryWindowTest, ADayThatCannotBeLoadedIsRefusedByProcessingAndTheReport) {
    summary::TSummaryWindow& shown = openSummary();
    // A directory in place of the grading journal makes loading the 14th fail.
    std::filesystem::create_directory(dir() + "TERM/V240314.txt");
    window->DateEdit1->setDate(std::chrono::year{2024} / 3 / 14);
    // Exactly one load error is reported, and both memos are emptied rather than keeping the
    // 15th's lines.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(window->Memo->toPlainText().isEmpty());
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());

    const std::string refused = "A 2024.03.14 napi naplói nem tölthetők be, ";
    person.messages.clear();
    window->btn_Feldolgozas->click();
    shown.btn_Jelentes->click();
    ASSERT_EQ(person.messages.size(), 2u);
    // rfind with position 0 checks that the message starts with the refusal text; any details
    // after it are allowed.
    EXPECT_EQ(person.messages[0].text.rfind(refused + "ezért a feldolgozás nem indítható!", 0), 0u)
        << person.messages[0].text;
    EXPECT_EQ(
        person.messages[1].text.rfind(refused + "ezért a napi jelentés nem készíthető el!", 0), 0u)
        << person.messages[1].text;
    EXPECT_FALSE(framework::fileExists(dir() + "DATA/M240314.txt"));
    EXPECT_FALSE(framework::fileExists(dir() + "DATA/J240314.pdf"));
    EXPECT_TRUE(window->btn_Feldolgozas->isEnabled());
}

TEST_F(SummaryWindowTest, AfterTheRunItShowsTheDayFilesNumbersAndTheChosenCategory) {
    summary::TSummaryWindow& shown = openSummary();
    // The processing run asks for the category of the carcass over 120 kg in a modal dialog; the
    // handler types U2 and confirms.
    onNextModal([](QWidget* dialog) {
        auto* category = dialog->findChild<QComboBox*>("ComBox1");
        ASSERT_NE(category, nullptr);
        category->setEditText("U2");
        dialog->findChild<QPushButton*>("BitBtn1")->click();
    });
    window->btn_Feldolgozas->click();

    ASSERT_TRUE(framework::fileExists(dir() + "DATA/M240315.txt"));
    // After the run, the over-120 row's caption names the hand-picked category and its count.
    EXPECT_EQ(shownCount("120 kg felett (kézi: U2 1)"), QString("1"));
    EXPECT_TRUE(shown.lbl_Sorszamok->text().startsWith(
        "A napi állomány (M240315.txt) szerint: vágási sorszám (VAGSORSZ) 1–3, a műszer "
        "sorszámai (1–4); "))
        << shown.lbl_Sorszamok->text().toStdString();
}

} // namespace
