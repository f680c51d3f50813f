// Files replaced as one, and the folder as a crash leaves it at each step: the next finish
// always ends with all files old or all new, and only temporary files of ours are removed.

#include "framework/ReplaceTogether.h"

#include "TempDir.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Names of the folder's direct entries, files and folders alike, used to show that no temporary
// file or marker is left behind.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string nameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Names the targets whose temporary files removeLeftoverTemporaries may delete: the two files and
// the marker.
bool isAorB(std::string_view name) {
    return name == "a.txt" || name == "b.txt" || name == "ab.pair";
}

// Each test gets a fresh folder with a.txt and b.txt holding their old contents. The marker
// ab.pair does not exist until a step writes it.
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

// A replacement that succeeds leaves only its targets in the folder, because its temporary files
// have been moved into place and its marker removed.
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
    // The steps follow the order a replacement takes: write the temporary files, name them in the
    // marker, then move each one into place. The marker is the point of no return: before it
    // exists the old files win, and from then on finishing moves the rest in.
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
    // Each case restores the old contents, since the previous case left the new ones.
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

        // Finishing reports whether there was a marker to act on. In the WrittenOnly case there is
        // none, so the temporary files stay until the leftover sweep removes them.
        EXPECT_EQ(framework::finishInterruptedReplacement(marker), c.step >= Marked);
        framework::removeLeftoverTemporaries(dir.path(), isAorB);
        EXPECT_EQ(readFile(a), c.isNew ? "new a" : "old a");
        EXPECT_EQ(readFile(b), c.isNew ? "new b" : "old b");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
    }
}

