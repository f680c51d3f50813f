/*
 * Builds the bytes an instrument prints for one graded carcass. They come from a list of pieces,
 * each a label or line break the station throws away followed by characters it keeps, so after the
 * station's filtering the kept characters fill fixed columns. frameCharacters applies the same
 * filter, to check what the station will keep. tenthsText and parseTenths convert measurements
 * between "dd.d" text and tenths, and localFrameTime reads the local clock for the frame.
 */
#include "devicesim/GradingFrame.h"

#include "framework/Exception.h"

#include <charconv>
#include <ctime>
#include <vector>

namespace devicesim {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Every noise piece below is letters, "%" or CR LF, none of them in this set, so filtering removes
// exactly the noise.
bool isFrameCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ':' || c == ' ' || c == kStx || c == kEtx;
}

// Keeps only the last two digits: 7 gives "07", 2024 gives "24".
std::string twoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10),
                       static_cast<char>('0' + value % 10)};
}

// The caller must keep the number within width digits; checkRange holds the sequence to five.
std::string rightAligned(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), ' ') + digits;
}

// A piece of printout: `noise` is dropped by the station, `kept` lands in the columns.
struct Piece {
    std::string noise;
    std::string kept;
};

void checkRange(int value, int max, const char* what) {
    if (value < 0 || value > max)
        throw framework::Exception(std::string("The ") + what + " " + std::to_string(value) +
                                   " does not fit the grading frame.");
}

} // namespace

FrameTime localFrameTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string tenthsText(int tenths) {
    // 155 gives "15", ".", "5"; 5 gives "00.5".
    return twoDigits(tenths / 10) + "." + std::string(1, static_cast<char>('0' + tenths % 10));
}

bool parseTenths(std::string_view text, int& tenths) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Rejects "" and ".5" (no whole part), "123", "1.55" and "8." (point without a digit); tenths
    // is left unchanged on every false return.
    if (whole.empty() || whole.size() > 2 || fraction.size() > 1 ||
        (point != std::string_view::npos && fraction.empty()))
        return false;
    for (const char c : text.substr(0, point))
        if (c < '0' || c > '9')
            return false;
    if (!fraction.empty() && (fraction[0] < '0' || fraction[0] > '9'))
        return false;
    int wholeValue = 0;
    // The digits were checked above, so from_chars cannot fail here.
    std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
    tenths = wholeValue * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
    return true;
}

std::string gradingFrameBytes(const Grading& grading, const FrameTime& time) {
    // All checks run before any byte is built, so a bad value throws without a partial frame. The
    // time fields are not checked; twoDigits just keeps their last two digits.
    checkRange(grading.sequence, kMaxSequence, "sequence number");
    checkRange(grading.values.backfatTenths, kMaxTenths, "backfat (tenths of a mm)");
    checkRange(grading.values.loinTenths, kMaxTenths, "loin (tenths of a mm)");
    checkRange(grading.values.leanTenths, kMaxTenths, "lean (tenths of a percent)");

    const std::string clock =
        twoDigits(time.hour) + ":" + twoDigits(time.minute) + ":" + twoDigits(time.second);
    const std::string date =
        twoDigits(time.day) + "." + twoDigits(time.month) + "." + twoDigits(time.year % 100);
    // Kept columns: 1 STX, 2-9 time, 10-14 number, 15-25 date, 26-29 backfat, 30-33,
    // 34-37 loin, 38-41, 42-45 lean, 46 ETX.
    const std::vector<Piece> printout = {
        {"", std::string(1, kStx)},
        {"T", clock},
        {"NR", rightAligned(grading.sequence, 5)},
        {"\r\n", "  "},
        {"D", date + " "},
        {"FAT", tenthsText(grading.values.backfatTenths)},
        {"mm", "  "},
        {"\r\n", "  "},
        {"LOIN", tenthsText(grading.values.loinTenths)},
        {"mm", "  "},
        {"\r\n", "  "},
        {"LEAN", tenthsText(grading.values.leanTenths)},
        {"%", std::string(1, kEtx)},
    };
    std::string bytes;
    for (const Piece& piece : printout)
        bytes += piece.noise + piece.kept;
    return bytes;
}

std::string frameCharacters(std::string_view bytes) {
    std::string kept;
    for (const char c : bytes)
        if (isFrameCharacter(c))
            kept += c;
    return kept;
}

} // namespace devicesim
