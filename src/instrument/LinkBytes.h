#pragma once

namespace instrument {

// Control characters of the instrument dialogue.
inline constexpr char ENQ = '\x05';
inline constexpr char ACK = '\x06';
inline constexpr char STX = '\x02';
inline constexpr char ETX = '\x03';

} // namespace instrument
