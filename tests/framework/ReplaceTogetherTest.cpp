// Files replaced as one, and the folder as a crash leaves it at each step: the next finish
// always ends with all files old or all new, and only temporary files of ours are removed.

#include "framework/ReplaceTogether.h"

#include "TempDir.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string nameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

bool isAorB(std::string_view name) {
    return name == "a.txt" || name == "b.txt" || name == "ab.pair";
}

class ReplaceTogether : public ::testing::Test {
protected:
    TempDir dir;
    const std::string a = dir.file("a.txt");
    const std::string b = dir.file("b.txt");
    const std::string marker = dir.file("ab.pair");

    void SetUp() override {
        writeFile(a, "old a");
        writeFile(b, "old b");
    }
};

TEST_F(ReplaceTogether, ReplacesEveryFileAndLeavesOnlyThem) {
    framework::replaceFilesTogether({{a, "new a"}, {b, "new b"}}, marker);
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
    // A file that did not exist yet is created.
    framework::replaceFilesTogether({{a, ""}, {dir.file("c.txt"), "c"}}, marker);
    EXPECT_EQ(readFile(a), "");
    EXPECT_EQ(readFile(dir.file("c.txt")), "c");
}

// The folder as a crash leaves it after each step; finishing it and removing the leftovers
// gives all old or all new.
TEST_F(ReplaceTogether, ACrashAtAnyStepEndsAllOldOrAllNew) {
    enum Step { WrittenOnly, Marked, FirstInPlace, BothInPlace };
    const struct {
        const char* name;
        Step step;
        bool isNew;
    } cases[] = {
        {"temporary files written, no marker yet", WrittenOnly, false},
        {"marker written", Marked, true},
        {"first file in place", FirstInPlace, true},
        {"both in place, marker not yet removed", BothInPlace, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(a, "old a");
        writeFile(b, "old b");
        const std::string ta = framework::writeTemporaryBeside(a, "new a");
        const std::string tb = framework::writeTemporaryBeside(b, "new b");
        if (c.step >= Marked)
            framework::saveLines(marker, {nameOf(ta), nameOf(tb)});
        if (c.step >= FirstInPlace)
            framework::putInPlace(ta, a);
        if (c.step >= BothInPlace)
            framework::putInPlace(tb, b);

        EXPECT_EQ(framework::finishInterruptedReplacement(marker), c.step >= Marked);
        framework::removeLeftoverTemporaries(dir.path(), isAorB);
        EXPECT_EQ(readFile(a), c.isNew ? "new a" : "old a");
        EXPECT_EQ(readFile(b), c.isNew ? "new b" : "old b");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
    }
}

TEST_F(ReplaceTogether, AMarkerLeftByAFailedAttemptIsFinishedBeforeTheNextReplacement) {
    const std::string ta = framework::writeTemporaryBeside(a, "second a");
    const std::string tb = framework::writeTemporaryBeside(b, "second b");
    framework::saveLines(marker, {nameOf(ta), nameOf(tb)});
    framework::replaceFilesTogether({{a, "third a"}}, marker);
    EXPECT_EQ(readFile(a), "third a");
    EXPECT_EQ(readFile(b), "second b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ReplaceTogether, AFileThatCannotBeWrittenLeavesEveryTargetAsItWas) {
    std::filesystem::permissions(b, std::filesystem::perms::owner_read);
    EXPECT_THROW(framework::replaceFilesTogether({{a, "new a"}, {b, "new b"}}, marker),
                 framework::FileError);
    EXPECT_EQ(readFile(a), "old a");
    EXPECT_EQ(readFile(b), "old b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ReplaceTogether, ARenameThatFailsKeepsTheMarkerUntilItCanBeFinished) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine lets a file be moved over a folder, so the rename does not fail";
#endif
    const std::string ta = framework::writeTemporaryBeside(a, "new a");
    const std::string tb = framework::writeTemporaryBeside(b, "new b");
    framework::saveLines(marker, {nameOf(ta), nameOf(tb)});
    // b's place is taken by a folder for now: nothing may be lost meanwhile.
    std::filesystem::remove(b);
    std::filesystem::create_directory(b);
    writeFile(b + "/x", "");
    EXPECT_THROW(framework::finishInterruptedReplacement(marker), framework::FileError);
    EXPECT_TRUE(framework::fileExists(marker));
    EXPECT_TRUE(framework::fileExists(tb));
    std::filesystem::remove_all(b);
    EXPECT_TRUE(framework::finishInterruptedReplacement(marker));
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
}

TEST_F(ReplaceTogether, NamesInAMarkerThatAreNotOurTemporaryFilesArePassedOver) {
    std::filesystem::create_directory(dir.file("sub"));
    writeFile(dir.file("sub/a.txt.abcdef"), "elsewhere");
    writeFile(dir.file("notes.txt"), "keep");
    framework::saveLines(marker, {"notes.txt", "sub/a.txt.abcdef", "../a.txt.abcdef", ""});
    EXPECT_TRUE(framework::finishInterruptedReplacement(marker));
    EXPECT_EQ(readFile(dir.file("notes.txt")), "keep");
    EXPECT_EQ(readFile(dir.file("sub/a.txt.abcdef")), "elsewhere");
    EXPECT_EQ(readFile(a), "old a");
    EXPECT_FALSE(framework::fileExists(marker));
}

TEST_F(ReplaceTogether, EveryMarkerOfAFolderIsFinished) {
    const std::string ta = framework::writeTemporaryBeside(a, "new a");
    framework::saveLines(dir.file("1.pair"), {nameOf(ta)});
    const std::string tb = framework::writeTemporaryBeside(b, "new b");
    framework::saveLines(dir.file("2.pair"), {nameOf(tb)});
    writeFile(dir.file("other.list"), nameOf(ta) + "\r\n");
    framework::finishInterruptedReplacements(
        dir.path(), [](std::string_view name) { return name.ends_with(".pair"); });
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt", "other.list"}));
}

TEST(TemporaryFileNames, AreTheTargetsNameAPointAndSixLettersOrDigits) {
    const struct {
        const char* name;
        const char* target;
    } cases[] = {
        {"V240315.txt.a1B2c3", "V240315.txt"},
        {"di300.ini.XXXXXX", "di300.ini"},
        {"V240315.txt.a1B2c", ""},
        {"V240315.txt.a1B2c3d", ""},
        {"V240315.txt.a1-2c3", ""},
        {"V240315.txt_a1B2c3", ""},
        {".a1B2c3", ""},
        {"V240315.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::targetOfTemporaryName(c.name), c.target) << c.name;
    // What safe replacement makes has that form.
    TempDir dir;
    const std::string temporary = framework::writeTemporaryBeside(dir.file("V240315.txt"), "x");
    EXPECT_EQ(framework::targetOfTemporaryName(nameOf(temporary)), "V240315.txt");
}

TEST(LeftoverTemporaries, OnlyOursGo) {
    TempDir dir;
    for (const char* name : {"a.txt", "a.txt.Ab12cd", "b.txt.zzzzzz", "ab.pair.q1w2e3",
                             "notes.txt.Ab12cd", "a.txt.Ab12c", "a.txt.bak", "b.txt"})
        writeFile(dir.file(name), "x");
    std::filesystem::create_directory(dir.file("a.txt.folder"));
    std::set<std::string> kept = {"a.txt", "notes.txt.Ab12cd", "a.txt.Ab12c", "a.txt.bak",
                                  "b.txt", "a.txt.folder"};
#ifndef _WIN32
    std::filesystem::create_symlink(dir.file("a.txt"), dir.file("a.txt.link01"));
    kept.insert("a.txt.link01");
#endif
    EXPECT_EQ(framework::removeLeftoverTemporaries(dir.path(), isAorB), 3);
    EXPECT_EQ(namesIn(dir.path()), kept);
    // A folder that is not there is nothing to tidy.
    EXPECT_EQ(framework::removeLeftoverTemporaries(dir.file("missing"), isAorB), 0);
}

} // namespace
