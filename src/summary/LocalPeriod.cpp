#include "summary/LocalPeriod.h"

#include "framework/NativePath.h"
#include "processing/ProcessingRun.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace summary {

namespace {

// The day file of one date, none when that date has none.
std::optional<PeriodDay> readLocalDay(const std::string& appDir, Date date) {
    const std::string path = processing::dayFilePathOf(appDir, date);
    std::error_code error;
    if (!std::filesystem::exists(framework::nativePath(path), error))
        return std::nullopt;
    PeriodDay day;
    day.date = date;
    try {
        forEachDayFileRow(path, [&day](DayFileRow&& row) { day.add(row); });
    } catch (const std::exception& failure) {
        PeriodDay unread;
        unread.date = date;
        // Every failure names the file, so the user knows which one to look at.
        const std::string reason = failure.what();
        unread.failure = reason.find(path) == std::string::npos ? path + ": " + reason : reason;
        return unread;
    }
    return day;
}

} // namespace

std::vector<PeriodDay> readLocalDays(const std::string& appDir, const std::vector<Date>& dates,
                                     const PeriodProgress& progress, std::stop_token stop) {
    // The files are read on every core, a year well within a second; the days are taken in
    // date order here, so progress and a stop come as if they were read one by one.
    const std::size_t total = dates.size();
    std::vector<std::optional<PeriodDay>> read(total);
    std::vector<char> finished(total, 0);
    std::mutex mutex;
    std::condition_variable readOne;
    std::size_t next = 0;
    const auto work = [&](std::stop_token quit) {
        for (;;) {
            std::size_t index;
            {
                const std::lock_guard lock(mutex);
                if (next == total || quit.stop_requested() || stop.stop_requested())
                    return;
                index = next++;
            }
            std::optional<PeriodDay> day = readLocalDay(appDir, dates[index]);
            const std::lock_guard lock(mutex);
            read[index] = std::move(day);
            finished[index] = 1;
            readOne.notify_all();
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < std::min(workers, total); ++i)
        readers.emplace_back(work);

    std::vector<PeriodDay> days;
    for (std::size_t index = 0; index < total && !stop.stop_requested(); ++index) {
        {
            std::unique_lock lock(mutex);
            readOne.wait(lock, [&] { return finished[index] != 0; });
            if (read[index])
                days.push_back(std::move(*read[index]));
        }
        if (progress)
            progress(static_cast<int>(index + 1), static_cast<int>(total));
    }
    // The readers still at work leave after their file (their threads are asked to stop and
    // joined as they go out of scope).
    for (std::jthread& reader : readers)
        reader.request_stop();
    return days;
}

PeriodSource localPeriodSource(std::string appDir) {
    return [appDir = std::move(appDir)](const std::vector<Date>& dates,
                                        const PeriodProgress& progress, std::stop_token stop) {
        return readLocalDays(appDir, dates, progress, std::move(stop));
    };
}

} // namespace summary
