/*
 * Tests turning day-file text and files into DayFileRow values, and reading the date from a
 * day-file name. One test writes a file through a configured TCsvDataSet under station format
 * settings and reads it back with readDayFileRows, so both sides must agree on the layout.
 */
#include "dayfile/DayFileRows.h"

#include "TempDir.h"
#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using dayfile::DayFileRow;

TEST(DayFileRowsTest, ReadsEveryColumnAsTheRunWroteIt) {
    const auto rows = dayfile::parseDayFileRows(
        "2024.03.05\t17\t95,5\t12\t46\t57,3\tE\t08:15\t123\tA1-234\t1234561\r\n"
        "2024.03.05\t18\t-1\t\t\t\t\t08:16\t123\tA1-234\t1234561\r\n"
        "2024.03.05\t19\t131.5\t0\t0\t0\t\"M\"\"\"\t08:17\t123\tA1-234\t1234561");
    ASSERT_EQ(rows.size(), 3u);
    // Columns follow the definition order: integer and float columns become numbers, and the rest
    // stay text.
    EXPECT_EQ(rows[0], (DayFileRow{"2024.03.05", 17, 95.5, 12.0, 46.0, 57.3, "E", "08:15", "123",
                                   "A1-234", "1234561"}));
    // A negative weight leaves the measurements and the class without a value.
    EXPECT_EQ(
        rows[1],
        (DayFileRow{"2024.03.05", 18, -1.0, {}, {}, {}, "", "08:16", "123", "A1-234", "1234561"}));
    // A point reads as well as a comma; quoted texts read back unquoted; the last line needs
    // no line end.
    EXPECT_EQ(rows[2].HASITOTTSULY, 131.5);
    EXPECT_EQ(rows[2].EUROP, "M\"");
}

TEST(DayFileRowsTest, ReadsWhatTheDataSetWrites) {
    // The global settings are swapped for the station ones while writing and restored before
    // reading, so readDayFileRows works without them in effect.
    const auto saved = framework::formatSettings();
    framework::formatSettings() = framework::FormatSettings::station(saved);
    testing_support::TempDir dir;
    dayfile::TCsvDataSet dataSet;
    dayfile::configureDayFileDataSet(dataSet);
    dataSet.SetFileName(dir.file("M240305.txt"));
    dataSet.Open();
    dataSet.Append();
    dataSet.FieldByName("VAGDAT").SetAsString("2024.03.05");
    dataSet.FieldByName("VAGSORSZ").SetAsInteger(1);
    dataSet.FieldByName("HASITOTTSULY").SetAsFloat(101.3);
    dataSet.FieldByName("SZINHUS_SZ").SetAsFloat(0);
    dataSet.FieldByName("EUROP").SetAsString("SA");
    // Six characters is the MUSZGYSZ size, so the stored value is cut to A1-234.
    dataSet.FieldByName("MUSZGYSZ").SetAsString("A1-234-extra");
    dataSet.Post();
    dataSet.SaveToFile(dir.file("M240305.txt"));
    dataSet.Close();
    framework::formatSettings() = saved;

    const auto rows = dayfile::readDayFileRows(dir.file("M240305.txt"));
    ASSERT_EQ(rows.size(), 1u);
    // Fields never set read back empty, while the zero written to SZINHUS_SZ comes back as 0.0 and
    // not as no value.
    EXPECT_EQ(rows[0],
              (DayFileRow{"2024.03.05", 1, 101.3, {}, {}, 0.0, "SA", "", "", "A1-234", ""}));
}

struct NameCase {
    const char* name;
    std::optional<std::chrono::year_month_day> date;
};

class DayFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DayFileNameTest, GivesTheSlaughterDateOfADayFileOnly) {
    EXPECT_EQ(dayfile::dayFileDateOf(GetParam().name), GetParam().date) << GetParam().name;
}

using std::chrono::year;
// A date comes only from an upper-case M, six digits forming a valid two-digit year, month and
// day, and a .txt ending. Year 00 means 2000, so the leap day there is accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, DayFileNameTest,
    testing::Values(NameCase{"M241213.txt", year{2024} / 12 / 13},
                    NameCase{"M000229.txt", year{2000} / 2 / 29},
                    NameCase{"M240230.txt", std::nullopt}, NameCase{"M241313.txt", std::nullopt},
                    NameCase{"m241213.txt", std::nullopt}, NameCase{"M24121.txt", std::nullopt},
                    NameCase{"M241213.txt.a1b2c3", std::nullopt},
                    NameCase{"J241213.pdf", std::nullopt}, NameCase{"M2412x3.txt", std::nullopt}));

} // namespace
