#pragma once

#include "TempDir.h"

#include <chrono>
#include <string>

namespace period_testing {

constexpr std::chrono::year_month_day march(unsigned day) {
    return std::chrono::year{2026} / 3 / day;
}

// A day-file line as the processing run writes it; the numbers in the file's own text.
inline std::string row(const std::string& weight, const std::string& backfat,
                       const std::string& loin, const std::string& lean,
                       const std::string& category) {
    return "2026.03.02\t1\t" + weight + "\t" + backfat + "\t" + loin + "\t" + lean + "\t" +
           category + "\t08:15\t042\tA1-234\t1234561\r\n";
}

// A week of day files in the DATA folder under the program directory, every figure worked out
// by hand in the comments.
inline void writeHandComputedDays(const std::string& appDir) {
    const auto day = [&](const std::string& name, const std::string& rows) {
        testing_support::writeFile(appDir + "DATA/" + name, rows);
    };
    // Lean 57,3 and 53,1 -> 55,20; backfat 13,50; loin 48,00; weights of all four 89,675.
    day("M260302.txt", row("95,5", "12", "46", "57,3", "E") + row("88", "15", "50", "53,1", "U") +
                           row("45", "0", "0", "0", "SA") + row("130,2", "0", "0", "0", "M1"));
    // Lean 59,50; backfat 12,00; loin 53,50; weight 96,0 (the zero weight does not count).
    day("M260303.txt", row("100", "10", "55", "61", "S") + row("92", "14", "52", "58", "E") +
                           row("0", "0", "0", "0", ""));
    // No file on 03.04: no slaughter. Lean 47,00; backfat 19,00; loin 42,00; weight 92,0.
    day("M260305.txt", row("80", "20", "40", "49", "R") + row("75", "18", "44", "45", "R") +
                           row("-1", "", "", "", "") + row("121", "0", "0", "0", ""));
    day("M260306.txt", "");
    // More columns than a day file may have: the file does not read.
    day("M260309.txt", std::string(130, '\t') + "\r\n");
}

} // namespace period_testing
