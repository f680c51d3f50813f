#pragma once

#include <cstdint>
#include <string>

namespace instrument {

// What the display terminal shows of a grading record; the texts are already cut or filled
// to their fields, except the sequence, which is the frame's columns as they stand.
struct RecordScreenValues {
    std::string sequence;
    std::string weight;
    std::string backfat;
    std::string loin;
    std::string lean;
    std::int16_t column = 15;

    bool operator==(const RecordScreenValues&) const = default;
};

// The display terminal as record intake sees it: one repaint per record. The display
// subsystem implements it; a failing write raises the port's error.
class RecordDisplay {
public:
    virtual ~RecordDisplay() = default;
    virtual void showRecord(const RecordScreenValues& values) = 0;
};

} // namespace instrument
