#include "instrument/DailyJournals.h"

#include "TempDir.h"
#include "framework/Clock.h"
#include "framework/Exception.h"
#include "framework/PathSeparator.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace instrument;
using namespace std::chrono;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

using Lines = std::vector<std::string>;
const std::string kSep(1, framework::kPathSeparator);

class DailyJournalsTest : public ::testing::Test {
protected:
    TempDir dir;
    WorkingFields fields;
    MemoryJournalView grading;
    MemoryJournalView weight;
    DailyJournals journals{fields, grading, weight};

    void SetUp() override {
        std::filesystem::create_directory(dir.file("TERM"));
        fields.AppDir = dir.path();
    }
    std::string term(const std::string& name) const { return dir.file("TERM" + kSep + name); }
};

} // namespace

TEST(DailyJournalPaths, AreTermThenLetterAndTwoDigitYearMonthDay) {
    const struct {
        year_month_day date;
        std::string grading, weight;
    } cases[] = {
        {year{2024} / 3 / 15, "V240315.txt", "S240315.txt"},
        {year{2009} / 12 / 1, "V091201.txt", "S091201.txt"},
        {framework::kNullDate, "V991230.txt", "S991230.txt"},
        {year{2000} / 1 / 31, "V000131.txt", "S000131.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyJournals::gradingJournalPath("/st/", c.date), "/st/TERM" + kSep + c.grading);
        EXPECT_EQ(DailyJournals::weightJournalPath("/st/", c.date), "/st/TERM" + kSep + c.weight);
    }
}

TEST_F(DailyJournalsTest, ExistingFilesReplaceBothViewsWhateverTheirLineEnds) {
    writeFile(term("V240315.txt"), "g1\r\ng2\rg3\n");
    writeFile(term("S240315.txt"), "w1\nw2\n\nw4");
    grading.lines = {"old"};
    weight.lines = {"old", "old"};
    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, (Lines{"g1", "g2", "g3"}));
    EXPECT_EQ(weight.lines, (Lines{"w1", "w2", "", "w4"}));
    EXPECT_EQ(fields.GradingJournalPath, term("V240315.txt"));
    EXPECT_EQ(fields.WeightJournalPath, term("S240315.txt"));
    // Written back with CR LF at the next save.
    journals.saveBoth();
    EXPECT_EQ(readFile(term("S240315.txt")), "w1\r\nw2\r\n\r\nw4\r\n");
}

TEST_F(DailyJournalsTest, DayWithoutFilesStartsEmptyEvenAfterAnotherDay) {
    writeFile(term("V240315.txt"), "g1\r\n");
    writeFile(term("S240315.txt"), "w1\r\n");
    journals.DateEdit1Change(year{2024} / 3 / 15);
    journals.DateEdit1Change(year{2024} / 3 / 16);
    EXPECT_TRUE(grading.lines.empty());
    EXPECT_TRUE(weight.lines.empty());
    EXPECT_EQ(readFile(term("V240316.txt")), "");
    EXPECT_EQ(readFile(term("S240316.txt")), "");
    // The other day's files are untouched.
    EXPECT_EQ(readFile(term("V240315.txt")), "g1\r\n");
    EXPECT_EQ(readFile(term("S240315.txt")), "w1\r\n");
}

TEST_F(DailyJournalsTest, StartUpCreatesEmptyFilesForTheNullDateAndToday) {
    journals.DateEdit1Change(framework::kNullDate);
    journals.DateEdit1Change(year{2024} / 3 / 15);
    for (const char* name : {"V991230.txt", "S991230.txt", "V240315.txt", "S240315.txt"})
        EXPECT_EQ(readFile(term(name)), "") << name;
    EXPECT_EQ(grading.count(), 0);
}

TEST_F(DailyJournalsTest, OnlyTheMissingFileOfADayIsCreated) {
    writeFile(term("V240315.txt"), "g1\r\n");
    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, Lines{"g1"});
    EXPECT_TRUE(weight.lines.empty());
    EXPECT_EQ(readFile(term("S240315.txt")), "");
}

TEST_F(DailyJournalsTest, WhenADayCannotBeShownNothingMoves) {
    writeFile(term("V240315.txt"), "g1\r\n");
    writeFile(term("S240315.txt"), "w1\r\n");
    journals.DateEdit1Change(year{2024} / 3 / 15);

    const struct {
        const char* name;
        std::function<void()> breakIt;
    } cases[] = {
        {"no TERM folder", [&] { std::filesystem::rename(dir.file("TERM"), dir.file("T2")); }},
        {"weight file is a folder",
         [&] {
             std::filesystem::create_directory(term("S240316.txt"));
             writeFile(term("V240316.txt"), "other\r\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        EXPECT_THROW(journals.DateEdit1Change(year{2024} / 3 / 16), framework::FileError);
        EXPECT_EQ(grading.lines, Lines{"g1"});
        EXPECT_EQ(weight.lines, Lines{"w1"});
        EXPECT_EQ(fields.GradingJournalPath, term("V240315.txt"));
        EXPECT_EQ(fields.WeightJournalPath, term("S240315.txt"));
        if (std::filesystem::exists(dir.file("T2")))
            std::filesystem::rename(dir.file("T2"), dir.file("TERM"));
    }
    EXPECT_EQ(readFile(term("V240316.txt")), "other\r\n");
}

TEST_F(DailyJournalsTest, ViewsWithoutLinesHaveNoLastLine) {
    EXPECT_EQ(lastLineOrEmpty(grading), "");
    grading.lines = {"a", "b"};
    EXPECT_EQ(lastLineOrEmpty(grading), "b");
}
