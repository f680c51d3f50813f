#pragma once

#include "dayfile/CsvDataSet.h"

#include <array>
#include <string_view>

namespace dayfile {

// The station's day file DATA\Myymmdd.txt: eleven TAB-separated columns, no header line.
inline constexpr std::string_view kDayFileFieldDef =
    "VAGDAT:$10\tVAGSORSZ:%\tHASITOTTSULY:&\tSZALONNA:&\tKARAJIZOM:&\tSZINHUS_SZ:&\tEUROP:$2\t"
    "MINIDOPONT:$20\tMINENGSZ:$3\tMUSZGYSZ:$6\tVHTENYKOD:$7";

// Gives a fresh dataset the day file's settings and its eleven field objects.
void configureDayFileDataSet(TCsvDataSet& dataSet);

// A column of the main window's day-file grid: its field, title (UTF-8) and width in pixels.
struct GridColumn {
    std::string_view fieldName;
    std::string_view title;
    int width;
};

inline constexpr std::array<GridColumn, 11> kDayFileGridColumns{{
    {"VAGDAT", "Vágás dátuma", 94},
    {"VAGSORSZ", "Vág. sorsz.", 79},
    {"HASITOTTSULY", "Has. súly", 68},
    {"SZALONNA", "Szalonna", 70},
    {"KARAJIZOM", "Karajizom", 68},
    {"SZINHUS_SZ", "Színhús %", 71},
    {"EUROP", "Ker. oszt.", 61},
    {"MINIDOPONT", "Minősítés időpontja", 127},
    {"MINENGSZ", "Min. eng. sz.", 84},
    {"MUSZGYSZ", "Műszer gy. sz.", 89},
    {"VHTENYKOD", "Vágóhíd teny. kód", 112},
}};

} // namespace dayfile
