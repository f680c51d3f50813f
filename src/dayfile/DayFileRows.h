#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayfile {

// One row of a day file as typed values, for readers that work across days (the period
// figures, the plant archive). Texts are Windows-1250 bytes as the file holds them; a column
// without a value (or one that does not read) has none.
struct DayFileRow {
    std::string VAGDAT;
    std::optional<std::int32_t> VAGSORSZ;
    std::optional<double> HASITOTTSULY;
    std::optional<double> SZALONNA;
    std::optional<double> KARAJIZOM;
    std::optional<double> SZINHUS_SZ;
    std::string EUROP;
    std::string MINIDOPONT;
    std::string MINENGSZ;
    std::string MUSZGYSZ;
    std::string VHTENYKOD;

    bool operator==(const DayFileRow&) const = default;
};

// The rows of a day file's text, read as the day-file dataset reads them. Numbers read with a
// decimal comma or point alike, so a file written under either setting reads the same.
// A line too long or with too many columns raises DataSetError.
std::vector<DayFileRow> parseDayFileRows(std::string_view text);
// The same from a file; a file that cannot be read raises framework::FileError.
std::vector<DayFileRow> readDayFileRows(const std::string& path);

// The slaughter date a day file's name stands for ("M241213.txt" is 2024-12-13), or none for
// any other name. The two-digit year is read in this century.
std::optional<std::chrono::year_month_day> dayFileDateOf(std::string_view fileName);

} // namespace dayfile
