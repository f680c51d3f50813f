#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace summary {

// A row of the day file, as much of it as the summary sets beside its carcass.
struct DayFileBooking {
    std::int32_t runningNumber = 0; // VAGSORSZ
    std::string time;               // MINIDOPONT
    double weight = 0;              // HASITOTTSULY
    std::string europ;              // EUROP: the class, "SA" or the operator's category (bytes)

    bool operator==(const DayFileBooking&) const = default;
};

// The day file of the summary's day as it stands on disk.
struct DayFileBookings {
    std::string name; // "M240315.txt"
    bool exists = false;
    std::string error; // why an existing file could not be read (UTF-8); empty when it was
    std::vector<DayFileBooking> rows;

    bool operator==(const DayFileBookings&) const = default;
};

// Reads the day file at path with the day file's own definition. Never throws: a missing file
// is one that does not exist yet, a file that does not read says why in error.
DayFileBookings readDayFileBookings(const std::string& path);

} // namespace summary
