#pragma once

#include "summary/LocalPeriod.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The archive line of the main window: its text (UTF-8) and whether it needs attention.
struct ArchiveLine {
    std::string text;
    bool problem = false;
};

// The station's link to the plant archive: processed days are sent in the background.
class DayArchive {
public:
    virtual ~DayArchive() = default;
    // A processing run wrote the day file of date. Returns at once; a pending list that cannot
    // be saved raises framework::FileError.
    virtual void sendDay(std::chrono::year_month_day date) = 0;
};

// The archive of the program directory appDir (with its trailing separator), when its
// di300.ini names one ([Archive] Connection); otherwise none. It begins with the days left
// waiting from before. show may be called on any thread; the build picks the file that makes
// it (the Windows build has no archive client and only says so).
std::unique_ptr<DayArchive> openDayArchive(const std::string& appDir,
                                           std::function<void(const ArchiveLine&)> show);

// A place the period view reads its days from; name is UTF-8 for the window's choice.
struct PeriodSourceChoice {
    std::string name;
    summary::PeriodSource read;
};

// The period view's choices in the plant archive that appDir's di300.ini names: every station
// together, and this station alone. None where there is no archive or no client for it.
std::vector<PeriodSourceChoice> archivePeriodSources(const std::string& appDir);

} // namespace app
