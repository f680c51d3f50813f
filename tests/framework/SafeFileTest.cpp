/*
 * Tests replacing a file's whole content through a temporary file written beside it. On success
 * only the target remains; on failure a FileError names the path and the system's reason, and the
 * target is left as it was. Further tests check that the replaced file's permissions or attributes
 * carry over, and on Windows that backslash paths and narrow code-page paths work. Windows tests
 * can swap the replace and move calls through windowsFileCalls to force failures. Reading a
 * missing file and the CR LF line helpers are covered too.
 */
#include "framework/SafeFile.h"

#include "TempDir.h"
#include "Wine.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/NativePath.h"
#include "framework/SystemError.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#ifdef _WIN32
#include "framework/TemporaryFiles.h"
#include "framework/WindowsFileCalls.h"

#include <windows.h>
#endif

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

// The system's reasons as its own message texts give them.
#ifdef _WIN32
const std::string kNoFolder = framework::systemErrorText(ERROR_PATH_NOT_FOUND);
// On Windows the reasons come from systemErrorText, so expected messages match the system's own
// wording; on POSIX both cases are the same errno text.
const std::string kNoFile = framework::systemErrorText(ERROR_FILE_NOT_FOUND);
#else
const std::string kNoFolder = "No such file or directory";
const std::string kNoFile = "No such file or directory";
#endif

// Sets the permission bits to read-only for owner, group and others, removing every write bit.
void makeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(SafeFile, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir.file("journal.txt");
    framework::replaceFileSafely(path, "first");
    framework::replaceFileSafely(path, "second\r\n");
    EXPECT_EQ(readFile(path), "second\r\n");
    // One entry in the folder shows the temporary file was gone after each replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeFile, MissingFolderNamesPathAndReason) {
    TempDir dir;
    // TERM does not exist, so even the temporary file cannot be created; the message begins
    // "Cannot create file" and ends with the missing-folder reason.
    const auto path = dir.file("TERM/V240315.txt");
    try {
        framework::replaceFileSafely(path, "x");
        FAIL() << "expected a file error";
    } catch (const framework::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + path + "\". " + kNoFolder);
    }
}

