/*
 * Tests DataSetTableModel, the Qt table model over a TCsvDataSet set up as a day file. The fixture
 * switches the global format settings to the station ones for each test and restores them
 * afterwards. Rows are added through the data set and checked through the model's headers, cells,
 * flags and reset signals.
 */
#include "dayfile/qt/DataSetTableModel.h"

#include "TempDir.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"

#include <QSignalSpy>
#include <QSize>
#include <gtest/gtest.h>

namespace {

using dayfile::DataSetTableModel;

class DayFileGrid : public testing::Test {
protected:
    // saved_ is filled by its initializer before this body replaces the global settings, so the
    // destructor can put the originals back.
    DayFileGrid() {
        framework::formatSettings() = framework::FormatSettings::station(saved_);
        dayfile::configureDayFileDataSet(dataSet);
        dataSet.SetFileName(dir.file("M240305.txt"));
    }
    ~DayFileGrid() override { framework::formatSettings() = saved_; }

    void appendCarcass(double weight, const char* europ) {
        dataSet.Append();
        // These field names differ in case from the definition, so FieldByName matches names
        // without regard to case.
        dataSet.FieldByName("VagDat").SetAsString("2024.03.05");
        dataSet.FieldByName("VagSorsz").SetAsInteger(17);
        dataSet.FieldByName("HasitottSuly").SetAsFloat(weight);
        dataSet.FieldByName("Szalonna").SetAsFloat(12);
        dataSet.FieldByName("SzinHus_Sz").SetAsFloat(0);
        dataSet.FieldByName("EUROP").SetAsString(europ);
        dataSet.FieldByName("MinIdopont").SetAsString("08:15");
        dataSet.FieldByName("MuszGySz").SetAsString("\xE1rv\xED"); // Windows-1250 bytes
        dataSet.Post();
    }

    framework::FormatSettings saved_ = framework::formatSettings();
    testing_support::TempDir dir;
    dayfile::TCsvDataSet dataSet;
};

TEST_F(DayFileGrid, ColumnsCarryTheWindowsTitlesAndWidths) {
    DataSetTableModel model(dataSet);
    const std::pair<QString, int> expected[] = {
        {"Vágás dátuma", 94},       {"Vág. sorsz.", 79},
        {"Has. súly", 68},          {"Szalonna", 70},
        {"Karajizom", 68},          {"Színhús %", 71},
        {"Ker. oszt.", 61},         {"Minősítés időpontja", 127},
        {"Min. eng. sz.", 84},      {"Műszer gy. sz.", 89},
        {"Vágóhíd teny. kód", 112},
    };
    ASSERT_EQ(model.columnCount(), 11);
    for (int column = 0; column < 11; ++column) {
        const auto& [title, width] = expected[column];
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), title);
        EXPECT_EQ(model.columnWidth(column), width);
        // The size-hint role reports the same width as columnWidth.
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::SizeHintRole).toSize().width(),
                  width);
    }
}

TEST_F(DayFileGrid, CellsShowTheDisplayTextOfTheirFields) {
    DataSetTableModel model(dataSet);
    EXPECT_EQ(model.rowCount(), 0);
    dataSet.Open();
    appendCarcass(95.5, "E");
    appendCarcass(0, "");
    ASSERT_EQ(model.rowCount(), 2);
    // Floats with the #0.0 format show one decimal, SZALONNA shows its plain 12, and fields never
    // set show empty text. The MuszGySz bytes arrive as the converted text in the tenth entry.
    const QStringList first = {"2024.03.05", "17",    "95,5", "12",   "", "0,0",
                               "E",          "08:15", "",     "árví", ""};
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(model.data(model.index(0, column)).toString(), first[column]) << column;
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "0,0");
    EXPECT_EQ(model.data(model.index(1, 6)).toString(), "");
    // Cells are read-only.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(DayFileGrid, TheModelFollowsTheDataSet) {
    DataSetTableModel model(dataSet);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    dataSet.Open();
    dataSet.Append();
    dataSet.FieldByName("EUROP").SetAsString("S");
    EXPECT_EQ(model.rowCount(), 0); // a row being filled is not on view yet
    dataSet.Post();
    EXPECT_EQ(model.rowCount(), 1);
    dataSet.DeleteAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    dataSet.SetSavesChanges(false);
    dataSet.Close();
    // The spy counts four resets over the whole sequence.
    EXPECT_EQ(resets.count(), 4);
}

} // namespace
