#pragma once

#include <string_view>

namespace instrument {

// The journals are read by column position, so a line that is not laid out as the station
// writes it would give plausible but wrong values. These tell whether a line's columns can be
// trusted; what the columns then hold is for the reading to judge.

// A grading line is one frame: long enough to hold the lean percentage (column 45), the points
// of backfat, loin and lean in columns 28, 36 and 44, an STX nowhere but in column 1 and an
// ETX nowhere but at the end.
bool fitsGradingLayout(std::string_view line);

// A weight line is 23 characters: a real date "yyyy.mm.dd" in 1-10, a blank, a real time
// "HH:MM" in 12-16, two blanks and the five characters of the weight in 19-23 (whether they
// are a number is for the reading of the weight to say).
bool fitsWeightLayout(std::string_view line);

} // namespace instrument
