#pragma once

#include "framework/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace instrument {

// Columns of a grading frame (1-based, counted after the link dropped every byte outside the
// frame character set). Grading journal lines are frames, so the same columns apply to them.
struct ColumnRange {
    int first;
    int last;
};
inline constexpr ColumnRange kSequenceColumns{10, 14};
inline constexpr ColumnRange kLeanColumns{42, 45};
// The weight in a weight journal line ("yyyy.mm.dd HH:MM  " then five characters).
inline constexpr ColumnRange kWeightLineWeightColumns{19, 23};
// The three digits of a measurement; the column between the second and third is the point.
struct MeasurementColumns {
    int tens;
    int units;
    int tenths;
};
inline constexpr MeasurementColumns kBackfatColumns{26, 27, 29};
inline constexpr MeasurementColumns kLoinColumns{34, 35, 37};

// A text that does not read as a whole number; the message is the operator's.
class ConvertError : public framework::Exception {
public:
    explicit ConvertError(std::string_view text);
};

// The characters of the range that exist: a range running past the end is cut short, one
// starting past the end is empty.
std::string columnText(std::string_view line, ColumnRange range);

// Leading blanks, then one or more decimal digits and nothing else; ConvertError otherwise.
std::int32_t readWholeNumber(std::string_view text);
std::int32_t readWholeNumber(std::string_view line, ColumnRange range);

// A measurement in whole millimetres: its three digits read as tenths of a millimetre,
// divided by ten, a tie going to the even neighbour. ConvertError when the digits do not read.
std::int32_t measurementMillimetres(std::string_view line, MeasurementColumns columns);

// Exactly width characters: the first width of s, or s filled with fill in front (front) or
// behind until it is width long.
std::string PadStr(std::string_view s, char fill, bool front, std::int16_t width);

} // namespace instrument
