#pragma once

#include "framework/Clock.h"

#include <string>
#include <string_view>

namespace app {

// Which way bytes went on a line: out of the station to the device, or in from it. A note is
// the station's own word about what it made of them (UTF-8 text, not bytes).
enum class TrafficDirection { Sent, Received, Note };

// The bytes of one read or write as a technician reads them (UTF-8): printable characters as
// they stand, control characters by name ("<STX>", "<ETX>", "<ENQ>", "<ACK>", "<CR>"), an
// escape that opens a screen sequence as "ESC" followed by the sequence ("ESC[2;15H"), other
// Windows-1250 letters decoded, and the bytes the code page leaves undefined in hex ("<x81>").
std::string describeTrafficBytes(std::string_view bytes);

// One line of the traffic view: "hh:mm:ss.zzz  UF-300   ki  <ENQ>" — time to the millisecond,
// the line's name, "ki" for sent and "be" for received, then the bytes; "!!" and the text for a
// note.
std::string formatTrafficLine(const framework::DateTime& at, const std::string& lineName,
                              TrafficDirection direction, std::string_view bytes);

} // namespace app
