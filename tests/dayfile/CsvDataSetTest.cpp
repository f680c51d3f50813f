/*
 * Checks TCsvDataSet as configureDayFileDataSet sets it up for day files: how rows filled by a run
 * are written, how files read back, how quoting, field kinds and display texts work, and how
 * definition errors, bad files and unwritable paths are reported. The fixture switches the global
 * format settings to the station's comma decimal separator in its constructor and restores them in
 * its destructor. It points the dataset at DATA/M240305.txt in a fresh folder. The last test uses
 * a plain dataset with a comma-separated definition and a header line.
 */
#include "dayfile/CsvDataSet.h"

#include "TempDir.h"
#include "dayfile/DataSetError.h"
#include "dayfile/DayFile.h"
#include "framework/Exception.h"
#include "framework/FormatSettings.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using dayfile::DataSetState;
using dayfile::TCsvDataSet;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The columns follow the definition's order, not the order appendRow sets them. MinEngSz "12345"
// appears as "123" and MuszGySz "A1-23456" as "A1-234", cut to their defined sizes of 3 and 6.
const std::string kSampleLine =
    "2024.03.05\t17\t95,5\t12\t46\t57,3\tE\t08:15\t123\tA1-234\t1234561\r\n";

struct Row {
    std::string date = "2024.03.05";
    int number = 17;
    double weight = 95.5;
};

// The day-file dataset under the station's regional settings, on a file in a fresh folder.
class DayFileDataSet : public testing::Test {
protected:
    DayFileDataSet() {
        // saved_ is a member initialised before this body runs, so it already holds the settings
        // to restore.
        framework::formatSettings() = framework::FormatSettings::station(saved_);
        dayfile::configureDayFileDataSet(dataSet);
        // The file need not exist: opening a missing file gives an empty table.
        dataSet.SetFileName(path);
    }
    ~DayFileDataSet() override { framework::formatSettings() = saved_; }

    // Fills one row the way the processing run does: mixed-case names, text, double, integer.
    void appendRow(const Row& row = {}) {
        dataSet.Append();
        dataSet.FieldByName("MinIdopont").SetAsString("08:15");
        dataSet.FieldByName("VagDat").SetAsString(row.date);
        dataSet.FieldByName("VagSorsz").SetAsInteger(row.number);
        dataSet.FieldByName("VHTenykod").SetAsString("1234561");
        dataSet.FieldByName("MinEngSz").SetAsString("12345");
        dataSet.FieldByName("MuszGySz").SetAsString("A1-23456");
        dataSet.FieldByName("HasitottSuly").SetAsFloat(row.weight);
        dataSet.FieldByName("Szalonna").SetAsFloat(12);
        dataSet.FieldByName("KarajIzom").SetAsFloat(46);
        dataSet.FieldByName("SzinHus_Sz").SetAsFloat(57.3);
        dataSet.FieldByName("EUROP").SetAsString("E");
        dataSet.Post();
    }

    std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    framework::FormatSettings saved_ = framework::formatSettings();
    TempDir dir;
    // The DATA folder is not made here; tests that write the file themselves create it first.
    std::string path = dir.file("DATA/M240305.txt");
    TCsvDataSet dataSet;
};

TEST_F(DayFileDataSet, ARowFilledByTheRunIsWrittenByteForByte) {
    std::filesystem::create_directory(dir.file("DATA"));
    dataSet.Open();
    appendRow();
    // Saving gives one CRLF-terminated line, with the weight 95.5 written as "95,5" under the
    // station's separator.
    dataSet.SaveToFile(path);
    EXPECT_EQ(readFile(path), kSampleLine);
}

TEST_F(DayFileDataSet, RowsKeepTheirOrderAndEachLineEndsWithCrLf) {
    dataSet.Open();
    for (int number : {1, 2, 3})
        appendRow({"2024.03.05", number, 95.5});
    dataSet.SaveToFile(path);
    EXPECT_EQ(readFile(path),
              "2024.03.05\t1\t95,5\t12\t46\t57,3\tE\t08:15\t123\tA1-234\t1234561\r\n"
              "2024.03.05\t2\t95,5\t12\t46\t57,3\tE\t08:15\t123\tA1-234\t1234561\r\n"
              "2024.03.05\t3\t95,5\t12\t46\t57,3\tE\t08:15\t123\tA1-234\t1234561\r\n");
}

