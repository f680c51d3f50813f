// The Windows-1250 codec: every byte survives a trip through UTF-8, well-formed UTF-8 becomes
// exactly its characters' bytes, and malformed UTF-8 (overlong forms, surrogates, stray or
// missing continuation bytes, code points past U+10FFFF) never passes as a character.

#include "FuzzCheck.h"
#include "framework/Cp1250.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using fuzzing::require;

namespace {

// An independent strict reading of UTF-8; nothing when any sequence is malformed.
std::optional<std::vector<char32_t>> strictCodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            cp = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            cp = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            cp = lead & 0x07;
            smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        points.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Bytes from the outside world read as text and written back are the same bytes.
    const std::string utf8 = framework::cp1250ToUtf8(input);
    require(strictCodePoints(utf8).has_value(), "the codec wrote malformed UTF-8");
    require(framework::utf8ToCp1250(utf8) == input, "bytes changed on a trip through UTF-8");

    // The same input as UTF-8 text for a file or a line.
    const std::string bytes = framework::utf8ToCp1250(input);
    require(bytes.size() <= input.size(), "more bytes than UTF-8 characters");
    if (const auto points = strictCodePoints(input)) {
        std::string expected;
        for (const char32_t cp : *points)
            expected += framework::codePointToCp1250(cp);
        require(bytes == expected, "well-formed UTF-8 did not become its characters' bytes");
    } else {
        require(bytes.find('?') != std::string::npos,
                "malformed UTF-8 was taken for characters without a '?'");
    }
    return 0;
}
