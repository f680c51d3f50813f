// A day's worth of rows, filled the way the processing run fills them, then saved; and the
// same file opened again.
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

constexpr int kRows = 10000;

// Returns the shared folder under the temporary directory with a trailing slash, so callers append
// a file name directly; an existing folder is reused.
std::string benchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "dayfile-bench";
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

// Each row is appended, filled field by field and posted before the next Append; only VagSorsz (1
// to kRows) and HasitottSuly vary between rows.
void fillRows(dayfile::TCsvDataSet& dataSet) {
    for (int i = 0; i < kRows; ++i) {
        dataSet.Append();
        dataSet.FieldByName("MinIdopont").SetAsString("08:15");
        dataSet.FieldByName("VagDat").SetAsString("2024.03.05");
        dataSet.FieldByName("VagSorsz").SetAsInteger(i + 1);
        dataSet.FieldByName("VHTenykod").SetAsString("1234561");
        dataSet.FieldByName("MinEngSz").SetAsString("123");
        dataSet.FieldByName("MuszGySz").SetAsString("A1-234");
        // (i % 400) / 10.0 spans 0.0 to 39.9, so weights run from 80.0 to 119.9; for example, i =
        // 1234 gives 34 / 10.0 = 3.4, so 83.4.
        dataSet.FieldByName("HasitottSuly").SetAsFloat(80 + (i % 400) / 10.0);
        dataSet.FieldByName("Szalonna").SetAsFloat(12);
        dataSet.FieldByName("KarajIzom").SetAsFloat(46);
        dataSet.FieldByName("SzinHus_Sz").SetAsFloat(57.3);
        dataSet.FieldByName("EUROP").SetAsString("E");
        dataSet.Post();
    }
}

void prepare(dayfile::TCsvDataSet& dataSet, const std::string& path) {
    // Replaces the global format settings with the station preset built from the current ones,
    // before the data set is configured.
    framework::formatSettings() = framework::FormatSettings::station(framework::formatSettings());
    dayfile::configureDayFileDataSet(dataSet);
    // Turned off so that Close adds no write-back to the timed work.
    dataSet.SetSavesChanges(false);
    dataSet.SetFileName(path);
}

// One processing run's worth: empty the day file, fill its rows, save it.
void writeDayFile(const std::string& path) {
    dayfile::TCsvDataSet dataSet;
    prepare(dataSet, path);
    dataSet.Open();
    // Empties the rows an earlier iteration saved, so each run writes exactly kRows rows instead
    // of growing the file.
    dataSet.DeleteAllRows();
    fillRows(dataSet);
    dataSet.SaveToFile(path);
    dataSet.Close();
}

void FillAndSave10000Rows(benchmark::State& state) {
    const std::string path = benchFolder() + "fill.txt";
    for (auto _ : state)
        writeDayFile(path);
}
BENCHMARK(FillAndSave10000Rows)->Unit(benchmark::kMillisecond);

void Open10000RowFile(benchmark::State& state) {
    const std::string path = benchFolder() + "open.txt";
    // Written once before the loop, so only the opening is timed.
    writeDayFile(path);
    for (auto _ : state) {
        dayfile::TCsvDataSet dataSet;
        prepare(dataSet, path);
        dataSet.Open();
        if (dataSet.RecordCount() != kRows)
            state.SkipWithError("the file did not read back whole");
        dataSet.Close();
    }
}
BENCHMARK(Open10000RowFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