// SaveToFile makes the missing "saved" folder and writes an empty file. Changed stays false, so
// Close does not write the dataset's own file.
TEST_F(DayFileDataSet, NoRowsGiveAnEmptyFileAndCloseWritesNothingMore) {
    dataSet.Open();
    const std::string saved = dir.file("saved/empty.txt");
    dataSet.SaveToFile(saved);
    EXPECT_TRUE(framework::fileExists(saved));
    EXPECT_TRUE(readFile(saved).empty());
    EXPECT_FALSE(dataSet.Changed());
    dataSet.Close();
    EXPECT_FALSE(framework::fileExists(path));
}

// Saving elsewhere leaves Changed set, so Close also writes the rows to the open file. After Close
// the dataset is inactive with no rows.
TEST_F(DayFileDataSet, CloseAfterSaveWritesTheSameRowsToTheOpenFileOnceMore) {
    dataSet.Open();
    appendRow();
    const std::string elsewhere = dir.file("copy/out.txt");
    dataSet.SaveToFile(elsewhere);
    EXPECT_FALSE(framework::fileExists(path));
    EXPECT_TRUE(dataSet.Changed());
    std::filesystem::create_directory(dir.file("DATA"));
    dataSet.Close();
    EXPECT_EQ(readFile(path), kSampleLine);
    EXPECT_EQ(readFile(elsewhere), kSampleLine);
    EXPECT_FALSE(dataSet.Active());
    EXPECT_EQ(dataSet.RecordCount(), 0);
}

// The blank line gives no record, so the two records come from the first line and the quoted one.
// The begun but unfilled row is dropped, nothing counts as changed, and Close leaves the odd bytes
// untouched.
TEST_F(DayFileDataSet, AReadFileIsNotWrittenBackUnlessChanged) {
    std::filesystem::create_directory(dir.file("DATA"));
    const std::string odd = "a\tb\r\n\r\n\"c\tx\"\td\n";
    writeFile(path, odd);
    dataSet.Open();
    EXPECT_EQ(dataSet.RecordCount(), 2);
    dataSet.Append(); // begun but never filled: dropped
    dataSet.Close();
    EXPECT_EQ(readFile(path), odd);
}

TEST_F(DayFileDataSet, ReadingGivesTheValuesBack) {
    std::filesystem::create_directory(dir.file("DATA"));
    // The second row has a dot decimal, an empty backfat and a quoted class; the third stops after
    // two columns, so every later field reads as null.
    writeFile(path, kSampleLine + "2024.03.06\t18\t101.2\t\t\t\t\"S\"\r\n" + "2024.03.07\t19");
    dataSet.Open();
    ASSERT_EQ(dataSet.RecordCount(), 3);
    EXPECT_EQ(dataSet.RecordIndex(), 0);
    EXPECT_EQ(dataSet.FieldByName("VAGDAT").AsString(), "2024.03.05");
    EXPECT_EQ(dataSet.FieldByName("VAGSORSZ").AsInteger(), 17);
    EXPECT_DOUBLE_EQ(dataSet.FieldByName("HASITOTTSULY").AsFloat(), 95.5);
    EXPECT_EQ(dataSet.FieldByName("MUSZGYSZ").AsString(), "A1-234");
    dataSet.Next();
    EXPECT_DOUBLE_EQ(dataSet.FieldByName("HASITOTTSULY").AsFloat(), 101.2);
    EXPECT_TRUE(dataSet.FieldByName("SZALONNA").IsNull());
    EXPECT_EQ(dataSet.FieldByName("EUROP").AsString(), "S");
    dataSet.Next();
    EXPECT_EQ(dataSet.FieldByName("VAGSORSZ").AsInteger(), 19);
    EXPECT_TRUE(dataSet.FieldByName("VHTENYKOD").IsNull());
    dataSet.Next();
    EXPECT_TRUE(dataSet.Eof());
}

