/*
 * Turns one day file into an ArchiveDay. It hashes the raw bytes, parses the rows, then settles
 * the station from the rows' serial numbers or, for a day without rows, from the configured
 * serial. Every problem with the file's content becomes an ArchiveError with unreachable false,
 * naming the M<yymmdd>.txt file. The sender therefore reports it as a refusal and moves on, and
 * does not treat it as a lost server.
 */
#include "archive/ArchiveDay.h"

#include "archive/ArchiveError.h"
#include "framework/Cp1250.h"
#include "framework/SafeFile.h"
#include "processing/ProcessingRun.h"

#include <openssl/evp.h>

namespace archive {

namespace {

// The day file keeps six characters of the serial number (MUSZGYSZ).
constexpr std::size_t kSerialSize = 6;

// Passing false marks the error as a refusal, so the sender keeps sending the other days and
// leaves this one on its list.
ArchiveError refused(std::chrono::year_month_day date, const std::string& reason) {
    return ArchiveError(
        "Az M" + processing::yymmdd(date) + ".txt nem küldhető az archívumba: " + reason, false);
}

std::string stationOf(const ArchiveDay& day, const std::string& configuredSerial) {
    if (day.rows.empty()) {
        // substr keeps at most six characters and leaves a shorter serial whole, so a configured
        // serial compares like one cut by the day file.
        const std::string serial = configuredSerial.substr(0, kSerialSize);
        if (serial.empty())
            throw refused(day.date, "nincs megadva a műszer gyári száma ([Site] SerialNumber).");
        return framework::cp1250ToUtf8(serial);
    }
    // Each row, the first included, must carry the first row's serial, so an empty serial in the
    // first row is caught at i = 0.
    const std::string& serial = day.rows.front().MUSZGYSZ;
    for (std::size_t i = 0; i < day.rows.size(); ++i) {
        const dayfile::DayFileRow& row = day.rows[i];
        // Messages count rows from 1: rows[0] is reported as "1. sor".
        const std::string line = std::to_string(i + 1) + ". sor";
        if (row.MUSZGYSZ.empty())
            throw refused(day.date, "a(z) " + line + " nem tartalmaz műszer gyári számot.");
        if (row.MUSZGYSZ != serial)
            throw refused(day.date, "a(z) " + line + " más műszer gyári számát tartalmazza (" +
                                        framework::cp1250ToUtf8(row.MUSZGYSZ) + ", nem " +
                                        framework::cp1250ToUtf8(serial) + ").");
        // This check is what lets copyData in DaySend.cpp dereference VAGSORSZ on every row
        // without testing it.
        if (!row.VAGSORSZ)
            throw refused(day.date, "a(z) " + line + " nem tartalmaz vágási sorszámot.");
    }
    return framework::cp1250ToUtf8(serial);
}

} // namespace

std::string contentHashOf(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest returns 1 on success; SHA-256 fills 32 bytes of digest, giving 64 hex characters.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw ArchiveError("A nap tartalmának ellenőrzőösszege nem számítható ki.", false);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // The high nibble comes first, so the byte 0xa5 becomes "a5".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

ArchiveDay readArchiveDay(const std::string& appDir, std::chrono::year_month_day date,
                          const std::string& configuredSerial) {
    const std::string bytes = framework::readWholeFile(processing::dayFilePathOf(appDir, date));
    ArchiveDay day;
    day.date = date;
    // The hash is taken over the exact bytes on disk before parsing, so any change to the file
    // gives a new hash, even one that leaves the rows the same.
    day.contentHash = contentHashOf(bytes);
    try {
        day.rows = dayfile::parseDayFileRows(bytes);
    } catch (const framework::Exception& error) {
        // A parse failure is rethrown as a refusal that names the day's file.
        throw refused(date, error.what());
    }
    day.station = stationOf(day, configuredSerial);
    return day;
}

} // namespace archive
