#pragma once

#include <string>

namespace processing_testing {

// A grading journal line as the instrument sends a frame: STX, the sequence number in columns
// 10 to 14, backfat in 26 to 29, loin in 34 to 37, lean in 42 to 45, ETX.
inline std::string gradingLine(const std::string& sequence, const std::string& backfat,
                               const std::string& loin, const std::string& lean) {
    std::string line(46, ' ');
    line.front() = '\x02';
    line.back() = '\x03';
    line.replace(1, 8, "03151407");
    // Each value right-aligned in its columns, so the frame keeps its length.
    const auto put = [&line](std::size_t at, std::size_t width, const std::string& text) {
        const std::string padded = std::string(width, ' ') + text;
        line.replace(at, width, padded.substr(padded.size() - width));
    };
    put(9, 5, sequence);
    put(25, 4, backfat);
    put(33, 4, loin);
    put(41, 4, lean);
    return line;
}

// A weight journal line: "yyyy.mm.dd HH:MM", two blanks, the five-character weight.
inline std::string weightLine(const std::string& weight, const std::string& date = "2024.03.15",
                              const std::string& time = "14:07") {
    return date + " " + time + "  " + weight;
}

} // namespace processing_testing