TEST_F(DayFileDataSet, QuotedTextsSurviveSaveAndOpen) {
    // The values hold a quote, a tab, a backslash with CRLF, a lone quote and leading and trailing
    // spaces. On reading back, the last value loses its spaces.
    const std::string values[] = {"a\"b", "x\ty", "a\\b\r\nc", "\"", " \xE1\xE9 "};
    dataSet.Open();
    for (const std::string& value : values) {
        dataSet.Append();
        dataSet.FieldByName("MINIDOPONT").SetAsString(value);
        dataSet.Post();
    }
    dataSet.SaveToFile(path);
    // Worked length: seven tabs, then "a""b" in quotes (6 characters, the quote doubled), three
    // tabs and CRLF give 7+6+3+2 = 18.
    EXPECT_EQ(readFile(path).substr(0, 18), "\t\t\t\t\t\t\t\"a\"\"b\"\t\t\t\r\n");
    EXPECT_FALSE(dataSet.EnquoteBackslash());

    TCsvDataSet reopened;
    dayfile::configureDayFileDataSet(reopened);
    reopened.SetFileName(path);
    reopened.Open();
    ASSERT_EQ(reopened.RecordCount(), 5);
    const std::string expected[] = {"a\"b", "x\ty", "a\\b\r\nc", "\"", "\xE1\xE9"};
    for (const std::string& value : expected) {
        EXPECT_EQ(reopened.FieldByName("MINIDOPONT").AsString(), value);
        reopened.Next();
    }
}

// Each setter converts by the field's kind. A string cut to $10 keeps "2024.03.05". " 95,5 "
// parses with its spaces around it. An empty string leaves a float null, and an integer set on a
// float is written as "57".
TEST_F(DayFileDataSet, SettingFieldsFollowsTheirKinds) {
    dataSet.Open();
    dataSet.Append();
    dataSet.FieldByName("SZALONNA").SetAsString("0");
    dataSet.FieldByName("EUROP").SetAsString("");
    dataSet.FieldByName("VAGDAT").SetAsString("2024.03.05 long");
    dataSet.FieldByName("HASITOTTSULY").SetAsString(" 95,5 ");
    dataSet.FieldByName("KARAJIZOM").SetAsString("");
    dataSet.FieldByName("VAGSORSZ").SetAsString("42");
    dataSet.FieldByName("SZINHUS_SZ").SetAsInteger(57);
    dataSet.Post();
    // The stored line has eleven columns and no line end.
    EXPECT_EQ(dataSet.Row(0).line(), "2024.03.05\t42\t95,5\t0\t\t57\t\t\t\t\t");

    dataSet.Append();
    auto& weight = dataSet.FieldByName("HASITOTTSULY");
    // With a comma separator in force, a dot is not accepted when a string is set on a float.
    EXPECT_EQ(errorOf([&] { weight.SetAsString("95.5"); }),
              "'95.5' is not a valid floating point value for field 'HASITOTTSULY'");
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("VAGSORSZ").SetAsString("x1"); }),
              "'x1' is not a valid integer value for field 'VAGSORSZ'");
    // 1LL << 31 is 2147483648, one past the largest 32-bit integer.
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("VAGSORSZ").SetAsInteger(1LL << 31); }),
              "2147483648 is not a valid value for field 'VAGSORSZ'. The allowed range is "
              "-2147483648 to 2147483647");
    // The float shows as '1E300' in the message.
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("VAGSORSZ").SetAsFloat(1e300); }),
              "'1E300' is not a valid integer value for field 'VAGSORSZ'");
    dataSet.FieldByName("VAGSORSZ").SetAsFloat(2.5); // halfway goes to the even neighbour
    EXPECT_EQ(dataSet.FieldByName("VAGSORSZ").AsInteger(), 2);
    // The float field holds 1e10 without complaint; only reading it as a 32-bit integer fails.
    dataSet.FieldByName("HASITOTTSULY").SetAsFloat(1e10);
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("HASITOTTSULY").AsInteger(); }),
              "'10000000000' is not a valid integer value for field 'HASITOTTSULY'");
}

