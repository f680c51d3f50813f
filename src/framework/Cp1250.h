#pragma once

#include <string>
#include <string_view>

namespace framework {

// Windows-1250, the code page of every byte the station exchanges with the outside world.
// The five bytes Windows-1250 leaves undefined map to U+0081, U+0083, U+0088, U+0090 and
// U+0098, so every byte survives a trip through UTF-8 and back.

char32_t cp1250ToCodePoint(unsigned char byte);
// The byte for a code point, or '?' when Windows-1250 has none.
char codePointToCp1250(char32_t codePoint);

std::string cp1250ToUtf8(std::string_view bytes);
// Malformed UTF-8 and characters outside Windows-1250 become '?'.
std::string utf8ToCp1250(std::string_view utf8);

} // namespace framework
