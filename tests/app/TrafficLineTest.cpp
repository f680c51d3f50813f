#include "app/TrafficLine.h"

#include <gtest/gtest.h>

namespace {

using std::string_literals::operator""s;

TEST(TrafficLineTest, BytesAsATechnicianReadsThem) {
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"\x05", "<ENQ>"},
        {"\x06", "<ACK>"},
        {"\x02"
         "24:03:15    7 14:07\x03",
         "<STX>24:03:15    7 14:07<ETX>"},
        {"095.5\r", "095.5<CR>"},
        {"\x1b[2;15H095.5", "ESC[2;15H095.5"},
        {"\x1b[?25l\x1b[1;1H", "ESC[?25lESC[1;1H"},
        // An escape that opens no screen sequence (or ends the chunk) is named like the rest.
        {"\x1b"
         "7",
         "<ESC>7"},
        {"\x1b", "<ESC>"},
        {"\x00\x7f\x1f"s, "<NUL><DEL><US>"},
        {"\n\t", "<LF><HT>"},
        // Windows-1250 letters decoded; the code page's undefined bytes in hex.
        {"\xe1rv\xedzt\xfbr\xf5", "árvíztűrő"},
        {"\x81\x98", "<x81><x98>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::describeTrafficBytes(c.bytes), c.shown) << c.shown;
}

TEST(TrafficLineTest, TimeToTheMillisecondLineAndDirection) {
    framework::DateTime at;
    at.hour = 9;
    at.minute = 5;
    at.second = 7;
    at.millisecond = 42;
    EXPECT_EQ(app::formatTrafficLine(at, "UF-300", app::TrafficDirection::Sent, "\x05"),
              "09:05:07.042  UF-300  ki  <ENQ>");
    // The two names line up although "Kijelző" holds a two-byte letter.
    EXPECT_EQ(app::formatTrafficLine(at, "Kijelző", app::TrafficDirection::Received, "1\r"),
              "09:05:07.042  Kijelző be  1<CR>");
    // The station's own note is text, shown as it stands.
    EXPECT_EQ(app::formatTrafficLine(at, "UF-300", app::TrafficDirection::Note, "Súly nélkül"),
              "09:05:07.042  UF-300  !!  Súly nélkül");
}

} // namespace
