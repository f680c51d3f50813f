/*
 * Writes one ArchiveDay into the archive in a single transaction. It upserts the day_sent entry
 * with count, sum, min and max for each of four measures, replaces the day's day_class counts, and
 * replaces its carcass rows by streaming them with COPY in text format. Text taken from the day
 * file is converted from Windows-1250 to UTF-8 on the way. sendDay prefixes refusals with the day
 * file's name and passes connection losses through unchanged. sentDays reads back station, date
 * and content hash for the days sent within a date range.
 */
#include "archive/DaySend.h"

#include "archive/ArchiveError.h"
#include "framework/Cp1250.h"
#include "processing/ProcessingRun.h"
#include "summary/PeriodDay.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace archive {

namespace {

// A number as the server reads it back to the same double.
std::string numberText(double value) {
    std::array<char, 32> text{};
    // to_chars without a format writes the shortest text that reads back to the same double; the
    // longest such text is well under 32 characters.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::optional<std::string> extremeText(const summary::Measure& measure, double value) {
    // A measure with no values sends NULL for its min and max, whatever those fields hold.
    return measure.count > 0 ? std::optional(numberText(value)) : std::nullopt;
}

// Four parameters in the order count, sum, min, max, matching the column order of each measure in
// the day_sent INSERT.
void appendMeasure(Parameters& parameters, const summary::Measure& measure) {
    parameters.push_back(std::to_string(measure.count));
    parameters.push_back(numberText(measure.sum));
    parameters.push_back(extremeText(measure, measure.min));
    parameters.push_back(extremeText(measure, measure.max));
}

// A text in COPY's text format: the backslash and the characters that end a column or a row
// are escaped.
void appendCopyText(std::string& data, std::string_view text) {
    // A tab inside a field becomes a backslash followed by t, so it cannot split the field into
    // two columns.
    for (char c : text) {
        switch (c) {
        case '\\':
            data += "\\\\";
            break;
        case '\t':
            data += "\\t";
            break;
        case '\n':
            data += "\\n";
            break;
        case '\r':
            data += "\\r";
            break;
        default:
            data += c;
        }
    }
}

void appendCopyNumber(std::string& data, const std::optional<double>& value) {
    // \N is COPY's text-format NULL.
    data += value ? numberText(*value) : "\\N";
}

std::string copyData(const ArchiveDay& day) {
    const std::string date = isoDate(day.date);
    std::string data;
    data.reserve(day.rows.size() * 96);
    // The station is escaped once and copied into each row.
    std::string station;
    appendCopyText(station, day.station);
    for (const dayfile::DayFileRow& row : day.rows) {
        data += station;
        data += '\t';
        data += date;
        data += '\t';
        data += std::to_string(*row.VAGSORSZ);
        // Fields are appended in the order of the COPY column list in sendRows: station, date,
        // vagsorsz, vagdat, four numbers, then four texts.
        for (const std::string* text : {&row.VAGDAT}) {
            data += '\t';
            appendCopyText(data, framework::cp1250ToUtf8(*text));
        }
        for (const auto* number :
             {&row.HASITOTTSULY, &row.SZALONNA, &row.KARAJIZOM, &row.SZINHUS_SZ}) {
            data += '\t';
            appendCopyNumber(data, *number);
        }
        for (const std::string* text :
             {&row.EUROP, &row.MINIDOPONT, &row.MINENGSZ, &row.VHTENYKOD}) {
            data += '\t';
            appendCopyText(data, framework::cp1250ToUtf8(*text));
        }
        data += '\n';
    }
    return data;
}

void sendRows(Connection& connection, const ArchiveDay& day) {
    std::vector<summary::DayFileRow> figureRows;
    for (const dayfile::DayFileRow& row : day.rows)
        figureRows.push_back(
            {row.HASITOTTSULY, row.SZALONNA, row.KARAJIZOM, row.SZINHUS_SZ, row.EUROP});
    // periodDayOf works out the four measures and the class counts that go into day_sent and
    // day_class.
    const summary::PeriodDay figures = summary::periodDayOf(day.date, figureRows);
    const std::string date = isoDate(day.date);
    // The four key fields are $1 to $4; the 16 measure values follow as $5 to $20.
    Parameters entry{day.station, date, std::to_string(day.rows.size()), day.contentHash};
    for (const summary::Measure* measure : {&figures.measures.weight, &figures.measures.lean,
                                            &figures.measures.backfat, &figures.measures.loin})
        appendMeasure(entry, *measure);

    // Any throw before commit rolls the whole day back, so the archive never holds a half-replaced
    // day.
    Transaction transaction(connection);
    // The day's entry first: its row lock makes a second sender of the same day wait here
    // until this one has committed, and then replace what this one sent.
    connection.exec(
        R"(INSERT INTO day_sent (station, slaughter_date, row_count, content_hash,
               weight_count, weight_sum, weight_min, weight_max,
               lean_count, lean_sum, lean_min, lean_max,
               backfat_count, backfat_sum, backfat_min, backfat_max,
               loin_count, loin_sum, loin_min, loin_max)
           VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16,
                   $17, $18, $19, $20)
           ON CONFLICT (station, slaughter_date) DO UPDATE SET
               row_count = EXCLUDED.row_count, content_hash = EXCLUDED.content_hash,
               sent_at = now(),
               weight_count = EXCLUDED.weight_count, weight_sum = EXCLUDED.weight_sum,
               weight_min = EXCLUDED.weight_min, weight_max = EXCLUDED.weight_max,
               lean_count = EXCLUDED.lean_count, lean_sum = EXCLUDED.lean_sum,
               lean_min = EXCLUDED.lean_min, lean_max = EXCLUDED.lean_max,
               backfat_count = EXCLUDED.backfat_count, backfat_sum = EXCLUDED.backfat_sum,
               backfat_min = EXCLUDED.backfat_min, backfat_max = EXCLUDED.backfat_max,
               loin_count = EXCLUDED.loin_count, loin_sum = EXCLUDED.loin_sum,
               loin_min = EXCLUDED.loin_min, loin_max = EXCLUDED.loin_max)",
        entry);
    const Parameters key{day.station, date};
    // Deleting before inserting means a class missing from the new file also disappears from the
    // archive.
    connection.exec("DELETE FROM day_class WHERE station = $1 AND slaughter_date = $2", key);
    for (const auto& [code, count] : figures.categories)
        connection.exec("INSERT INTO day_class VALUES ($1, $2, $3, $4)",
                        {day.station, date, framework::cp1250ToUtf8(code), std::to_string(count)});
    connection.exec("DELETE FROM carcass WHERE station = $1 AND slaughter_date = $2", key);
    // An empty day skips the COPY but has already deleted the old carcass rows, so the archive
    // then holds no rows for it.
    if (!day.rows.empty())
        connection.copyIn("COPY carcass (station, slaughter_date, vagsorsz, vagdat, hasitottsuly, "
                          "szalonna, karajizom, szinhus_sz, europ, minidopont, minengsz, "
                          "vhtenykod) FROM STDIN",
                          copyData(day));
    transaction.commit();
}

} // namespace

// Dashed ISO form, as the server reads date parameters and as sentDays' to_char writes them back.
std::string isoDate(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void sendDay(Connection& connection, const ArchiveDay& day) {
    try {
        sendRows(connection, day);
    } catch (const ArchiveError& error) {
        if (error.unreachable())
            throw;
        // The server's error text already says the archive refused and which command failed; this
        // adds which file it was.
        throw ArchiveError("Az M" + processing::yymmdd(day.date) +
                               ".txt nem küldhető az archívumba: " + error.what(),
                           false);
    }
}

SentDays sentDays(Connection& connection, std::chrono::year_month_day from,
                  std::chrono::year_month_day to) {
    const Result result = connection.exec(
        "SELECT station, to_char(slaughter_date, 'YYYY-MM-DD'), content_hash FROM day_sent "
        "WHERE slaughter_date BETWEEN $1 AND $2",
        {isoDate(from), isoDate(to)});
    SentDays days;
    for (int row = 0; row < result.rows(); ++row)
        days[{result.text(row, 0), result.text(row, 1)}] = result.text(row, 2);
    return days;
}

} // namespace archive
