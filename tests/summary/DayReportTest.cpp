/*
 * Tests the PDF day report and the helper that opens a file with an outside program. The fixture
 * pairs grading and weight lines in two in-memory journals, rebuilds a DaySummary from them and
 * writes the report into a temporary directory. pdftotext then turns chosen pages back into text,
 * in which the tests look for captions, counts, formatted numbers and list rows. The openWith
 * cases run small shell scripts as the viewer and wait on the Qt event loop for their single
 * answer.
 */
#include "summary/qt/DayReport.h"

#include "JournalLines.h"
#include "PdfText.h"
#include "TempDir.h"
#include "framework/SafeFile.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using processing_testing::gradingLine;
using processing_testing::weightLine;

using pdf_testing::outputOf;
using pdf_testing::pageCount;
using pdf_testing::pageText;

class DayReportTest : public testing::Test {
protected:
    void SetUp() override {
        // The report is read back through pdftotext, so without it every check would fail; an
        // assertion in SetUp stops the test before its body runs.
        ASSERT_FALSE(outputOf("command -v pdftotext").empty())
            << "pdftotext (poppler-utils) is needed to read the report";
    }

    // A carcass's grading and weight lines go in at the same position of the two journals, which
    // is what pairs them; the time goes only on the weight line.
    void add(const std::string& sequence, const std::string& backfat, const std::string& loin,
             const std::string& lean, const std::string& weight,
             const std::string& time = "14:07") {
        grading.appendLine(gradingLine(sequence, backfat, loin, lean));
        weights.appendLine(weightLine(weight, "2024.03.15", time));
    }

    std::string write() {
        summary.rebuild(grading, weights, ',');
        // The report is written into a DATA subdirectory of the temporary directory.
        const std::string path = dir.path() + "DATA/J240315.pdf";
        summary::writeDayReport(path, header, summary);
        return path;
    }

    testing_support::TempDir dir;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weights;
    summary::DaySummary summary;
    summary::DayReportHeader header{"2024.03.15", "1234561", "UF300-0421", "042",
                                    "2024.03.15 16:30"};
};

