#include "summary/DayFileRow.h"

#include "dayfile/CsvRow.h"
#include "dayfile/CsvValues.h"
#include "dayfile/DayFile.h"
#include "dayfile/FieldDefs.h"
#include "framework/SafeFile.h"
#include "processing/JournalPair.h"

#include <tuple>

namespace summary {

namespace {

Outcome classOfLetter(const std::string& letter) {
    for (Outcome outcome : kClasses) {
        if (outcomeLetter(outcome) == letter)
            return outcome;
    }
    return Outcome::NoClass;
}

// The station writes decimal commas; a file with points reads as well (the day file's own
// reading rule). The process's regional settings play no part, so any thread may read.
const dayfile::CsvStyle kDayFileStyle{'\t', ',', false, false, false, 0};

// Where a day-file column lies in a row, by the file's own definition.
struct DayFileColumns {
    DayFileColumns() {
        const auto columns = dayfile::parseFieldDefs(dayfile::kDayFileFieldDef, '\t');
        const auto indexOf = [&](std::string_view name) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].name == name)
                    return std::pair{static_cast<int>(i), columns[i].size};
            }
            return std::pair{-1, 0};
        };
        weight = indexOf("HASITOTTSULY").first;
        backfat = indexOf("SZALONNA").first;
        loin = indexOf("KARAJIZOM").first;
        lean = indexOf("SZINHUS_SZ").first;
        std::tie(category, categorySize) = indexOf("EUROP");
    }
    int weight, backfat, loin, lean, category, categorySize;
};

} // namespace

Carcass carcassOf(const DayFileRow& row) {
    using processing::WeightBand;
    Carcass carcass;
    carcass.weight = row.weight.value_or(0);
    const WeightBand band = row.weight ? processing::weightBandOf(*row.weight) : WeightBand::None;
    switch (band) {
    case WeightBand::Light:
        carcass.outcome = Outcome::Light;
        break;
    case WeightBand::Heavy:
        carcass.outcome = Outcome::Heavy;
        break;
    case WeightBand::Normal:
        carcass.outcome = classOfLetter(row.category);
        if (isClass(carcass.outcome)) {
            carcass.backfat = row.backfat.value_or(0);
            carcass.loin = row.loin.value_or(0);
            carcass.lean = row.lean.value_or(0);
        }
        break;
    case WeightBand::Zero:
    case WeightBand::None:
        carcass.outcome = Outcome::NoClass;
        break;
    }
    return carcass;
}

std::vector<DayFileRow> readDayFileRows(const std::string& path) {
    static const DayFileColumns columns;
    if (!framework::fileExists(path))
        return {};
    const auto number = [](const dayfile::CsvRow& row, int column) {
        return dayfile::readFloat(row.column(column), kDayFileStyle);
    };
    std::vector<DayFileRow> rows;
    for (std::string& line : dayfile::splitCsvLines(framework::readWholeFile(path))) {
        const auto row = dayfile::CsvRow::parse(std::move(line), kDayFileStyle.separator,
                                                kDayFileStyle.backslashEscapes);
        rows.push_back(
            {number(row, columns.weight), number(row, columns.backfat), number(row, columns.loin),
             number(row, columns.lean),
             dayfile::readText(row.column(columns.category), columns.categorySize, kDayFileStyle)});
    }
    return rows;
}

} // namespace summary
