#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace archive {

// The days that wait to be sent, kept in the program directory as "archive.pending": one day
// file name (Myymmdd.txt) per line, in the order they came. It survives a crash or power cut
// (saved through a temporary file), so a day processed while the server was away is sent after
// the next start. Lines that name no day file are dropped on reading.
class PendingDays {
public:
    explicit PendingDays(std::string appDir);

    // Reads the list; a missing file is an empty list.
    void load();
    const std::vector<std::chrono::year_month_day>& days() const { return days_; }
    // Each saves the list at once; a failure raises framework::FileError and leaves the list
    // in memory as it was asked to become, so the next save writes it.
    void add(std::chrono::year_month_day date);
    void remove(std::chrono::year_month_day date);

    std::string path() const { return appDir_ + "archive.pending"; }

private:
    void save() const;

    std::string appDir_;
    std::vector<std::chrono::year_month_day> days_;
};

} // namespace archive
