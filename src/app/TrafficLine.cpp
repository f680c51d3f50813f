/*
 * Turns the bytes of one port read or write into readable UTF-8 for the traffic view, and prefixes
 * them with a timestamp, the line name and the direction. Each byte is classified on its own,
 * since Windows-1250 uses one byte per character.
 */
#include "app/TrafficLine.h"

#include "framework/Cp1250.h"

#include <array>
#include <cstdio>

namespace app {

namespace {

constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

constexpr unsigned char kEsc = 0x1B;

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "<x%02X>", byte);
    return text;
}

// Code points, not bytes, so "Kijelző" lines up with "UF-300".
std::size_t shownWidth(const std::string& utf8) {
    std::size_t width = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++width;
    return width;
}

} // namespace

std::string describeTrafficBytes(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only an escape followed by '[' is shown as bare ESC, so the sequence after it reads on
        // as printable text; a lone or trailing escape falls to the next branch as <ESC>.
        if (byte == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            shown += "ESC";
        } else if (byte < kControlNames.size()) {
            shown += '<';
            shown += kControlNames[byte];
            shown += '>';
        } else if (byte == 0x7F) {
            shown += "<DEL>";
        } else if (byte < 0x80) {
            shown += static_cast<char>(byte);
        } else if (const char32_t code = framework::cp1250ToCodePoint(byte);
                   code >= 0x80 && code < 0xA0) {
            shown += hexByte(byte);
        } else {
            shown += framework::cp1250ToUtf8(bytes.substr(i, 1));
        }
    }
    return shown;
}

std::string formatTrafficLine(const framework::DateTime& at, const std::string& lineName,
                              TrafficDirection direction, std::string_view bytes) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d  ", at.hour, at.minute, at.second,
                  at.millisecond);
    std::string line = stamp + lineName;
    // Pads the name to eight shown characters, so "UF-300" (6) gets 2 spaces; a name of eight or
    // more gets a single space.
    line.append(shownWidth(lineName) < 8 ? 8 - shownWidth(lineName) : 1, ' ');
    switch (direction) {
    case TrafficDirection::Sent:
        return line + "ki  " + describeTrafficBytes(bytes);
    case TrafficDirection::Received:
        return line + "be  " + describeTrafficBytes(bytes);
    case TrafficDirection::Note:
        break;
    }
    return line + "!!  " + std::string(bytes);
}

} // namespace app
