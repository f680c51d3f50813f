/*
 * Checks the Windows-1250 conversion both ways. Every byte must survive a trip through UTF-8, and
 * the five bytes the code page leaves undefined map to C1 code points of the same value. Every
 * defined byte must decode exactly as the system's own converter decodes it. Malformed UTF-8, and
 * characters outside the code page, must become '?' by a fixed rule, shown case by case.
 */
#include "framework/Cp1250.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The system's own Windows-1250 converter: the code page tables on Windows, iconv elsewhere.
class SystemCp1250 {
public:
#ifdef _WIN32
    // Decodes through UTF-16 first. MB_ERR_INVALID_CHARS makes an undefined byte fail with a count
    // of 0, which the check reports, and a failed second step yields an empty string.
    std::string toUtf8(char byte) const {
        wchar_t wide[4] = {};
        const int count = ::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &byte, 1, wide, 4);
        EXPECT_GT(count, 0) << static_cast<int>(static_cast<unsigned char>(byte));
        char out[8] = {};
        const int length =
            ::WideCharToMultiByte(CP_UTF8, 0, wide, count, out, sizeof out, nullptr, nullptr);
        return std::string(out, static_cast<std::size_t>(length > 0 ? length : 0));
    }
#else
    // The converter goes from CP1250 to UTF-8; iconv_open signals failure with (iconv_t)-1.
    SystemCp1250() : converter_(iconv_open("UTF-8", "CP1250")) {
        EXPECT_NE(converter_, reinterpret_cast<iconv_t>(-1));
    }
    ~SystemCp1250() {
        iconv_close(converter_);
    }
    // Converts the single byte in one iconv call. outPtr advances past what was written, so the
    // result is the bytes between out and outPtr.
    std::string toUtf8(char byte) const {
        char in[1] = {byte};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        EXPECT_NE(iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1))
            << static_cast<int>(static_cast<unsigned char>(byte));
        return std::string(out, outPtr);
    }

private:
    iconv_t converter_;
#endif
};

// All 256 byte values, NUL and the undefined bytes included, must come back unchanged after
// encoding to UTF-8 and decoding again.
TEST(Cp1250, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(framework::utf8ToCp1250(framework::cp1250ToUtf8(all)), all);
}

TEST(Cp1250, UndefinedBytesMapToTheirC1CodePoints) {
    for (unsigned char byte : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(framework::cp1250ToCodePoint(byte), char32_t{byte});
}

// The system's own Windows-1250 converter is an independent witness for the defined bytes.
TEST(Cp1250, AgreesWithTheSystemConverterOnEveryDefinedByte) {
    const SystemCp1250 system;
    for (int byte = 0; byte < 256; ++byte) {
        // These are the bytes the previous test maps to C1 code points, so they are left out of
        // the comparison.
        if (byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98)
            continue;
        const char one = static_cast<char>(byte);
        EXPECT_EQ(framework::cp1250ToUtf8(std::string(1, one)), system.toUtf8(one))
            << "byte " << byte;
    }
}

// A character with no code-page byte becomes one '?'. So does a lead byte whose continuation is
// cut off by the end of the text.
TEST(Cp1250, HungarianTextAndUnmappableCharacters) {
    EXPECT_EQ(framework::utf8ToCp1250("adatgyűjtő"), "adatgy\xFBjt\xF5");
    EXPECT_EQ(framework::cp1250ToUtf8("Feldolgoz\xE1s"), "Feldolgozás");
    EXPECT_EQ(framework::utf8ToCp1250("日"), "?");
    EXPECT_EQ(framework::utf8ToCp1250("a\xC3"), "a?"); // cut-off sequence
}

// Only the shortest form of a character in the Unicode range decodes; every maximal broken
// piece becomes one '?', and the byte that broke a sequence is read again on its own.
TEST(Cp1250, MalformedUtf8BecomesQuestionMarks) {
    // Each case is named for its input. In "sequence cut by a new lead", for example, the lone
    // lead byte gives one '?', and the next lead byte is read again and decodes its two-byte
    // letter normally.
    const struct {
        const char* name;
        std::string utf8;
        std::string cp1250;
    } cases[] = {
        {"overlong line feed", "\xC0\x8A", "??"},
        {"overlong at sign", "\xC1\x80", "??"},
        {"overlong three bytes", "\xE0\x80\xAF", "???"},
        {"overlong four bytes", "\xF0\x80\x80\xAF", "????"},
        {"shortest two bytes", "\xC2\xA0x", "\xA0x"},
        {"shortest three bytes", "\xE0\xA0\x80", "?"},    // U+0800, not in the code page
        {"shortest four bytes", "\xF0\x90\x80\x80", "?"}, // U+10000, likewise
        {"last before the surrogates", "\xED\x9F\xBF", "?"},
        {"high surrogate", "\xED\xA0\x80", "???"},
        {"low surrogate", "\xED\xBF\xBF", "???"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "?"},
        {"above the range", "\xF4\x90\x80\x80", "????"},
        {"lead byte never used", "\xF5\x80", "??"},
        {"stray continuations",
         "\x80\xBF"
         "a",
         "??a"},
        {"Hungarian letter", "\xC5\x91", "\xF5"},
        {"sequence cut by an ASCII byte", "\xE2\x82\n", "?\n"},
        {"sequence cut by a new lead", "\xE2\xC5\x91", "?\xF5"},
        {"FE and FF", "\xFE\xFF", "??"},
    };
    // In "high surrogate" the second byte cannot follow that lead. The lead therefore stands alone
    // as one broken piece, and the two continuations each make another, giving three '?'.
    for (const auto& c : cases)
        EXPECT_EQ(framework::utf8ToCp1250(c.utf8), c.cp1250) << c.name;
}

} // namespace
