/*
 * Checks that configureDayFileDataSet sets up a TCsvDataSet whose fields, grid column list and
 * options match the day-file definition.
 */
#include "dayfile/DayFile.h"

#include <gtest/gtest.h>

namespace {

TEST(DayFile, TheGridShowsEveryFieldInTheFilesOrder) {
    dayfile::TCsvDataSet dataSet;
    dayfile::configureDayFileDataSet(dataSet);
    const auto columns = dayfile::parseFieldDefs(dataSet.CsvFieldDef(), dataSet.Separator());
    // kDayFileGridColumns, the parsed definition and the data set's fields must list the same
    // names in the same order.
    ASSERT_EQ(columns.size(), dayfile::kDayFileGridColumns.size());
    ASSERT_EQ(dataSet.FieldCount(), static_cast<int>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(dayfile::kDayFileGridColumns[i].fieldName, columns[i].name);
        EXPECT_EQ(dataSet.Fields(static_cast<int>(i)).FieldName(), columns[i].name);
    }
    EXPECT_FALSE(dataSet.HasHeaderRow());
    EXPECT_TRUE(dataSet.UseSystemDecimalSeparator());
    EXPECT_TRUE(dataSet.SavesChanges());
    EXPECT_FALSE(dataSet.EnquoteBackslash() || dataSet.AlwaysEnquoteStrings() ||
                 dataSet.AlwaysEnquoteFloats() || dataSet.ExtendedHeaderInfo());
    // Only HASITOTTSULY and SZINHUS_SZ get the #0.0 display format; SZALONNA has none and shows
    // its plain value.
    EXPECT_EQ(dataSet.FieldByName("HASITOTTSULY").DisplayFormat(), "#0.0");
    EXPECT_EQ(dataSet.FieldByName("SZINHUS_SZ").DisplayFormat(), "#0.0");
    EXPECT_EQ(dataSet.FieldByName("SZALONNA").DisplayFormat(), "");
}

} // namespace