// The marker names temporaries holding "second" contents for both files. Replacing a alone first
// finishes that marker, so b gets its second contents while a goes on to its third.
TEST_F(ReplaceTogether, AMarkerLeftByAFailedAttemptIsFinishedBeforeTheNextReplacement) {
    const std::string ta = framework::writeTemporaryBeside(a, "second a");
    const std::string tb = framework::writeTemporaryBeside(b, "second b");
    framework::saveLines(marker, {nameOf(ta), nameOf(tb)});
    framework::replaceFilesTogether({{a, "third a"}}, marker);
    EXPECT_EQ(readFile(a), "third a");
    EXPECT_EQ(readFile(b), "second b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

// A target that cannot be replaced moves nothing: both targets stay as they were and in step,
// and the new contents wait in their temporary files, named by the marker, until a later
// replacement or finish can put them in place.
TEST_F(ReplaceTogether, ATargetThatCannotBeReplacedMovesNothingAndKeepsTheNewBytes) {
    // Each case blocks b in a way that stops it from being replaced, and later lifts that block.
    const struct {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
    } cases[] = {
        {"read-only file",
         [&] { std::filesystem::permissions(b, std::filesystem::perms::owner_read); },
         [&] {
             std::filesystem::permissions(b, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
         }},
        {"folder in its place",
         [&] {
             std::filesystem::remove(b);
             std::filesystem::create_directory(b);
             writeFile(b + "/x", "");
         },
         [&] { std::filesystem::remove_all(b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(a, "old a");
        c.block();
        // a itself could be replaced, yet it keeps its old contents because the failure on b comes
        // before anything moves.
        EXPECT_THROW(framework::replaceFilesTogether({{a, "new a"}, {b, "new b"}}, marker),
                     framework::FileError);
        EXPECT_EQ(readFile(a), "old a");
        // The marker lists the temporary files in the order the pairs are given, so kept[0]
        // belongs to a and kept[1] to b.
        const std::vector<std::string> kept = framework::loadLines(marker);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(readFile(dir.file(kept[0])), "new a");
        EXPECT_EQ(readFile(dir.file(kept[1])), "new b");

        // Still blocked: the next save takes the place of the stuck one, and keeps its bytes.
        EXPECT_THROW(framework::replaceFilesTogether({{a, "newer a"}, {b, "newer b"}}, marker),
                     framework::FileError);
        EXPECT_EQ(readFile(a), "old a");
        // The stuck temporary file of b is still on disk with its bytes after the second attempt.
        // The marker now names the newer ones, as the finish below shows.
        EXPECT_EQ(readFile(dir.file(kept[1])), "new b");
        c.unblock();
        EXPECT_TRUE(framework::finishInterruptedReplacement(marker));
        EXPECT_EQ(readFile(a), "newer a");
        EXPECT_EQ(readFile(b), "newer b");
        // A later save that succeeds takes every temporary file of its targets with it.
        framework::replaceFilesTogether({{a, "old a"}, {b, "old b"}}, marker);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
    }
}

// A stuck marker that names a file this replacement leaves alone is not superseded by it.
TEST_F(ReplaceTogether, AStuckMarkerIsSupersededOnlyByAReplacementOfAllItsFiles) {
    // b is a folder, so the first replacement fails and leaves a marker naming temporaries for
    // both a and b.
    std::filesystem::remove(b);
    std::filesystem::create_directory(b);
    EXPECT_THROW(framework::replaceFilesTogether({{a, "new a"}, {b, "new b"}}, marker),
                 framework::FileError);
    // This replacement touches only a, so it cannot take the marker's place. It has to finish the
    // marker first, which still fails on b, so it throws too.
    EXPECT_THROW(framework::replaceFilesTogether({{a, "newer a"}}, marker), framework::FileError);
    EXPECT_EQ(readFile(a), "old a");
    std::filesystem::remove(b);
    // With the folder gone, the stuck marker is finished first, which gives b "new b"; then a is
    // replaced on its own.
    framework::replaceFilesTogether({{a, "newer a"}}, marker);
    EXPECT_EQ(readFile(a), "newer a");
    EXPECT_EQ(readFile(b), "new b");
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
    // The rename over the folder fails, and both the marker and b's temporary file stay, so the
    // new contents are not lost.
    EXPECT_THROW(framework::finishInterruptedReplacement(marker), framework::FileError);
    EXPECT_TRUE(framework::fileExists(marker));
    EXPECT_TRUE(framework::fileExists(tb));
    std::filesystem::remove_all(b);
    // Once b's place is free, the same marker finishes and the call returns true.
    EXPECT_TRUE(framework::finishInterruptedReplacement(marker));
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
}

TEST_F(ReplaceTogether, NamesInAMarkerThatAreNotOurTemporaryFilesArePassedOver) {
    std::filesystem::create_directory(dir.file("sub"));
    writeFile(dir.file("sub/a.txt.di300-tmp-abcdef"), "elsewhere");
    writeFile(dir.file("notes.txt"), "keep");
    writeFile(dir.file("a.txt.backup"), "operator's");
    // Every name here is passed over: an ordinary file, an operator's copy, a temporary in a
    // subfolder, one reached through the parent folder, and an empty line. Finishing moves none of
    // them and removes none, but it still removes the marker.
    framework::saveLines(marker, {"notes.txt", "a.txt.backup", "sub/a.txt.di300-tmp-abcdef",
                                  "../a.txt.di300-tmp-abcdef", ""});
    EXPECT_TRUE(framework::finishInterruptedReplacement(marker));
    EXPECT_EQ(readFile(dir.file("notes.txt")), "keep");
    EXPECT_EQ(readFile(dir.file("a.txt.backup")), "operator's");
    EXPECT_EQ(readFile(dir.file("sub/a.txt.di300-tmp-abcdef")), "elsewhere");
    EXPECT_EQ(readFile(a), "old a");
    EXPECT_FALSE(framework::fileExists(marker));
}

TEST_F(ReplaceTogether, EveryMarkerOfAFolderIsFinished) {
    const std::string ta = framework::writeTemporaryBeside(a, "new a");
    // Two markers each name one temporary file. other.list names ta in the same form but does not
    // match the predicate.
    framework::saveLines(dir.file("1.pair"), {nameOf(ta)});
    const std::string tb = framework::writeTemporaryBeside(b, "new b");
    framework::saveLines(dir.file("2.pair"), {nameOf(tb)});
    writeFile(dir.file("other.list"), nameOf(ta) + "\r\n");
    // Every marker the predicate accepts is finished and removed, and other.list is left in place.
    framework::finishInterruptedReplacements(
        dir.path(), [](std::string_view name) { return name.ends_with(".pair"); });
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt", "other.list"}));
}

// targetOfTemporaryName accepts only the target's name, then ".di300-tmp-", then exactly six
// letters or digits, and returns the target. Any other form gives an empty string, including five
// or seven characters, a '-' among the six, or an empty target. targetOfOlderTemporaryName accepts
// the older forms shown, with .backup, .mentes or .regi01 after the target.
TEST(TemporaryFileNames, AreTheTargetsNameTheMarkAndSixLettersOrDigits) {
    const struct {
        const char* name;
        const char* target;
        const char* olderTarget;
    } cases[] = {
        {"V240315.txt.di300-tmp-a1B2c3", "V240315.txt", ""},
        {"di300.ini.di300-tmp-XXXXXX", "di300.ini", ""},
        {"V240315.txt.di300-tmp-a1B2c", "", ""},
        {"V240315.txt.di300-tmp-a1B2c3d", "", ""},
        {"V240315.txt.di300-tmp-a1-2c3", "", ""},
        {"V240315.txt.di300-tmpa1B2c3", "", ""},
        {".di300-tmp-a1B2c3", "", ""},
        // What operators name their own copies, and what versions before the mark wrote.
        {"V240315.txt.backup", "", "V240315.txt"},
        {"S240315.txt.mentes", "", "S240315.txt"},
        {"V240315.txt.regi01", "", "V240315.txt"},
        {"di300.ini.backup", "", "di300.ini"},
        {"M240315.txt.backup", "", "M240315.txt"},
        {"V240315.txt_a1B2c3", "", ""},
        {".a1B2c3", "", ""},
        {"V240315.txt", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framework::targetOfTemporaryName(c.name), c.target) << c.name;
        EXPECT_EQ(framework::targetOfOlderTemporaryName(c.name), c.olderTarget) << c.name;
    }
    // What safe replacement makes has that form.
    TempDir dir;
    // A temporary file made by writeTemporaryBeside must parse back to its target.
    const std::string temporary = framework::writeTemporaryBeside(dir.file("V240315.txt"), "x");
    EXPECT_EQ(framework::targetOfTemporaryName(nameOf(temporary)), "V240315.txt");
}

// Three entries are removed: the well-formed temporaries of a.txt, b.txt and ab.pair. The rest
// stay: the temporary of notes.txt, which isAorB refuses; the one with five characters; the
// older-style copies; and a folder with the temporary form.
TEST(LeftoverTemporaries, OnlyOursGo) {
    TempDir dir;
    for (const char* name :
         {"a.txt", "a.txt.di300-tmp-Ab12cd", "b.txt.di300-tmp-zzzzzz", "ab.pair.di300-tmp-q1w2e3",
          "notes.txt.di300-tmp-Ab12cd", "a.txt.di300-tmp-Ab12c", "a.txt.bak", "a.txt.backup",
          "b.txt.regi01", "b.txt"})
        writeFile(dir.file(name), "x");
    std::filesystem::create_directory(dir.file("a.txt.di300-tmp-folder"));
    std::set<std::string> kept = {"a.txt",
                                  "notes.txt.di300-tmp-Ab12cd",
                                  "a.txt.di300-tmp-Ab12c",
                                  "a.txt.bak",
                                  "a.txt.backup",
                                  "b.txt.regi01",
                                  "b.txt",
                                  "a.txt.di300-tmp-folder"};
#ifndef _WIN32
    // A symbolic link in the temporary form is kept as well, like the folder.
    std::filesystem::create_symlink(dir.file("a.txt"), dir.file("a.txt.di300-tmp-link01"));
    kept.insert("a.txt.di300-tmp-link01");
#endif
    EXPECT_EQ(framework::removeLeftoverTemporaries(dir.path(), isAorB), 3);
    EXPECT_EQ(namesIn(dir.path()), kept);
    // A folder that is not there is nothing to tidy.
    EXPECT_EQ(framework::removeLeftoverTemporaries(dir.file("missing"), isAorB), 0);
}

} // namespace
