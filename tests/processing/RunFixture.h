/*
 * Builds a processing run in memory for tests: two in-memory journals fed by addPair, a day-file
 * data set, fixed inputs for one slaughter day, a window whose callbacks write into fixture
 * fields, and scripted operator and category answers. run() hands all of these to
 * processing::runProcessing. Afterwards a test reads the written day file back through
 * dayFilePath, dayFileBytes and dayFileRows. The global format settings are replaced by the
 * station's for the fixture's lifetime and restored in the destructor.
 */
#pragma once

#include "JournalLines.h"
#include "ScriptedOperator.h"
#include "TempDir.h"
#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"
#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "instrument/JournalView.h"
#include "instrument/WorkingFields.h"
#include "processing/ProcessingRun.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace processing_testing {

// The manual category dialog as the test answers it: notes what it showed and leaves the
// scripted category in the row.
class ScriptedCategories : public processing::ManualCategoryChoice {
public:
    struct Shown {
        std::string date, number, weight, category;
        std::vector<std::string> offered;
    };

    void chooseCategory(dayfile::TCsvDataSet& dayFile,
                        const std::vector<std::string>& categories) override {
        // Records the row and the offered list before answering, so category holds the value found
        // in the row, not the scripted answer that replaces it.
        shown.push_back({dayFile.FieldByName("VAGDAT").DisplayText(),
                         dayFile.FieldByName("VAGSORSZ").DisplayText(),
                         dayFile.FieldByName("HASITOTTSULY").DisplayText(),
                         dayFile.FieldByName("EUROP").AsString(), categories});
        std::string answer;
        // Once the scripted answers run out, the row's category is set to an empty string rather
        // than left as it was.
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        dayFile.FieldByName("EUROP").SetAsString(answer);
    }

    std::deque<std::string> answers;
    std::vector<Shown> shown;
};

// A station with the day's journals in memory, the day file under a temporary program folder
// and the station's regional settings.
class RunFixture : public testing::Test {
public:
    // savedSettings_ captures the process-wide settings before they are replaced, and the
    // destructor puts them back so the station's formats do not carry into later tests.
    RunFixture() : savedSettings_(framework::formatSettings()) {
        framework::formatSettings() = framework::FormatSettings::station(savedSettings_);
        fields.AppDir = dir.path();
        fields.ManualCategories = {"SA", "M1", "M2", "V"};
        dayfile::configureDayFileDataSet(dayFile);
        inputs.slaughterDate = std::chrono::year{2024} / 3 / 15;
        inputs.slaughterDateText = "2024.03.15";
        inputs.holdingCode = "1234561";
        inputs.serialNumber = "A1-234";
        inputs.permitNumber = "123";
        inputs.firstSlaughterNumber = 1;
        // The lambdas capture this, so a test steers and observes the window through terminalOpen,
        // communicationActions and buttonEnabled below.
        window.terminalOpen = [this] { return terminalOpen; };
        window.communicationButtonAction = [this] { ++communicationActions; };
        window.disableProcessingButton = [this] { buttonEnabled = false; };
    }
    ~RunFixture() override { framework::formatSettings() = savedSettings_; }

    void addPair(const std::string& sequence, const std::string& weight,
                 const std::string& backfat = "12.5", const std::string& loin = "45.6",
                 const std::string& lean = "57.3") {
        // Grading and weight lines are appended together, so the nth grading line and the nth
        // weight line hold the same position in their journals.
        grading.appendLine(gradingLine(sequence, backfat, loin, lean));
        weights.appendLine(weightLine(weight));
    }

    processing::ProcessingResult run() {
        return processing::runProcessing(fields, grading, weights, dayFile, inputs, window, person,
                                         categories);
    }

    // The name's digits match the slaughter date set in the constructor, 2024.03.15.
    std::string dayFilePath() const { return dataFile("M240315.txt"); }
    std::string dataFile(const std::string& name) const {
        return dir.path() + "DATA" + framework::kPathSeparator + name;
    }
    std::string dayFileBytes() const { return testing_support::readFile(dayFilePath()); }

    // The day file's rows, each split into its columns.
    std::vector<std::vector<std::string>> dayFileRows() const {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : framework::splitLines(dayFileBytes())) {
            // Starting with one empty column turns a line without tabs into a single column and
            // keeps empty columns: "a\t\tb" gives "a", "", "b", and a trailing tab gives a
            // trailing empty column.
            std::vector<std::string> columns(1);
            for (char c : line) {
                if (c == '\t')
                    columns.emplace_back();
                else
                    columns.back() += c;
            }
            rows.push_back(columns);
        }
        return rows;
    }

    testing_support::TempDir dir;
    instrument::WorkingFields fields;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weights;
    dayfile::TCsvDataSet dayFile;
    processing::ProcessingInputs inputs;
    processing::ProcessingWindow window;
    ScriptedOperator person;
    ScriptedCategories categories;
    // Read through window.terminalOpen, so a test sets it before calling run().
    bool terminalOpen = false;
    int communicationActions = 0;
    bool buttonEnabled = true;

private:
    framework::FormatSettings savedSettings_;
};

} // namespace processing_testing