TEST(SafeFile, ReadOnlyFileIsLeftByteForByte) {
    TempDir dir;
    const auto path = dir.file("di300.ini");
    writeFile(path, "[Terminal]\r\nPort=COM1\r\n");
    makeReadOnly(path);
    // Replacing must fail rather than rename over the read-only file; the old bytes stay and no
    // temporary is left behind.
    EXPECT_THROW(framework::replaceFileSafely(path, "new"), framework::FileError);
    EXPECT_EQ(readFile(path), "[Terminal]\r\nPort=COM1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeFile, ReadOnlyFolderIsRefusedAndItsFileKept) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder's read-only flag does not stop writing into it";
#endif
    TempDir dir;
    const auto folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    const auto path = folder + "/di300.ini";
    writeFile(path, "old");
    // Taking every write bit off the folder makes creating the temporary file inside it fail while
    // the file itself stays readable.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_THROW(framework::replaceFileSafely(path, "new"), framework::FileError);
    // The owner's write bit is restored right after the failure, before the checks, so the folder
    // can be emptied afterward.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

#ifndef _WIN32
TEST(SafeFile, KeepsPermissionsOfTheReplacedFile) {
    TempDir dir;
    const auto path = dir.file("f.txt");
    writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    framework::replaceFileSafely(path, "new");
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Masking with 0777 compares the permission bits alone, not the file type bits st_mode also
    // holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}
#else
TEST(SafeFile, KeepsAttributesOfTheReplacedFile) {
    if (testing_support::runsUnderWine())
        GTEST_SKIP() << "Wine keeps no hidden flag on a Linux file system";
    TempDir dir;
    const auto path = dir.file("f.txt");
    writeFile(path, "old");
    // ASSERT, because without the hidden flag set the later check would prove nothing.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    framework::replaceFileSafely(path, "new");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_TRUE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(SafeFile, BackslashPathsAreSplitAtTheirFolder) {
    TempDir dir;
    fs::create_directory(dir.file("TERM"));
    // The backslash must count as a folder separator, so the temporary file goes inside TERM; the
    // count of one checks nothing stayed there.
    std::string path = dir.file("TERM\\V240315.txt");
    framework::replaceFileSafely(path, "frame\r\n");
    EXPECT_EQ(readFile(dir.file("TERM/V240315.txt")), "frame\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("TERM")), {}), 1);
}

// The station's narrow paths are in the system's code page; "\xE9" and "\xE1" are é and á in
// Windows-1250 and in the Western code page Wine uses alike.
TEST(SafeFile, NarrowPathsAreInTheSystemCodePage) {
    TempDir dir;
    const std::string path = dir.file("M\xE9rleg\xE1s.txt");
    framework::replaceFileSafely(path, "x");
    EXPECT_TRUE(framework::fileExists(path));
    EXPECT_EQ(framework::readWholeFile(path), "x");
    // nativePath gives the folder in the wide form the system uses, so the entry's name comes back
    // as the system stored it.
    const auto entry = *fs::directory_iterator(framework::nativePath(dir.path()));
    // The wide name proves the narrow bytes were decoded through the code page: 0xE9 became
    // U+00E9, not some other character.
    EXPECT_EQ(entry.path().filename().wstring(), L"M\u00E9rleg\u00E1s.txt");
    // narrowPath turns the stored wide name back into the same narrow bytes the test wrote.
    EXPECT_EQ(framework::narrowPath(entry.path().filename()), "M\xE9rleg\xE1s.txt");
}

// ReplaceFileW may fail with the replaced file already gone (ERROR_UNABLE_TO_MOVE_REPLACEMENT);
// when the rename after it fails too, the temporary file is the only copy: it stays, and the
// error names it beside the target. With the target still there the temporary goes as ever.
TEST(SafeFile, AFailedReplaceKeepsTheTemporaryWhenTheTargetIsGone) {
    const struct {
        const char* name;
        bool targetGone;
    } cases[] = {{"target gone", true}, {"target kept", false}};
    // The real calls come back however the test ends.
    struct RealCallsAfterwards {
        const framework::WindowsFileCalls real = framework::windowsFileCalls();
        ~RealCallsAfterwards() { framework::windowsFileCalls() = real; }
    } restore;
    framework::WindowsFileCalls& calls = framework::windowsFileCalls();
    // The move always fails, so the rename tried after a failed replace cannot rescue anything in
    // either case.
    calls.moveFile = [](LPCWSTR, LPCWSTR, DWORD) -> BOOL {
        ::SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the replaced file before failing sets up the state where the temporary holds
        // the only copy of the content.
        if (c.targetGone)
            calls.replaceFile = [](LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID,
                                   LPVOID) -> BOOL {
                ::DeleteFileW(replaced);
                ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
                return FALSE;
            };
        else
            calls.replaceFile = [](LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) -> BOOL {
                ::SetLastError(ERROR_SHARING_VIOLATION);
                return FALSE;
            };
        TempDir dir;
        const auto path = dir.file("V240315.txt");
        writeFile(path, "old");
        std::string message;
        try {
            framework::replaceFileSafely(path, "new");
        } catch (const framework::FileError& error) {
            message = error.what();
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // Exactly one file stays either way: the temporary when the target is gone, the untouched
        // target when it was kept.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        if (c.targetGone) {
            // targetOfTemporaryName maps the kept name back to V240315.txt, proving it is this
            // target's temporary file and holds the new bytes.
            EXPECT_EQ(framework::targetOfTemporaryName(names[0]), "V240315.txt");
            EXPECT_EQ(readFile(dir.file(names[0])), "new");
            // The message names the temporary's path as well, so the operator can find the only
            // copy.
            EXPECT_NE(message.find("\"" + dir.file(names[0]) + "\""), std::string::npos) << message;
        } else {
            EXPECT_EQ(names[0], "V240315.txt");
            EXPECT_EQ(readFile(path), "old");
        }
    }
}

TEST(SafeFile, SystemErrorTextsAreOneLine) {
    for (int code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED}) {
        const std::string text = framework::systemErrorText(code);
        EXPECT_FALSE(text.empty()) << code;
        // The text is placed after the path in a one-line message, so no CR or LF may remain in
        // it.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code;
    }
}
#endif

TEST(SafeFile, ReadingAMissingFileNamesPathAndReason) {
    TempDir dir;
    const auto path = dir.file("nothing.txt");
    // Checking absence first makes clear the error below comes from a file that does not exist.
    EXPECT_FALSE(framework::fileExists(path));
    try {
        framework::readWholeFile(path);
        FAIL() << "expected a file error";
    } catch (const framework::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + path + "\". " + kNoFile);
    }
}

TEST(SafeFile, LinesRoundTripWithCrLf) {
    TempDir dir;
    const auto path = dir.file("S240315.txt");
    // LF-only input splits into lines with no empty last line; saving writes CR LF after every
    // line, and an empty list writes an empty file.
    writeFile(path, "a\nb\n");
    const auto lines = framework::loadLines(path);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    framework::saveLines(path, lines);
    EXPECT_EQ(readFile(path), "a\r\nb\r\n");
    framework::saveLines(path, {});
    EXPECT_EQ(readFile(path), "");
}

} // namespace
