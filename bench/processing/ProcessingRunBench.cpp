// A processing run from the click to the saved day file, over a day of journal pairs in the
// normal weight band (no manual dialog), on a fresh dataset as after a program start.
#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"
#include "instrument/JournalView.h"
#include "instrument/WorkingFields.h"
#include "processing/ProcessingRun.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>

namespace {

class AnsweringYes : public framework::Operator {
public:
    int LocalizedMessageDlg(const std::string&, framework::MessageKind,
                            framework::MessageButtons) override {
        return framework::mrYes;
    }
};

class NoManualCategory : public processing::ManualCategoryChoice {
public:
    void chooseCategory(dayfile::TCsvDataSet&, const std::vector<std::string>&) override {
        throw std::logic_error("no carcass of this day is over 120 kg");
    }
};

std::string freshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "station-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern + "/";
}

// Frames as the instrument sends them: the sequence number, backfat, loin and lean in their
// columns between STX and ETX; weights from 60 to 119.9 kg.
void fillJournals(int pairs, instrument::MemoryJournalView& grading,
                  instrument::MemoryJournalView& weights) {
    char line[64];
    for (int i = 0; i < pairs; ++i) {
        std::snprintf(line, sizeof line, "\x02%s%5d%11s%02d.%d%4s%02d.%d%4s%02d.%d\x03", "03151407",
                      i + 1, "   00:00:00", 10 + i % 20, i % 10, "", 40 + i % 30, (i / 10) % 10, "",
                      40 + i % 25, i % 10);
        grading.appendLine(line);
        std::snprintf(line, sizeof line, "2024.03.15 %02d:%02d  %03d.%d", 6 + (i / 60) % 12, i % 60,
                      60 + i % 60, i % 10);
        weights.appendLine(line);
    }
}

void BM_ProcessingRun(benchmark::State& state) {
    framework::formatSettings() = framework::FormatSettings::station(framework::formatSettings());
    const std::string folder = freshFolder();
    instrument::WorkingFields fields;
    fields.AppDir = folder;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weights;
    fillJournals(static_cast<int>(state.range(0)), grading, weights);
    processing::ProcessingInputs inputs{
        std::chrono::year{2024} / 3 / 15, "2024.03.15", "1234561", "A1-234", "123", 1};
    processing::ProcessingWindow window{[] { return false; }, [] {}, [] {}};
    AnsweringYes person;
    NoManualCategory noDialog;

    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder + "DATA");
        auto dayFile = std::make_unique<dayfile::TCsvDataSet>();
        dayfile::configureDayFileDataSet(*dayFile);
        state.ResumeTiming();

        const processing::ProcessingResult result = processing::runProcessing(
            fields, grading, weights, *dayFile, inputs, window, person, noDialog);
        rows = result.rowsWritten;

        state.PauseTiming();
        dayFile->SetSavesChanges(false); // the window's write-back is not part of the run
        dayFile.reset();
        state.ResumeTiming();
    }
    if (rows != state.range(0))
        state.SkipWithError("not every pair became a row");
    state.counters["rows"] = rows;
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_ProcessingRun)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
