#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(SafeFile, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir.file("journal.txt");
    framework::replaceFileSafely(path, "first");
    framework::replaceFileSafely(path, "second\r\n");
    EXPECT_EQ(readFile(path), "second\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeFile, MissingFolderNamesPathAndReason) {
    TempDir dir;
    const auto path = dir.file("TERM/V240315.txt");
    try {
        framework::replaceFileSafely(path, "x");
        FAIL() << "expected a file error";
    } catch (const framework::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
}

TEST(SafeFile, ReadOnlyFileIsLeftByteForByte) {
    TempDir dir;
    const auto path = dir.file("di300.ini");
    writeFile(path, "[Terminal]\r\nPort=COM1\r\n");
    ::chmod(path.c_str(), 0444);
    EXPECT_THROW(framework::replaceFileSafely(path, "new"), framework::FileError);
    EXPECT_EQ(readFile(path), "[Terminal]\r\nPort=COM1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeFile, ReadOnlyFolderIsRefusedAndItsFileKept) {
    TempDir dir;
    const auto folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    const auto path = folder + "/di300.ini";
    writeFile(path, "old");
    ::chmod(folder.c_str(), 0555);
    EXPECT_THROW(framework::replaceFileSafely(path, "new"), framework::FileError);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(SafeFile, KeepsPermissionsOfTheReplacedFile) {
    TempDir dir;
    const auto path = dir.file("f.txt");
    writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    framework::replaceFileSafely(path, "new");
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFile, ReadingAMissingFileNamesPathAndReason) {
    TempDir dir;
    const auto path = dir.file("nothing.txt");
    EXPECT_FALSE(framework::fileExists(path));
    try {
        framework::readWholeFile(path);
        FAIL() << "expected a file error";
    } catch (const framework::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + path + "\". No such file or directory");
    }
}

TEST(SafeFile, LinesRoundTripWithCrLf) {
    TempDir dir;
    const auto path = dir.file("S240315.txt");
    writeFile(path, "a\nb\n");
    const auto lines = framework::loadLines(path);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    framework::saveLines(path, lines);
    EXPECT_EQ(readFile(path), "a\r\nb\r\n");
    framework::saveLines(path, {});
    EXPECT_EQ(readFile(path), "");
}

} // namespace