TEST_F(DayFileDataSet, FieldsShowTheirDisplayTexts) {
    dataSet.Open();
    appendRow();
    dataSet.Append();
    dataSet.FieldByName("HASITOTTSULY").SetAsFloat(0);
    dataSet.FieldByName("SZALONNA").SetAsFloat(12.5);
    dataSet.Post();
    // Finds the column by its upper-case name and returns "?" when none matches.
    const auto text = [&](int row, const char* field) {
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            if (dataSet.Fields(i).FieldName() == field)
                return dataSet.DisplayText(row, i);
        return std::string("?");
    };
    EXPECT_EQ(text(0, "HASITOTTSULY"), "95,5");
    EXPECT_EQ(text(0, "SZINHUS_SZ"), "57,3");
    // Backfat 12 shows as "12" and 12.5 as "12,5", but the weight 0 shows as "0,0"; an unset float
    // shows nothing.
    EXPECT_EQ(text(0, "SZALONNA"), "12");
    EXPECT_EQ(text(0, "VAGSORSZ"), "17");
    EXPECT_EQ(text(0, "MUSZGYSZ"), "A1-234");
    EXPECT_EQ(text(1, "HASITOTTSULY"), "0,0");
    EXPECT_EQ(text(1, "SZALONNA"), "12,5");
    EXPECT_EQ(text(1, "SZINHUS_SZ"), "");
    EXPECT_EQ(dataSet.FieldByName("SZALONNA").DisplayText(), "12,5");
}

// The first Append's empty row is dropped when Append is called again. Setting the number and
// appending again posts that row and begins another, which Close drops, so only the numbered row
// is written.
TEST_F(DayFileDataSet, AppendPostsAFilledRowAndDropsAnEmptyOne) {
    std::filesystem::create_directory(dir.file("DATA"));
    dataSet.Open();
    dataSet.Append();
    dataSet.Append();
    dataSet.FieldByName("VAGSORSZ").SetAsInteger(1);
    dataSet.Append(); // posts the row numbered 1
    EXPECT_EQ(dataSet.RecordCount(), 1);
    EXPECT_EQ(dataSet.State(), DataSetState::Insert);
    dataSet.Close(); // the row being filled is dropped
    EXPECT_EQ(readFile(path), "\t1\t\t\t\t\t\t\t\t\t\r\n");
}

// Post in browse mode is a no-op, and setting a field there throws with the file path in front.
TEST_F(DayFileDataSet, PostOutsideInsertDoesNothing) {
    dataSet.Open();
    dataSet.Post();
    EXPECT_EQ(dataSet.RecordCount(), 0);
    EXPECT_FALSE(dataSet.Changed());
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("EUROP").SetAsString("E"); }),
              path + ": Dataset not in edit or insert mode");
}

// Edit followed by Post changes the current row in place: the count and the other fields stay.
TEST_F(DayFileDataSet, EditReplacesTheCurrentRow) {
    dataSet.Open();
    appendRow();
    appendRow({"2024.03.05", 18, 60});
    dataSet.First();
    dataSet.Edit();
    dataSet.FieldByName("EUROP").SetAsString("U");
    dataSet.Post();
    EXPECT_EQ(dataSet.RecordCount(), 2);
    EXPECT_EQ(dataSet.FieldByName("EUROP").AsString(), "U");
    EXPECT_EQ(dataSet.FieldByName("VAGSORSZ").AsInteger(), 17);
}

// On a file that exists, DeleteAllRows removes the file itself and leaves Changed false, so a
// later save starts from nothing.
TEST_F(DayFileDataSet, OpenAndDeleteAllRowsOnTheDayFile) {
    // A missing file is an empty table, and deleting its rows reports nothing.
    dataSet.Open();
    EXPECT_EQ(dataSet.RecordCount(), 0);
    dataSet.DeleteAllRows();
    dataSet.Close();

    std::filesystem::create_directory(dir.file("DATA"));
    writeFile(path, kSampleLine + kSampleLine);
    dataSet.Open();
    EXPECT_EQ(dataSet.RecordCount(), 2);
    EXPECT_FALSE(dataSet.Changed());
    dataSet.DeleteAllRows();
    EXPECT_EQ(dataSet.RecordCount(), 0);
    EXPECT_FALSE(dataSet.Changed());
    EXPECT_FALSE(framework::fileExists(path));
    appendRow();
    dataSet.SaveToFile(path);
    EXPECT_EQ(readFile(path), kSampleLine);
}

