// The day file: any file read with the station's definition, and rows written with the
// station's or any definition. Whatever a dataset holds, writing it and reading the file back
// gives the same rows with the same values; texts of the station's columns read back as they
// were set, cut to their size.

#include "FuzzCheck.h"
#include "dayfile/CsvDataSet.h"
#include "dayfile/DataSetError.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"
#include "framework/SafeFile.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

using fuzzing::require;

namespace {

using Table = std::vector<std::vector<std::string>>;

Table valuesOf(dayfile::TCsvDataSet& dataSet) {
    Table table;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        auto& row = table.emplace_back();
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            row.push_back(dataSet.Fields(i).AsString());
            dataSet.DisplayText(dataSet.RecordIndex(), i);
        }
    }
    return table;
}

struct Layout {
    std::string definition;
    char separator;
    bool station;
};

void configure(dayfile::TCsvDataSet& dataSet, const Layout& layout) {
    if (layout.station) {
        dayfile::configureDayFileDataSet(dataSet);
        return;
    }
    dataSet.SetCsvFieldDef(layout.definition);
    dataSet.SetSeparator(layout.separator);
    dataSet.SetHasHeaderRow(false);
}

// Saves the dataset's rows, reads them into a fresh dataset of the same layout and compares.
void checkWrittenRowsReadBack(dayfile::TCsvDataSet& dataSet, const Layout& layout,
                              const std::string& path) {
    const Table written = valuesOf(dataSet);
    dataSet.SaveToFile(path);
    dayfile::TCsvDataSet reader;
    configure(reader, layout);
    // A text with a line break and a backslash turns escapes on for the writer from then on.
    reader.SetEnquoteBackslash(dataSet.EnquoteBackslash());
    reader.SetFileName(path);
    reader.Open();
    require(valuesOf(reader) == written, "the day file's rows read back changed");
    reader.Close();
}

bool isPlainText(const std::string& text) {
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void readAnyFile(FuzzedDataProvider& in, const std::filesystem::path& folder) {
    const std::string path = (folder / "M240315.txt").string();
    framework::replaceFileSafely(path, in.ConsumeRandomLengthString(16384));
    dayfile::TCsvDataSet dataSet;
    const Layout layout{{}, '\t', true};
    configure(dataSet, layout);
    dataSet.SetFileName(path);
    try {
        dataSet.Open();
    } catch (const dayfile::DataSetError&) {
        return; // a line or a row the format does not allow, told to the operator
    }
    checkWrittenRowsReadBack(dataSet, layout, (folder / "again.txt").string());
}

void writeRows(FuzzedDataProvider& in, const std::filesystem::path& folder) {
    Layout layout{std::string(dayfile::kDayFileFieldDef), '\t', in.ConsumeBool()};
    if (!layout.station) {
        layout.definition = in.ConsumeRandomLengthString(200);
        layout.separator = in.PickValueInArray({'\t', ',', ';'});
    }
    const std::string path = (folder / "written.txt").string();
    std::filesystem::remove(path);
    dayfile::TCsvDataSet dataSet;
    configure(dataSet, layout);
    dataSet.SetFileName(path);
    try {
        dataSet.Open();
    } catch (const dayfile::DataSetError&) {
        return; // a definition the grammar refuses
    }
    // One column alone cannot tell an empty value from an empty line, which reading skips.
    if (dataSet.Columns().size() < 2)
        return;
    const int rows = in.ConsumeIntegralInRange(0, 4);
    for (int r = 0; r < rows; ++r) {
        dataSet.Append();
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            dayfile::TField& field = dataSet.Fields(i);
            const std::string text = in.ConsumeRandomLengthString(40);
            try {
                field.SetAsString(text);
            } catch (const framework::Exception&) {
                continue; // not a value of the field's kind
            }
            if (field.Kind() == dayfile::FieldKind::String && isPlainText(text))
                require(field.AsString() == text.substr(0, static_cast<std::size_t>(field.Size())),
                        "a text set into a field reads back changed");
        }
        dataSet.Post();
    }
    checkWrittenRowsReadBack(dataSet, layout, path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("fuzz-day-file");
    // The station's regional settings: decimal comma.
    static const bool stationSettings = [] {
        framework::formatSettings() =
            framework::FormatSettings::station(framework::formatSettings());
        return true;
    }();
    (void)stationSettings;
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        readAnyFile(in, folder.path());
    else
        writeRows(in, folder.path());
    return 0;
}
