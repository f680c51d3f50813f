/*
 * Tests DailyJournals, which maps a date to a grading (V) and weight (S) journal in the TERM
 * folder. On each date change it loads both into in-memory views and creates any missing file
 * empty, and it saves both as a pair. Saving writes temporaries beside the targets plus a pair
 * marker, so a later load of any day can finish a pair a crash interrupted and remove the
 * leftovers it recognises by name. The fixture points AppDir at a temporary folder that already
 * holds TERM and can stage a crash between the pair's two renames. When a day cannot be loaded,
 * the views are emptied and the paths cleared.
 */
#include "instrument/DailyJournals.h"

#include "TempDir.h"
#include "framework/Clock.h"
#include "framework/ErrorReport.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using namespace instrument;
using namespace std::chrono;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

using Lines = std::vector<std::string>;
// The platform's separator as a string, so the expected paths match on Windows and POSIX alike.
const std::string kSep(1, framework::kPathSeparator);

class DailyJournalsTest : public ::testing::Test {
protected:
    TempDir dir;
    WorkingFields fields;
    MemoryJournalView grading;
    MemoryJournalView weight;
    // Declared after fields and both views, so those members are built before journals is
    // constructed with them.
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
    void crashBetweenTheTwoRenames(year_month_day day, const std::string& gradingBytes,
                                   const std::string& weightBytes) {
        // Both temporaries are written first, and the marker lists their bare file names. Moving
        // only the grading file into place leaves the state right after the first rename.
        const std::string gradingPath = DailyJournals::gradingJournalPath(fields.AppDir, day);
        const std::string g = framework::writeTemporaryBeside(gradingPath, gradingBytes);
        const std::string w = framework::writeTemporaryBeside(
            DailyJournals::weightJournalPath(fields.AppDir, day), weightBytes);
        const auto name = [](const std::string& path) {
            return std::filesystem::path(path).filename().string();
        };
        framework::saveLines(DailyJournals::pairMarkerPath(fields.AppDir, day), {name(g), name(w)});
        framework::putInPlace(g, gradingPath);
    }
    // Scans every regular file because stuck bytes may remain under a temporary name the test
    // cannot predict.
    bool someFileInTermHolds(const std::string& bytes) const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("TERM")))
            if (entry.is_regular_file() && readFile(entry.path().string()) == bytes)
                return true;
        return false;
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
        // A trailing separator on AppDir gets no second one: "/st/" plus TERM. Two-digit year,
        // month and day, zero-padded: 2009 gives 09, 2000 gives 00.
        EXPECT_EQ(DailyJournals::gradingJournalPath("/st/", c.date), "/st/TERM" + kSep + c.grading);
        EXPECT_EQ(DailyJournals::weightJournalPath("/st/", c.date), "/st/TERM" + kSep + c.weight);
    }
}

TEST_F(DailyJournalsTest, ExistingFilesReplaceBothViewsWhateverTheirLineEnds) {
    // CR LF, a lone CR and LF all end lines; a final LF adds no empty line, a blank line in the
    // middle stays, and a last line without an ending is still read.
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
    // The 16th has no files, so both are created empty and both views clear instead of keeping the
    // 15th's lines.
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

// Only the weight file is missing: it is created empty, while the existing grading file is read
// and not overwritten.
TEST_F(DailyJournalsTest, OnlyTheMissingFileOfADayIsCreated) {
    writeFile(term("V240315.txt"), "g1\r\n");
    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, Lines{"g1"});
    EXPECT_TRUE(weight.lines.empty());
    EXPECT_EQ(readFile(term("S240315.txt")), "");
}