// A program folder with accents ("\xE9" is é in the system's code page on Windows): the
// folders are made, the file is found again and deleted under the same name.
TEST_F(DayFileDataSet, AnAccentedFolderIsMadeFoundAndEmptiedUnderItsOwnName) {
    // Saving creates both missing folders, the accented one and DATA.
    const std::string accented = dir.file("M\xE9rleg/DATA/M240305.txt");
    dataSet.SetFileName(accented);
    dataSet.Open();
    appendRow();
    dataSet.SaveToFile(accented);
    dataSet.Close();
    EXPECT_EQ(framework::readWholeFile(accented), kSampleLine);

    TCsvDataSet again;
    dayfile::configureDayFileDataSet(again);
    again.SetFileName(accented);
    again.Open();
    EXPECT_EQ(again.RecordCount(), 1);
    again.DeleteAllRows();
    EXPECT_FALSE(framework::fileExists(accented));
}

// While the dataset is open, SetFileName throws and keeps the old name. A relative name is
// resolved against the current directory at Open.
TEST_F(DayFileDataSet, FileNameChangesOnlyWhileClosed) {
    dataSet.Open();
    EXPECT_EQ(errorOf([&] { dataSet.SetFileName(dir.file("other.txt")); }),
              path + ": Cannot perform this operation on an open dataset");
    EXPECT_EQ(dataSet.FileName(), path);
    EXPECT_TRUE(dataSet.Active());
    dataSet.Close();
    dataSet.SetFileName("relative.txt");
    dataSet.Open();
    EXPECT_EQ(dataSet.OpenFileName(),
              (std::filesystem::current_path() / "relative.txt").lexically_normal().string());
}

// FieldName gives the upper-case form from the definition, whatever case was asked for.
TEST_F(DayFileDataSet, FieldsAreFoundWithoutRegardToLetterCase) {
    EXPECT_EQ(dataSet.FieldByName("VagSorsz").FieldName(), "VAGSORSZ");
    EXPECT_EQ(dataSet.FieldByName("szinhus_sz").FieldName(), "SZINHUS_SZ");
    EXPECT_EQ(errorOf([&] { dataSet.FieldByName("VAGSORSZAM"); }),
              path + ": Field 'VAGSORSZAM' not found");
}

TEST_F(DayFileDataSet, FieldsThatDisagreeWithTheDefinitionsKeepItClosed) {
    struct Case {
        const char* definition;
        std::string message;
    };
    // "$n" is a string of size n, "%" an integer and "&" a float. Each case adds an eleventh entry
    // for the field the day-file definitions expect.
    const std::string base = "VAGDAT:$10\tVAGSORSZ:%\tHASITOTTSULY:&\tSZALONNA:&\tKARAJIZOM:&\t"
                             "SZINHUS_SZ:&\tEUROP:$2\tMINIDOPONT:$20\tMINENGSZ:$3\tMUSZGYSZ:$6\t";
    const Case cases[] = {
        {"VHTENYKOD:&", "Type mismatch for field 'VHTENYKOD', expecting: String actual: Float"},
        {"VHTENYKOD:$8", "Size mismatch for field 'VHTENYKOD', expecting: 7 actual: 8"},
        {"VHTENYKO:$7", "Field 'VHTENYKOD' not found"},
        {"VHTENYKOD:?", "Invalid field type character: ?"},
        {"\t", "Unexpected error parsing CSV Field Definitions"},
    };
    // Every failure leaves the dataset closed, and each message starts with the file path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        dataSet.SetCsvFieldDef(base + c.definition);
        EXPECT_EQ(errorOf([&] { dataSet.Open(); }), path + ": " + c.message);
        EXPECT_FALSE(dataSet.Active());
    }
    dataSet.SetCsvFieldDef("");
    EXPECT_EQ(errorOf([&] { dataSet.Open(); }),
              path +
                  ": Field Definition Error. CsvFieldDef, FieldDefs, and file contents must match");
    // This message alone has no path in front.
    dataSet.SetCsvFieldDef(std::string(dayfile::kDayFileFieldDef) + "\tNOTE:$2000");
    EXPECT_EQ(errorOf([&] { dataSet.Open(); }),
              "Too many fields, or too many long string fields in this record. You must increase "
              "the internal record size of the CsvDataSet");
    EXPECT_FALSE(dataSet.Active());
}

