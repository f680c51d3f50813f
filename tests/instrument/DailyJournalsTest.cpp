#include "instrument/DailyJournals.h"

#include "TempDir.h"
#include "framework/Clock.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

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
    std::set<std::string> termNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("TERM")))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The folder as a crash leaves it in the middle of saving a day's pair: both new files
    // written, the marker naming them, and the grading one already in place.
    void crashBetweenTheTwoRenames(const std::string& yymmdd, const std::string& gradingBytes,
                                   const std::string& weightBytes) {
        const std::string gradingPath = term("V" + yymmdd + ".txt");
        const std::string g = framework::writeTemporaryBeside(gradingPath, gradingBytes);
        const std::string w =
            framework::writeTemporaryBeside(term("S" + yymmdd + ".txt"), weightBytes);
        const auto name = [](const std::string& path) {
            return std::filesystem::path(path).filename().string();
        };
        framework::saveLines(term(yymmdd + ".pair"), {name(g), name(w)});
        framework::putInPlace(g, gradingPath);
    }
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

TEST_F(DailyJournalsTest, BothJournalsAreSavedAsOneAndNothingElseStays) {
    journals.DateEdit1Change(year{2024} / 3 / 15);
    grading.lines = {"g1", "g2"};
    weight.lines = {"w1", "w2"};
    journals.saveBoth();
    EXPECT_EQ(readFile(term("V240315.txt")), "g1\r\ng2\r\n");
    EXPECT_EQ(readFile(term("S240315.txt")), "w1\r\nw2\r\n");
    EXPECT_EQ(termNames(), (std::set<std::string>{"V240315.txt", "S240315.txt"}));
}

// A crash between the two journals' renames: loading the day completes the pair, of that
// day and of any other, so the views and files stay in step; the temporary files that crashes
// left are removed, and only those.
TEST_F(DailyJournalsTest, LoadingADayCompletesAnInterruptedPairAndRemovesLeftovers) {
    writeFile(term("V240315.txt"), "g1\r\n");
    writeFile(term("S240315.txt"), "w1\r\n");
    writeFile(term("V240314.txt"), "");
    writeFile(term("S240314.txt"), "");
    crashBetweenTheTwoRenames("240315", "g1\r\ng2\r\n", "w1\r\nw2\r\n");
    crashBetweenTheTwoRenames("240314", "x\r\n", "y\r\n");
    const std::set<std::string> leftovers = {"V240316.txt.Ab12cd", "S991230.txt.000000",
                                             "240315.pair.q1w2e3"};
    const std::set<std::string> foreign = {"notes.txt.Ab12cd", "V240315.txt.bak",
                                           "X240315.txt.Ab12cd", "V2403155.txt.Ab12cd",
                                           "readme.txt"};
    for (const auto& names : {leftovers, foreign})
        for (const std::string& name : names)
            writeFile(term(name), "?");

    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, (Lines{"g1", "g2"}));
    EXPECT_EQ(weight.lines, (Lines{"w1", "w2"}));
    EXPECT_EQ(readFile(term("S240314.txt")), "y\r\n");
    std::set<std::string> expected = {"V240315.txt", "S240315.txt", "V240314.txt", "S240314.txt"};
    expected.insert(foreign.begin(), foreign.end());
    EXPECT_EQ(termNames(), expected);
}

TEST_F(DailyJournalsTest, ViewsWithoutLinesHaveNoLastLine) {
    EXPECT_EQ(lastLineOrEmpty(grading), "");
    grading.lines = {"a", "b"};
    EXPECT_EQ(lastLineOrEmpty(grading), "b");
}
