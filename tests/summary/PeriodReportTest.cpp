/*
 * Writes period reports as PDF files from the hand-computed day files and reads their text back
 * with pdftotext, checking the charts page, the table pages, their headings and page numbers. The
 * fixture's write reads the days of both the shown and the reference range. It passes only the
 * shown days to the table but every day read to the control charts, so limits can rest on days the
 * table does not list. A missing pdftotext stops each test in SetUp.
 */
#include "summary/qt/PeriodReport.h"

#include "PdfText.h"
#include "PeriodDays.h"
#include "TempDir.h"
#include "summary/LocalPeriod.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using pdf_testing::pageCount;
using pdf_testing::pageText;
using period_testing::march;
using summary::ChartedMeasure;
using summary::DateRange;
using namespace std::chrono;

class PeriodReportTest : public testing::Test {
protected:
    void SetUp() override {
        // The PDF's text is the only way these tests see the report, so without pdftotext they
        // stop here instead of checking nothing.
        ASSERT_TRUE(pdf_testing::hasPdfText()) << "pdftotext (poppler-utils) reads the report";
        // The day files are read from the DATA folder under the directory passed to readLocalDays,
        // so it must exist before any day file is written.
        std::filesystem::create_directory(dir.file("DATA"));
    }

    std::string write(const DateRange& shown, const DateRange& reference) {
        const auto days =
            summary::readLocalDays(dir.path(), summary::datesOf({shown, reference}), {}, {});
        std::vector<summary::PeriodDay> shownDays;
        for (const auto& day : days) {
            if (shown.contains(day.date))
                shownDays.push_back(day);
        }
        const std::string path = dir.file("period.pdf");
        // The four header strings are fixed, so the page texts checked below do not depend on the
        // ranges passed in.
        summary::writePeriodReport(
            path,
            {"2026.03.02 – 2026.03.09", "2026.03.02 – 2026.03.03", "ez az állomás",
             "2026.03.09 17:45"},
            shownDays, summary::controlChartOf(days, ChartedMeasure::Lean, shown, reference),
            summary::controlChartOf(days, ChartedMeasure::Backfat, shown, reference));
        return path;
    }

    testing_support::TempDir dir;
};

TEST_F(PeriodReportTest, TheChartsPageSaysTheLimitsAndTheDaysOutsideAndTheTableFollows) {
    period_testing::writeHandComputedDays(dir.path());
    // The limits come from the reference days alone. Lean means 55,20 and 59,50 give centre 57,35
    // and limits 48,23–66,47, so 03.05's 47,00 falls below. The table lists 03.09 with dashes
    // because its file does not read.
    const std::string path = write({march(2), march(9)}, {march(2), march(3)});
    ASSERT_EQ(pageCount(path), 2);

    const std::string first = pageText(path, 1, 1);
    for (const char* said : {
             "Időszaki minősítési jelentés",
             "Időszak: 2026.03.02 – 2026.03.09",
             "Forrás: ez az állomás",
             "Határok: 2026.03.02 – 2026.03.03",
             "Napi átlagos színhús %",
             "Napi átlagos szalonnavastagság",
             "Középvonal 57,35 %, alsó határ 48,23 %, felső határ 66,47 %",
             "2026.03.05: a napi átlagos színhús 47,00 %, az alsó határ (48,23 %) alatt.",
             "2026.03.05: a napi átlagos szalonnavastagság 19,00 mm, a felső határ (15,93 mm) "
             "felett.",
             "1/2. oldal",
         })
        EXPECT_NE(first.find(said), std::string::npos) << said << "\n---\n" << first;

    const std::string table = pageText(path, 2, 2);
    for (const char* row : {
             "2026.03.02 4 0 1 1 0 0 0 1 1 0 89,7 55,20 13,50 48,00",
             "2026.03.05 4 0 0 0 2 0 0 0 0 2 92,0 47,00 19,00 42,00",
             "2026.03.09 – – – – – – – – – – – – – –",
             "Összesen 11 1 2 1 2 0 0 1 1 3 91,9 53,90 14,83 47,83",
             "2/2. oldal",
         })
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n---\n" << table;
}

TEST_F(PeriodReportTest, LongRangesGoOnOverPagesWithTheHeadsOnEach) {
    // Ninety days of one carcass each: 91 rows of the table on three pages of 45.
    for (std::chrono::sys_days day{march(1)};
         day < std::chrono::sys_days{march(1)} + std::chrono::days{90};
         day += std::chrono::days{1}) {
        const std::chrono::year_month_day date{day};
        char name[16];
        // Names are M followed by the two-digit year, month and day, as the hand-written day files
        // are named.
        std::snprintf(name, sizeof name, "M%02d%02u%02u.txt", static_cast<int>(date.year()) % 100,
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        testing_support::writeFile(dir.file("DATA/") + name,
                                   period_testing::row("95", "12", "46", "57", "E"));
    }
    const DateRange range{march(1), year_month_day{sys_days{march(1)} + days{89}}};
    const std::string path = write(range, range);
    // The count follows from the number of days alone: one charts page plus the table pages the 91
    // rows need.
    EXPECT_EQ(summary::periodReportPageCount(90), 4);
    ASSERT_EQ(pageCount(path), 4);
    // Each table page after the charts page must repeat the Dátum heading and number itself out of
    // four.
    for (int page = 2; page <= 4; ++page) {
        const std::string text = pageText(path, page, page);
        EXPECT_NE(text.find("Dátum"), std::string::npos) << page;
        EXPECT_NE(text.find(std::to_string(page) + "/4. oldal"), std::string::npos) << page;
    }
    EXPECT_NE(pageText(path, 4, 4).find("Összesen 90"), std::string::npos);
}

} // namespace
