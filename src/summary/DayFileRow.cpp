#include "summary/DayFileRow.h"

#include "dayfile/CsvRow.h"
#include "dayfile/CsvValues.h"
#include "dayfile/DayFile.h"
#include "dayfile/FieldDefs.h"
#include "framework/SafeFile.h"
#include "processing/JournalPair.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>

namespace summary {

namespace {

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

// A number as the station writes it ("95,5", "12", "57.3") read without the general rules:
// a whole mantissa below 2^53 divided once by an exact power of ten is the correctly rounded
// value, the same double the general reading gives. Anything else goes the general way.
std::optional<double> readNumber(std::string_view cell) {
    static constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = -1;
    for (const char c : cell) {
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if ((c == ',' || c == '.') && decimals < 0) {
            decimals = 0;
        } else {
            return dayfile::readFloat(cell, kDayFileStyle);
        }
    }
    if (digits == 0 || digits > 15 || decimals >= static_cast<int>(std::size(kPowersOfTen)))
        return dayfile::readFloat(cell, kDayFileStyle);
    return static_cast<double>(mantissa) / kPowersOfTen[std::max(decimals, 0)];
}

} // namespace

Carcass carcassOf(const DayFileRow& row) {
    using processing::WeightBand;
    Carcass carcass;
    carcass.weight = row.weight.value_or(0);
    const WeightBand band = row.weight ? processing::weightBandOf(*row.weight) : WeightBand::None;
    carcass.outcome = outcomeOfBand(band, band == WeightBand::Normal ? classOutcome(row.category)
                                                                     : Outcome::NoClass);
    if (isClass(carcass.outcome)) {
        carcass.backfat = row.backfat.value_or(0);
        carcass.loin = row.loin.value_or(0);
        carcass.lean = row.lean.value_or(0);
    }
    return carcass;
}

void forEachDayFileRow(const std::string& path, const std::function<void(DayFileRow&&)>& take) {
    static const DayFileColumns columns;
    if (!framework::fileExists(path))
        return;
    const std::string text = framework::readWholeFile(path);
    const auto rowOf = [](const auto& column) {
        return DayFileRow{
            readNumber(column(columns.weight)), readNumber(column(columns.backfat)),
            readNumber(column(columns.loin)), readNumber(column(columns.lean)),
            dayfile::readText(column(columns.category), columns.categorySize, kDayFileStyle)};
    };
    if (text.find('"') != std::string::npos) {
        // Quotes may hold separators and line ends: the dataset's own splitting.
        for (std::string& line : dayfile::splitCsvLines(text)) {
            const auto row = dayfile::CsvRow::parse(std::move(line), kDayFileStyle.separator,
                                                    kDayFileStyle.backslashEscapes);
            take(rowOf([&row](int index) { return row.column(index); }));
        }
        return;
    }
    // Without quotes every CR and LF ends a line and every TAB a column: the same rows, read
    // in place, as a year of day files must be read in well under a second.
    std::vector<std::string_view> cells;
    const char* const end = text.data() + text.size();
    for (const char* start = text.data(); start < end;) {
        // Cells and line end in one pass.
        cells.clear();
        const char* cell = start;
        const char* at = start;
        for (; at < end && *at != '\r' && *at != '\n'; ++at) {
            if (*at == kDayFileStyle.separator) {
                cells.emplace_back(cell, static_cast<std::size_t>(at - cell));
                cell = at + 1;
            }
        }
        cells.emplace_back(cell, static_cast<std::size_t>(at - cell));
        const std::string_view line(start, static_cast<std::size_t>(at - start));
        start = at + 1;
        if (line.empty())
            continue;
        if (line.size() > dayfile::kMaxLineLength ||
            cells.size() > static_cast<std::size_t>(dayfile::kMaxColumns))
            // The dataset's own error for the line.
            dayfile::CsvRow::parse(std::string(dayfile::splitCsvLines(line).front()),
                                   kDayFileStyle.separator, kDayFileStyle.backslashEscapes);
        take(rowOf([&cells](int index) {
            return static_cast<std::size_t>(index) < cells.size() ? cells[index]
                                                                  : std::string_view();
        }));
    }
}

std::vector<DayFileRow> readDayFileRows(const std::string& path) {
    std::vector<DayFileRow> rows;
    forEachDayFileRow(path, [&rows](DayFileRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

} // namespace summary