TEST_F(DayReportTest, TheFirstPageHasTheSiteTheCountsAndTheMeasures) {
    // Carcasses 1 and 3 are E and 2 is S; 4 is below 50 kg, 5 is above 120 kg, and 6 has an
    // unreadable backfat.
    add("1", "12.5", "45.6", "57.3", "095.5", "06:01");
    add("2", "13.5", "50.4", "61.1", "110.0", "06:02");
    add("3", "11.0", "48.0", "56.0", "088.0", "06:03");
    add("4", "11.0", "48.0", "56.0", "045.0", "06:04");
    add("5", "11.0", "48.0", "56.0", "130.5", "06:05");
    add("6", "1x.0", "48.0", "56.0", "090.0", "06:06");
    const std::string path = write();
    // A PDF file begins with this signature.
    EXPECT_EQ(framework::readWholeFile(path).substr(0, 5), "%PDF-");
    // One page of figures and one page for the list.
    EXPECT_EQ(pageCount(path), 2);

    const std::string first = pageText(path, 1, 1);
    // Each outcome is 1 of 6, shown as 16,7 % with a decimal comma. The weight mean is (95.5 + 110
    // + 88 + 45 + 130.5) / 5 = 93.8 over the five weighed carcasses, and the lean mean is (57.3 +
    // 61.1 + 56) / 3 = 58.1 over the three classed ones.
    for (const char* expected : {"Napi minősítési jelentés",
                                 "Vágás dátuma: 2024.03.15",
                                 "Vágóhíd tenyészetkódja: 1234561",
                                 "Terminál gyári száma: UF300-0421",
                                 "Minősítő engedélyszáma: 042",
                                 "Készült: 2024.03.15 16:30",
                                 "S 1 16,7 %",
                                 "E 2 33,3 %",
                                 "U 0 0,0 %",
                                 "SA (50 kg alatt) 1 16,7 %",
                                 "120 kg felett (kategória még nincs) 1 16,7 %",
                                 "Nem olvasható (kimarad) 1 16,7 %",
                                 "Összesen 6 100,0 %",
                                 "Súllyal bíró vágások (5 db)",
                                 "Hasított súly (kg) 93,8 45,0 130,5",
                                 "50–120 kg-os osztályozott vágások (3 db)",
                                 "Színhús (%) 58,1 56,0 61,1",
                                 "Feldolgozás előtt: a sorszámok a műszer sorszámai (1–6)",
                                 "Színhús % eloszlása",
                                 "Hasított súly eloszlása",
                                 "Színhús (%)",
                                 "Hasított súly (kg)",
                                 "120 kg",
                                 "1/2. oldal"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;

    const std::string list = pageText(path, 2, 2);
    // In the list, backfat 12.5 and loin 45.6 show as 12 and 46; the light carcass shows only its
    // weight and class.
    for (const char* expected :
         {"Vágások listája – 2024.03.15",
          "Feldolgozás előtt: a sorszám a műszeré, vágási sorszám és kézi kategória még nincs.",
          "Sor Műszer sz. Vágási sz. Idő Súly (kg) Szalonna Karajizom Színhús % Osztály",
          "1 1 06:01 95,5 12 46 57,3 E", "2 2 06:02 110,0 14 50 61,1 S", "4 4 06:04 45,0 SA",
          "5 5 06:05 130,5 még nincs", "6 6 nem olvasható", "2/2. oldal"})
        EXPECT_NE(list.find(expected), std::string::npos) << expected << "\n" << list;
}

TEST_F(DayReportTest, AnEmptyDayIsOnePageOfZeros) {
    const std::string path = write();
    // With no carcasses there is no list page.
    EXPECT_EQ(pageCount(path), 1);
    const std::string text = pageText(path);
    EXPECT_NE(text.find("Összesen 0 0,0 %"), std::string::npos) << text;
    EXPECT_NE(text.find("Súllyal bíró vágások (0 db)"), std::string::npos) << text;
    // The means of an empty day show as dashes.
    EXPECT_NE(text.find("Hasított súly (kg) – – –"), std::string::npos) << text;
}

TEST_F(DayReportTest, AThousandCarcassesRunOverPagesEachWithItsHeads) {
    for (int carcass = 1; carcass <= 1000; ++carcass) {
        char lean[8], weight[8];
        // Leans run from 45.0 to 64.0 and weights from 60 to 129 kg, in the fixed widths of the
        // journal fields; the 8-byte buffers hold them with room to spare.
        std::snprintf(lean, sizeof lean, "%04.1f", 45.0 + carcass % 20);
        std::snprintf(weight, sizeof weight, "%05.1f", 60.0 + carcass % 70);
        add(std::to_string(carcass), "12.5", "45.6", lean, weight);
    }
    // A line without a sequence number is not a carcass and takes no row.
    add("0", "12.5", "45.6", "57.3", "095.5");
    const std::string path = write();

    // One page of figures plus the list pages, rounded up: at 40 rows a page, 1000 rows take 25
    // list pages, 26 pages in all.
    const int pages = 1 + (1000 + summary::kReportRowsPerPage - 1) / summary::kReportRowsPerPage;
    EXPECT_EQ(summary::dayReportPageCount(1000), pages);
    ASSERT_EQ(pageCount(path), pages);
    for (int page = 2; page <= pages; ++page) {
        const std::string text = pageText(path, page, page);
        // Every list page repeats the column heads.
        EXPECT_NE(text.find("Sor Műszer sz. Vágási sz. Idő Súly (kg)"), std::string::npos)
            << "page " << page;
        // Page 2 starts with row 1, and each later page starts kReportRowsPerPage rows further on;
        // a row's line begins with its row number and then the instrument number, which is the
        // same here.
        const int firstRow = (page - 2) * summary::kReportRowsPerPage + 1;
        EXPECT_NE(text.find("\n" + std::to_string(firstRow) + " " + std::to_string(firstRow) + " "),
                  std::string::npos)
            << "page " << page << "\n"
            << text;
        EXPECT_NE(text.find(std::to_string(page) + "/" + std::to_string(pages) + ". oldal"),
                  std::string::npos);
    }
    // The last row is carcass 1000 with the default time; the sequence-0 line added no row 1001.
    EXPECT_NE(pageText(path, pages, pages).find("1000 1000 14:07"), std::string::npos);
}

struct ViewerCase {
    const char* name;
    const char* script; // empty: no such program
    // Whether openWith is expected to report the file as opened.
    bool opened;
};

class OpenWithTest : public testing::TestWithParam<ViewerCase> {};

// The viewer's answer decides what the window says: a desktop without a PDF viewer makes
// xdg-open end with a failure, and that is not "opened".
TEST_P(OpenWithTest, TellsWhetherTheProgramOpenedTheFile) {
    testing_support::TempDir dir;
    const std::string program = dir.file("viewer");
    // Without a script no file is written, so the program path names nothing.
    if (*GetParam().script) {
        testing_support::writeFile(program, GetParam().script);
        // owner_all gives the owner read, write and execute rights, so the script can run.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // A name with a space and an accented letter checks that the path reaches the viewer
    // unchanged, as a single argument.
    const std::string report = dir.file("J240315 é.pdf");
    std::optional<bool> opened;
    // openWith answers through the callback; the check inside fails if it is called more than
    // once.
    summary::openWith(QString::fromStdString(program), report, [&](bool result) {
        EXPECT_FALSE(opened.has_value()) << "told twice";
        opened = result;
    });
    // The answer arrives through the Qt event loop, which qWaitFor runs for up to 10 seconds until
    // the answer is set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_EQ(*opened, GetParam().opened);
    if (*GetParam().script) {
        // Each script writes its first argument to a file named asked beside itself.
        EXPECT_EQ(testing_support::readFile(dir.file("asked")), report + "\n");
    }
}

// A script that exits 0 counts as opened. One that writes to stderr and exits 3 does not, and
// neither does a path with no program behind it. The test names come from the name field.
INSTANTIATE_TEST_SUITE_P(
    Viewers, OpenWithTest,
    testing::Values(ViewerCase{"opens", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n",
                               true},
                    ViewerCase{"noViewerForTheType",
                               "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                               "echo 'no method available' >&2\nexit 3\n",
                               false},
                    ViewerCase{"noSuchProgram", "", false}),
    [](const testing::TestParamInfo<ViewerCase>& info) { return std::string(info.param.name); });

// After a run the list shows the day file's running numbers beside the instrument's, and the
// category the operator chose.
TEST_F(DayReportTest, AfterARunTheListShowsTheDayFilesNumbersAndCategories) {
    // Carcasses 3 and 4 weigh over 120 kg and get the class M1 in the day file's bookings.
    add("1", "12.5", "45.6", "57.3", "095.5", "06:01");
    add("2", "13.5", "50.4", "61.1", "110.0", "06:02");
    add("3", "11.0", "48.0", "56.0", "130.5", "06:03");
    add("4", "11.0", "48.0", "56.0", "140.0", "06:04");
    // The day file's bookings are set directly, with times and weights equal to those of the four
    // carcasses, running numbers 17 to 20 and the classes E, S, M1 and M1.
    summary.setDayFile({"M240315.txt",
                        true,
                        "",
                        {{17, "06:01", 95.5, "E"},
                         {18, "06:02", 110, "S"},
                         {19, "06:03", 130.5, "M1"},
                         {20, "06:04", 140, "M1"}}});
    const std::string path = write();

    const std::string first = pageText(path, 1, 1);
    for (const char* expected :
         {"120 kg felett (kézi: M1 2) 2 50,0 %",
          "A napi állomány (M240315.txt) szerint: vágási sorszám (VAGSORSZ) 17–20, a műszer "})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    const std::string list = pageText(path, 2, 2);
    // List rows now carry the day file's running number after the instrument's, and the heavy rows
    // show the booked class.
    for (const char* expected :
         {"A vágási sorszám (VAGSORSZ) és az osztály a napi állományból (M240315.txt) való.",
          "1 1 17 06:01 95,5 12 46 57,3 E", "2 2 18 06:02 110,0 14 50 61,1 S",
          "3 3 19 06:03 130,5 M1", "4 4 20 06:04 140,0 M1"})
        EXPECT_NE(list.find(expected), std::string::npos) << expected << "\n" << list;
    // The manual-category wording of the first page must not appear in the list.
    EXPECT_EQ(list.find("kézi"), std::string::npos) << list;
}

} // namespace
