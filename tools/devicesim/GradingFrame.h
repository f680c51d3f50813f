#pragma once

#include <string>
#include <string_view>

namespace devicesim {

// One carcass as the instrument measured it. Measurements are held in tenths (155 = 15.5) so a
// frame shows exactly the digits that were chosen.
struct Measurements {
    int backfatTenths = 0; // mm
    int loinTenths = 0;    // mm
    int leanTenths = 0;    // percent
};

struct Grading {
    int sequence = 0;
    Measurements values;
};

// The wall-clock moment printed into a frame.
struct FrameTime {
    int year = 2024, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

FrameTime localFrameTime();

// Largest values the frame's columns can carry: five digits for the number, "dd.d" for a
// measurement.
inline constexpr int kMaxSequence = 99999;
inline constexpr int kMaxTenths = 999;

// The bytes of one grading frame on the line, from STX to ETX. Between the fields the
// instrument prints labels, units and line breaks; the station keeps only the frame character
// set ("0123456789.: ", STX, ETX), and what it keeps lines up in fixed columns: the number
// right-aligned in 10-14, backfat in 26-29, loin in 34-37, lean in 42-45, ETX in 46.
// Throws framework::Exception when a value does not fit its columns.
std::string gradingFrameBytes(const Grading& grading, const FrameTime& time);

// The characters of `bytes` that belong to the frame character set, in order: what the
// station's link keeps of a frame.
std::string frameCharacters(std::string_view bytes);

// "15.5" for 155: two digits, point, one digit.
std::string tenthsText(int tenths);

// Parses "15.5", "8", "8.0", "08.0" into tenths; false when the text is no such number or does
// not fit the two-digit column.
bool parseTenths(std::string_view text, int& tenths);

} // namespace devicesim
