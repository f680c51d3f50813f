// Files the operator keeps beside the station's own, under names that look like a station file
// with something after it, are never taken for the station's leftovers: not at start-up, not on
// a date change, not by a processing run.

#include "JournalLines.h"
#include "ScriptedOperator.h"
#include "StationFixture.h"
#include "dayfile/DayFile.h"
#include "framework/LineList.h"
#include "processing/ProcessingRun.h"

#include <filesystem>

namespace {

using namespace std::chrono;
using testing_support::readFile;
using testing_support::writeFile;

class NoManualCategories : public processing::ManualCategoryChoice {
public:
    void chooseCategory(dayfile::TCsvDataSet&, const std::vector<std::string>&) override {}
};

class OperatorFilesTest : public app_test::StationFixture {
protected:
    // Each under its folder, with content of its own so a replacement would show too.
    const std::vector<std::string> operatorFiles = {
        "TERM/V240315.txt.backup", "TERM/S240315.txt.mentes", "TERM/V240315.txt.regi01",
        "di300.ini.backup",        "DATA/M240315.txt.backup",
    };

    void expectOperatorFilesKept(const char* after) {
        for (const std::string& name : operatorFiles)
            EXPECT_EQ(readFile(dir() + name), "operator's " + name) << name << " after " << after;
    }
};

TEST_F(OperatorFilesTest, SurviveStartDateChangeAndProcessingRun) {
    layOut();
    writeIni("[Site]\r\nHoldingCode=1234561\r\n");
    std::filesystem::create_directory(dir() + "DATA");
    writeFile(dir() + "DATA/M240315.txt", "old day file\r\n");
    for (const std::string& name : operatorFiles)
        writeFile(dir() + name, "operator's " + name);

    start();
    expectOperatorFilesKept("start");
    station->DateEdit1Change(year{2024} / 3 / 14);
    station->DateEdit1Change(year{2024} / 3 / 15);
    expectOperatorFilesKept("date change");

    grading.appendLine(processing_testing::gradingLine("1", "12.5", "45.6", "57.3"));
    weight.appendLine(processing_testing::weightLine("095.5"));
    dayfile::TCsvDataSet dayFile;
    dayfile::configureDayFileDataSet(dayFile);
    processing_testing::ScriptedOperator answers;
    NoManualCategories categories;
    const processing::ProcessingInputs inputs{
        year{2024} / 3 / 15, "2024.03.15", "1234561", "A1-234", "123", 1};
    const processing::ProcessingWindow processingWindow{[] { return false; }, [] {}, [] {}};
    processing::runProcessing(station->fields(), grading, weight, dayFile, inputs, processingWindow,
                              answers, categories);
    ASSERT_NE(readFile(dir() + "DATA/M240315.txt"), "old day file\r\n") << "the run wrote";
    expectOperatorFilesKept("processing run");
}

} // namespace