// A day that cannot be loaded shows no lines at all, never the day shown before, and a save
// then writes into no day's files.
TEST_F(DailyJournalsTest, WhenADayCannotBeLoadedTheViewsShowNoDay) {
    writeFile(term("V240315.txt"), "g1\r\n");
    writeFile(term("S240315.txt"), "w1\r\n");

    const struct {
        const char* name;
        std::function<void()> breakIt;
    } cases[] = {
        {"no TERM folder", [&] { std::filesystem::rename(dir.file("TERM"), dir.file("T2")); }},
        {"weight file is a folder",
         [&] {
             // A folder where the weight file belongs makes the load fail even though that day's
             // grading file is readable; its "other" line must not appear.
             std::filesystem::create_directory(term("S240316.txt"));
             writeFile(term("V240316.txt"), "other\r\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journals.DateEdit1Change(year{2024} / 3 / 15);
        c.breakIt();
        EXPECT_THROW(journals.DateEdit1Change(year{2024} / 3 / 16), framework::FileError);
        // After the failure both views are empty and both paths cleared, so no day's files are
        // linked to what is shown.
        EXPECT_TRUE(grading.lines.empty());
        EXPECT_TRUE(weight.lines.empty());
        EXPECT_EQ(fields.GradingJournalPath, "");
        EXPECT_EQ(fields.WeightJournalPath, "");
        grading.lines = {"typed"};
        weight.lines = {"typed"};
        // With the paths cleared, saving throws instead of writing the typed lines into the 15th
        // or the 16th.
        EXPECT_THROW(journals.saveBoth(), framework::FileError);
        // Only the first case moved TERM away, so it is moved back before the 15th's files are
        // read.
        if (std::filesystem::exists(dir.file("T2")))
            std::filesystem::rename(dir.file("T2"), dir.file("TERM"));
        EXPECT_EQ(readFile(term("V240315.txt")), "g1\r\n");
        EXPECT_EQ(readFile(term("S240315.txt")), "w1\r\n");
    }
    // The 16th's grading file still holds its own bytes; the failed save wrote nothing over it.
    EXPECT_EQ(readFile(term("V240316.txt")), "other\r\n");
}

// Another day's pair that cannot be finished (a folder where its weight journal should be) is
// told once, its new bytes stay on disk, and it holds no other day.
TEST_F(DailyJournalsTest, AnotherDaysStuckPairIsToldOnceAndHoldsNoDay) {
    std::vector<std::string> reports;
    framework::setErrorReporter([&](const std::string& text) { reports.push_back(text); });
    writeFile(term("V240314.txt"), "");
    writeFile(term("S240314.txt"), "");
    // The 14th's pair is interrupted, and a non-empty folder then takes the weight target's place,
    // so its second rename can never finish.
    crashBetweenTheTwoRenames(year{2024} / 3 / 14, "x\r\n", "y\r\n");
    std::filesystem::remove(term("S240314.txt"));
    std::filesystem::create_directory(term("S240314.txt"));
    writeFile(term("S240314.txt/x"), "");

    // Loading three times, the 15th twice, must report the stuck pair only once, and each load
    // still points the paths at its own day.
    for (const auto day : {year{2024} / 3 / 15, year{2024} / 3 / 16, year{2024} / 3 / 15}) {
        journals.DateEdit1Change(day);
        EXPECT_EQ(fields.GradingJournalPath, DailyJournals::gradingJournalPath(dir.path(), day));
    }
    grading.lines = {"g1"};
    weight.lines = {"w1"};
    journals.saveBoth();
    EXPECT_EQ(readFile(term("V240315.txt")), "g1\r\n");
    // The reporter is reset before the ASSERT, so an early return cannot leave it pointing at this
    // test's local vector.
    framework::setErrorReporter(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], testing::HasSubstr("S240314.txt"));
    EXPECT_TRUE(someFileInTermHolds("y\r\n"));
}

TEST_F(DailyJournalsTest, BothJournalsAreSavedAsOneAndNothingElseStays) {
    journals.DateEdit1Change(year{2024} / 3 / 15);
    grading.lines = {"g1", "g2"};
    weight.lines = {"w1", "w2"};
    journals.saveBoth();
    EXPECT_EQ(readFile(term("V240315.txt")), "g1\r\ng2\r\n");
    EXPECT_EQ(readFile(term("S240315.txt")), "w1\r\nw2\r\n");
    // Only the two targets remain: no temporary or pair marker outlives a finished save.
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
    // Two interrupted pairs; loading only the 15th must finish the 14th's as well, which is why
    // S240314.txt ends up holding "y".
    crashBetweenTheTwoRenames(year{2024} / 3 / 15, "g1\r\ng2\r\n", "w1\r\nw2\r\n");
    crashBetweenTheTwoRenames(year{2024} / 3 / 14, "x\r\n", "y\r\n");
    // These match a day journal's or marker's name followed by the temporary suffix, so they are
    // removed.
    const std::set<std::string> leftovers = {"V240316.txt.di300-tmp-Ab12cd",
                                             "S991230.txt.di300-tmp-000000",
                                             "240315.di300-pair.di300-tmp-q1w2e3"};
    // Each differs from that form in some way: wrong prefix or letter, a seven-digit date, another
    // suffix, or the older ".pair" naming. All of them must stay.
    const std::set<std::string> foreign = {"notes.txt.di300-tmp-Ab12cd",
                                           "V240315.txt.bak",
                                           "X240315.txt.di300-tmp-Ab12cd",
                                           "V2403155.txt.di300-tmp-Ab12cd",
                                           "readme.txt",
                                           "V240315.txt.backup",
                                           "S240315.txt.mentes",
                                           "V240315.txt.regi01",
                                           "240315.pair.q1w2e3"};
    for (const auto& names : {leftovers, foreign})
        for (const std::string& name : names)
            writeFile(term(name), "?");

    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, (Lines{"g1", "g2"}));
    EXPECT_EQ(weight.lines, (Lines{"w1", "w2"}));
    EXPECT_EQ(readFile(term("S240314.txt")), "y\r\n");
    std::set<std::string> expected = {"V240315.txt", "S240315.txt", "V240314.txt", "S240314.txt"};
    expected.insert(foreign.begin(), foreign.end());
    // The expected set holds no marker either, so finishing a pair removes its marker.
    EXPECT_EQ(termNames(), expected);
}

TEST_F(DailyJournalsTest, ViewsWithoutLinesHaveNoLastLine) {
    // A view with no lines yields an empty string, not an error.
    EXPECT_EQ(lastLineOrEmpty(grading), "");
    grading.lines = {"a", "b"};
    EXPECT_EQ(lastLineOrEmpty(grading), "b");
}

// What a station version before the mark left after a crash between its two renames: its
// marker is finished as that version would have finished it. Files of its temporary form that
// no such marker names may be the operator's and stay, as does a ".pair" file of any other
// content.
TEST_F(DailyJournalsTest, AnOlderVersionsInterruptedPairIsCompletedAndNothingElseOfItsFormGoes) {
    writeFile(term("V240315.txt"), "g1\r\ng2\r\n");
    writeFile(term("S240315.txt"), "w1\r\n");
    writeFile(term("S240315.txt.q1w2e3"), "w1\r\nw2\r\n");
    // The older marker names a grading temporary that is already in place and therefore absent,
    // and the weight temporary S240315.txt.q1w2e3, which finishing moves into place.
    writeFile(term("240315.pair"), "V240315.txt.a1b2c3\r\nS240315.txt.q1w2e3\r\n");
    const std::set<std::string> kept = {"V240315.txt.regi01", "S240314.txt.Ab12cd", "240314.pair",
                                        "V240314.txt.Ab12cd"};
    for (const std::string& name : kept)
        writeFile(term(name), "x");
    // This marker names notes.txt, which is not a journal temporary, so the marker and the files
    // it names all stay untouched.
    writeFile(term("240314.pair"), "V240314.txt.Ab12cd\r\nnotes.txt\r\n");

    journals.DateEdit1Change(year{2024} / 3 / 15);
    EXPECT_EQ(grading.lines, (Lines{"g1", "g2"}));
    EXPECT_EQ(weight.lines, (Lines{"w1", "w2"}));
    std::set<std::string> expected = {"V240315.txt", "S240315.txt"};
    expected.insert(kept.begin(), kept.end());
    EXPECT_EQ(termNames(), expected);
    EXPECT_EQ(readFile(term("V240314.txt.Ab12cd")), "x");
}
