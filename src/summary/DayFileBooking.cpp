#include "summary/DayFileBooking.h"

#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace summary {

DayFileBookings readDayFileBookings(const std::string& path) {
    DayFileBookings dayFile;
    const std::filesystem::path native = framework::nativePath(path);
    dayFile.name = framework::narrowPath(native.filename());
    // Whatever stands at the path (a folder too) is the day file that does not read.
    std::error_code missing;
    if (!std::filesystem::exists(native, missing))
        return dayFile;
    dayFile.exists = true;
    try {
        // The dataset takes anything but a file for a missing one; reading it says what it is.
        if (!framework::fileExists(path))
            framework::readWholeFile(path);
        dayfile::TCsvDataSet dataSet;
        dayfile::configureDayFileDataSet(dataSet);
        // Only read here: the station's own dataset is the one that writes the file.
        dataSet.SetSavesChanges(false);
        dataSet.SetFileName(path);
        dataSet.Open();
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            dayFile.rows.push_back({dataSet.FieldByName("VAGSORSZ").AsInteger(),
                                    dataSet.FieldByName("MINIDOPONT").AsString(),
                                    dataSet.FieldByName("HASITOTTSULY").AsFloat(),
                                    dataSet.FieldByName("EUROP").AsString()});
        }
        dataSet.Close();
    } catch (const std::exception& error) {
        dayFile.rows.clear();
        dayFile.error = error.what();
    }
    return dayFile;
}

} // namespace summary
