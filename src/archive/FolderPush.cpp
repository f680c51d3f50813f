/*
 * Sends a program directory's day files that the archive lacks or holds with other content. Dates
 * are gathered from DATA in order, the schema is made, the sent hashes of the whole span come in
 * one query, and each day is read and compared before sending. A failing day is recorded and the
 * loop goes on; only an ArchiveError marked unreachable stops it.
 */
#include "archive/FolderPush.h"

#include "archive/ArchiveDay.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveSettings.h"
#include "archive/DaySend.h"
#include "archive/Schema.h"
#include "dayfile/DayFileRows.h"
#include "framework/NativePath.h"

#include <algorithm>
#include <filesystem>

namespace archive {

namespace {

// A folder that cannot be opened leaves the loop empty, and its error is reported after the loop.
std::vector<std::chrono::year_month_day> dayFileDates(const std::string& appDir) {
    const std::filesystem::path folder = framework::nativePath(appDir + "DATA");
    std::error_code error;
    std::vector<std::chrono::year_month_day> dates;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        if (const auto date =
                dayfile::dayFileDateOf(framework::narrowPath(entry.path().filename())))
            dates.push_back(*date);
    }
    if (error)
        throw framework::FileError("Cannot open folder \"" + appDir + "DATA\". " + error.message());
    // Sorted so that front and back bound the sent-days query.
    std::sort(dates.begin(), dates.end());
    return dates;
}

} // namespace

FolderPushOutcome pushFolder(Connection& connection, const std::string& appDir) {
    const std::vector<std::chrono::year_month_day> dates = dayFileDates(appDir);
    createSchema(connection);
    FolderPushOutcome outcome;
    if (dates.empty())
        return outcome;
    const SentDays sent = sentDays(connection, dates.front(), dates.back());
    const std::string serial = configuredSerialOf(appDir + "di300.ini");
    for (const auto date : dates) {
        try {
            const ArchiveDay day = readArchiveDay(appDir, date, serial);
            const auto known = sent.find({day.station, isoDate(date)});
            // Same station, date and hash means the archive already holds this exact content.
            if (known != sent.end() && known->second == day.contentHash) {
                ++outcome.unchanged;
                continue;
            }
            sendDay(connection, day);
            ++outcome.sent;
        } catch (const ArchiveError& error) {
            if (error.unreachable())
                throw;
            outcome.failures.push_back(error.what());
        } catch (const framework::Exception& error) {
            outcome.failures.push_back(error.what());
        }
    }
    return outcome;
}

} // namespace archive
