/*
 * Pins the reading and editing rules of ProfileFile, a text model of INI files. fromText parses a
 * string, read looks up a value by section and key, write edits the text, text returns it, and
 * load and save move it to and from disk. ReadProfileString reads one value straight from a path.
 * Read cases run against a single parse, and write cases compare the whole text after one edit, to
 * show which bytes of the original survive.
 */
#include "serial/ProfileFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using serial::ProfileFile;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The text mixes CRLF, lone LF and lone CR endings, and it has a key before any section, a line
// without '=', and duplicate keys and sections. Every read case checks one rule against this one
// parse.
TEST(ProfileFileRead, RulesOfTheProfileFunctions) {
    const std::string text = "top=outside\r\n"
                             "[Terminal]\r\n"
                             "Port=COM2\r\n"
                             "  baudrate =  19200  \r\n"
                             "Quoted=\"  a b \"\r\n"
                             "Single='x'\r\n"
                             "Half=\"open\r\n"
                             "Empty=\r\n"
                             "no equals sign\r\n"
                             "Port=COM9\r\n"
                             "Eq=a=b\r\n"
                             "[ display ]\n"
                             "Port=COM3\r"
                             "[terminal]\r\n"
                             "Second=yes\r\n"
                             "[Site]\r\n"
                             "HoldingCode=\xe1rv\xedz\r\n";
    const ProfileFile file = ProfileFile::fromText(text);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Terminal", "Port", "COM2"},      // the first of duplicate keys wins
        {"TERMINAL", "BAUDRATE", "19200"}, // any case, blanks dropped
        {"Terminal", "Quoted", "  a b "},  // quotes dropped, blanks inside kept
        {"Terminal", "Single", "x"},
        {"Terminal", "Half", "\"open"}, // no pair, no change
        {"Terminal", "Empty", ""},      // present and empty is not missing
        {"Terminal", "no equals sign", std::nullopt},
        {"Terminal", "Eq", "a=b"},
        {"Terminal", "Second", std::nullopt}, // the first of duplicate sections wins
        {"Terminal", "top", std::nullopt},
        {"Display", "Port", "COM3"},            // lone LF and lone CR end lines too
        {"Site", "HoldingCode", "\xe1rv\xedz"}, // Windows-1250 bytes untouched
        {"Missing", "Port", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.read(c.section, c.key), c.value) << c.section << "/" << c.key;
    // Given a fallback, read returns it for a missing key instead of an empty optional.
    EXPECT_EQ(file.read("Missing", "Port", "fallback"), "fallback");
}

// Values are cut to 2047 characters, so a 5000-character value reads back at that length.
TEST(ProfileFileRead, LongValuesAreCutAndOddInputNeverCrashes) {
    const std::string longValue(5000, 'v');
    const ProfileFile file = ProfileFile::fromText("[S]\r\nK=" + longValue + "\r\n");
    EXPECT_EQ(file.read("S", "K")->size(), 2047u);

    const std::string oddInputs[] = {
        "",
        std::string("\0\x01\xff[\0]=\r\n\0", 10),
        "[",
        "]",
        "[S",
        "=",
        "[S]\r\n=\r\n==\r\n",
        std::string(100000, '['),
    };
    // No malformed text yields K in section S, and a write afterwards always makes K readable, so
    // editing works after any parse.
    for (const std::string& input : oddInputs) {
        ProfileFile odd = ProfileFile::fromText(input);
        EXPECT_FALSE(odd.read("S", "K"));
        odd.write("S", "K", "v");
        EXPECT_EQ(odd.read("S", "K"), "v");
    }
}

TEST(ProfileFileWrite, ReplacesInPlaceAppendsAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"empty file gets the section", "", "Terminal", "Port", "COM1",
         "[Terminal]\r\nPort=COM1\r\n"},
        {"key replaced in its own line, spelling kept",
         "[terminal]\r\n; note\r\n PORT = COM1 \r\nBaudRate=9600\r\n", "Terminal", "Port", "COM2",
         "[terminal]\r\n; note\r\nPORT=COM2\r\nBaudRate=9600\r\n"},
        {"new key last in its section, before the blank lines", "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n",
         "A", "Z", "3", "[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n"},
        {"new key in the last section", "[A]\r\nX=1\r\n[B]\r\nY=2", "B", "Z", "3",
         "[A]\r\nX=1\r\n[B]\r\nY=2\r\nZ=3\r\n"},
        {"new section at the end", "[Site]\nHoldingCode=1234567\n", "Display", "Port", "COM2",
         "[Site]\r\nHoldingCode=1234567\r\n[Display]\r\nPort=COM2\r\n"},
        {"first duplicate key replaced, second kept", "[A]\r\nK=1\r\nK=2\r\n", "A", "k", "9",
         "[A]\r\nK=9\r\nK=2\r\n"},
        {"lines without = and foreign bytes kept", "junk\xff\r\n[A]\r\nno pair\r\n", "A", "K",
         "\xe9", "junk\xff\r\n[A]\r\nno pair\r\nK=\xe9\r\n"},
        {"a line break in a value writes no extra line", "", "A", "K", "v1\r\n[B]",
         "[A]\r\nK=v1\r\n"},
    };
    // Writing gives every line a CRLF ending, even lines that ended in lone LF, and a value is cut
    // at its first line break.
    for (const Case& c : cases) {
        ProfileFile file = ProfileFile::fromText(c.before);
        file.write(c.section, c.key, c.value);
        EXPECT_EQ(file.text(), c.after) << c.name;
    }
}

// A missing file reads as the fallback. save creates the file, and the value reads back with
// section and key in any case.
TEST(ProfileFileWrite, SavesSafelyAndReadsBack) {
    TempDir dir;
    const std::string path = dir.file("di300.ini");
    EXPECT_EQ(serial::ReadProfileString(path, "Site", "HoldingCode", "none"), "none");
    ProfileFile file = ProfileFile::load(path);
    file.write("Site", "HoldingCode", "1234567");
    file.save(path);
    EXPECT_EQ(readFile(path), "[Site]\r\nHoldingCode=1234567\r\n");
    EXPECT_EQ(serial::ReadProfileString(path, "site", "holdingcode", "none"), "1234567");
    EXPECT_EQ(serial::ReadProfileString(path, "Site", "PermitNumber", "none"), "none");
    // A folder where the file should be reads as the fallback, not as a failure.
    EXPECT_EQ(serial::ReadProfileString(dir.path(), "Site", "HoldingCode", "none"), "none");
}

} // namespace