// Each file either opens to the expected row count, with every value readable, or fails with its
// message. Either way Close writes nothing back.
TEST_F(DayFileDataSet, BadFilesOpenAsDocumentedOrFailAndAreNeverWritten) {
    struct Case {
        const char* name;
        std::string bytes;
        int rows;          // when it opens
        std::string error; // when it fails
    };
    const Case cases[] = {
        {"garbage", "%%%\x01\x02zz\r\n\t\t\t\"\r\n\x7F", 2, ""},
        {"binary", std::string("\0\0\xFF\xFE\t\0\r\n\0", 9), 2, ""},
        {"unbalanced quotes", "\"2024.03.05\t17\r\n2024.03.06\t18\r\n", 1, ""},
        {"a blank file", "\r\n\r\n  \r\n", 1, ""},
        {"short and long rows", "a\r\n" + std::string(60, '\t') + "x\r\n", 2, ""},
        {"an overlong line", "ok\r\n" + std::string(20000, 'z'), 0,
         "CSV string is too long: " + std::string(40, 'z') + "..."},
        {"too many columns", std::string(120, '\t') + "\r\n", 0,
         "CsvData - Internal Limit of MAXCOLUMNS (120) reached. CSV Data has too many columns"},
    };
    std::filesystem::create_directory(dir.file("DATA"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        if (c.error.empty()) {
            dataSet.Open();
            EXPECT_EQ(dataSet.RecordCount(), c.rows);
            for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
                for (int i = 0; i < dataSet.FieldCount(); ++i)
                    dataSet.Fields(i).DisplayText(); // every value reads without failing
        } else {
            EXPECT_EQ(errorOf([&] { dataSet.Open(); }), c.error);
            EXPECT_FALSE(dataSet.Active());
        }
        dataSet.Close();
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

TEST_F(DayFileDataSet, FilesThatCannotBeWrittenNameThePathAndTheReason) {
    // A plain file named DATA stands where the folder must go, so nothing can be created under it.
    writeFile(dir.file("DATA"), "a file where the folder should be");
    dataSet.Open();
    appendRow();
    EXPECT_EQ(errorOf([&] { dataSet.SaveToFile(path); }),
              "Cannot create file \"" + path + "\". Not a directory");
    // When Close cannot write, it throws and keeps the dataset open with its rows.
    EXPECT_THROW(dataSet.Close(), framework::FileError);
    // The rows are still there to be saved elsewhere.
    EXPECT_TRUE(dataSet.Active());
    EXPECT_TRUE(dataSet.Changed());
    EXPECT_EQ(dataSet.RecordCount(), 1);
    dataSet.SaveToFile(dir.file("rescue.txt"));
    EXPECT_EQ(readFile(dir.file("rescue.txt")), kSampleLine);
}

// The separator is read from the global settings at each Open. With the system separator turned
// off, the stored weight uses a dot.
TEST_F(DayFileDataSet, TheDecimalSeparatorIsTakenWhenTheDataSetOpens) {
    framework::formatSettings().decimalSeparator = '.';
    dataSet.Open();
    EXPECT_EQ(dataSet.DecimalSeparator(), '.');
    dataSet.Close();
    framework::formatSettings().decimalSeparator = ',';
    dataSet.Open();
    EXPECT_EQ(dataSet.DecimalSeparator(), ',');
    dataSet.Close();
    dataSet.SetUseSystemDecimalSeparator(false);
    dataSet.Open();
    appendRow();
    EXPECT_EQ(dataSet.Row(0).column(2), "95.5");
}

// The count rises on Open, Post, DeleteAllRows and Close, but not on setting a field.
TEST_F(DayFileDataSet, TheChangeCallbackFollowsTheStoredRows) {
    int calls = 0;
    dataSet.SetOnDataChange([&] { ++calls; });
    dataSet.Open();
    EXPECT_EQ(calls, 1);
    dataSet.Append();
    dataSet.FieldByName("EUROP").SetAsString("E");
    EXPECT_EQ(calls, 1);
    dataSet.Post();
    EXPECT_EQ(calls, 2);
    dataSet.DeleteAllRows();
    EXPECT_EQ(calls, 3);
    dataSet.SetSavesChanges(false);
    dataSet.Close();
    EXPECT_EQ(calls, 4);
}

// A comma-separated definition with other type characters, and a header line holding the
// definition. The dataset is opened without a folder of its own.
TEST(CsvDataSet, HeaderAndOtherTypesRoundTrip) {
    TempDir dir;
    const std::string path = dir.file("table.csv");
    TCsvDataSet dataSet;
    dataSet.SetCsvFieldDef("FLAG:!,DAY:/,TIME:*,STAMP:@,UNIX:#,NAME:~4,COUNT:%");
    dataSet.SetExtendedHeaderInfo(true);
    dataSet.SetFileName(path);
    dataSet.Open();
    framework::DateTime moment;
    moment.date = std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3},
                                              std::chrono::day{5}};
    moment.hour = 8;
    moment.minute = 15;
    dataSet.Append();
    dataSet.FieldByName("flag").SetAsBoolean(true);
    dataSet.FieldByName("day").SetAsDateTime(moment);
    dataSet.FieldByName("stamp").SetAsDateTime(moment);
    dataSet.FieldByName("unix").SetAsDateTime(moment);
    dataSet.FieldByName("name").SetAsString("\xC3\xA1rv\xC3\xADz");
    dataSet.FieldByName("count").SetAsString("-5");
    dataSet.Post();
    dataSet.Close();
    // The header repeats the definition. The unset TIME is empty, the name is cut short by its ~4
    // size and quoted, and the count is written as given.
    EXPECT_EQ(readFile(path),
              "FLAG:!,DAY:/,TIME:*,STAMP:@,UNIX:#,NAME:~4,COUNT:%\r\n"
              "1,2024-03-05,,2024-03-05 08:15:00,65E6D484,\"\xC3\xA1rv\xC3\xAD\",-5\r\n");

    TCsvDataSet reread;
    reread.SetFileName(path);
    // The second dataset has no definition of its own and takes names and types from the header.
    reread.Open(); // the names and types come from the header line
    ASSERT_EQ(reread.FieldCount(), 7);
    EXPECT_TRUE(reread.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(reread.FieldByName("DAY").AsDateTime().date, moment.date);
    EXPECT_TRUE(reread.FieldByName("TIME").IsNull());
    EXPECT_EQ(reread.FieldByName("STAMP").AsDateTime(), moment);
    EXPECT_EQ(reread.FieldByName("UNIX").AsDateTime(), moment);
    EXPECT_EQ(reread.FieldByName("NAME").AsString(), "\xC3\xA1rv\xC3\xAD");
    EXPECT_EQ(reread.FieldByName("COUNT").AsInteger(), -5);
    reread.Edit();
    reread.FieldByName("COUNT").SetAsInteger(6);
    reread.Post();
    // Close clears the fields. With extended header info off, the header is written back as bare
    // names.
    reread.Close(); // the header is made again from the columns the file named
    EXPECT_EQ(reread.FieldCount(), 0);
    EXPECT_EQ(readFile(path),
              "FLAG,DAY,TIME,STAMP,UNIX,NAME,COUNT\r\n"
              "1,2024-03-05,,2024-03-05 08:15:00,65E6D484,\"\xC3\xA1rv\xC3\xAD\",6\r\n");
    // With extended header info on again, the columns named by the file are written as $80
    // strings, as the header shows.
    reread.SetExtendedHeaderInfo(true);
    reread.Open();
    reread.Edit();
    reread.FieldByName("COUNT").Clear();
    reread.Post();
    reread.Close();
    EXPECT_EQ(readFile(path).substr(0, 47), "FLAG:$80,DAY:$80,TIME:$80,STAMP:$80,UNIX:$80,NA");
}

} // namespace
