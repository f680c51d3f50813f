#include "summary/LocalPeriod.h"

#include "framework/NativePath.h"
#include "processing/ProcessingRun.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace summary {

std::vector<PeriodDay> readLocalDays(const std::string& appDir, const std::vector<Date>& dates,
                                     const PeriodProgress& progress, std::stop_token stop) {
    std::vector<PeriodDay> days;
    const auto total = static_cast<int>(dates.size());
    for (int done = 0; done < total && !stop.stop_requested(); ++done) {
        const Date date = dates[static_cast<std::size_t>(done)];
        const std::string path = processing::dayFilePathOf(appDir, date);
        std::error_code error;
        if (std::filesystem::exists(framework::nativePath(path), error)) {
            try {
                PeriodDay day;
                day.date = date;
                forEachDayFileRow(path, [&day](DayFileRow&& row) { day.add(row); });
                days.push_back(std::move(day));
            } catch (const std::exception& failure) {
                PeriodDay unread;
                unread.date = date;
                // Every failure names the file, so the user knows which one to look at.
                const std::string reason = failure.what();
                unread.failure =
                    reason.find(path) == std::string::npos ? path + ": " + reason : reason;
                days.push_back(std::move(unread));
            }
        }
        if (progress)
            progress(done + 1, total);
    }
    return days;
}

PeriodSource localPeriodSource(std::string appDir) {
    return [appDir = std::move(appDir)](const std::vector<Date>& dates,
                                        const PeriodProgress& progress, std::stop_token stop) {
        return readLocalDays(appDir, dates, progress, std::move(stop));
    };
}

} // namespace summary
