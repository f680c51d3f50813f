/*
 * Builds day-file text from the row number and variant alone, with no randomness, so a test can
 * rebuild the same rows or change them by changing variant. Weights cycle through the light,
 * normal and heavy bands; only normal rows get measurements and a class from EuropClassOf. The
 * rows are written through replaceFileSafely at the path that processing::dayFilePathOf gives.
 */
#include "DayFileMaker.h"

#include "framework/SafeFile.h"
#include "processing/EuropClass.h"
#include "processing/ProcessingRun.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace archive_testing {

namespace {

// Writes one decimal with a comma and drops a trailing ",0", e.g. 95.5 gives "95,5" and 12.0 gives
// "12".
std::string comma(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string written = text;
    if (written.ends_with(".0"))
        written.resize(written.size() - 2);
    for (char& c : written)
        if (c == '.')
            c = ',';
    return written;
}

} // namespace

std::string dayFileText(std::chrono::year_month_day date, int carcasses, const std::string& serial,
                        int variant) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::string text;
    for (int i = 1; i <= carcasses; ++i) {
        // Example: with i=1 and variant 0, spread is 37 and the weight is 48.7, a light row; with
        // i=3, spread is 111 and the weight is 56.1, a normal row.
        const int spread = (i * 37 + variant * 11) % 1000;
        const double weight = 45 + spread / 10.0; // 45.0 .. 144.9 kg
        const double lean = 44 + ((i * 13 + variant * 7) % 240) / 10.0;
        // Backfat runs from 8 to 27, loin from 40 to 69, and lean from 44.0 to 67.9.
        const double backfat = std::nearbyint(8 + (i * 7 + variant) % 20);
        const double loin = std::nearbyint(40 + (i * 5 + variant) % 30);
        std::string numbers;
        std::string europ;
        if (weight < 50) {
            numbers = "0\t0\t0";
            europ = "SA";
        } else if (weight > 120) {
            numbers = "0\t0\t0";
            // Heavy rows alternate between M1 for odd numbers and V for even ones.
            europ = i % 2 ? "M1" : "V";
        } else {
            numbers = comma(backfat) + "\t" + comma(loin) + "\t" + comma(lean);
            europ = processing::EuropClassOf(lean);
        }
        char time[8];
        // The minute is i%60 and the hour changes only every 600 rows, e.g. row 61 gives "06:01",
        // so the times repeat and do not rise with the row number.
        std::snprintf(time, sizeof time, "%02d:%02d", 6 + i / 600 % 12, i % 60);
        // The permit "042" and the holding code "1234561" match the [Site] section that
        // ArchiveServerFixture writes.
        text += std::string(day) + "\t" + std::to_string(i) + "\t" + comma(weight) + "\t" +
                numbers + "\t" + europ + "\t" + time + "\t042\t" + serial + "\t1234561\r\n";
    }
    return text;
}

std::string writeDayFile(const std::string& appDir, std::chrono::year_month_day date, int carcasses,
                         const std::string& serial, int variant) {
    std::filesystem::create_directories(appDir + "DATA");
    const std::string path = processing::dayFilePathOf(appDir, date);
    framework::replaceFileSafely(path, dayFileText(date, carcasses, serial, variant));
    return path;
}

} // namespace archive_testing
