#include "framework/Cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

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
    iconv_t converter = iconv_open("UTF-8", "CP1250");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98)
            continue;
        char in[1] = {static_cast<char>(byte)};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1))
            << byte;
        EXPECT_EQ(framework::cp1250ToUtf8(std::string(1, static_cast<char>(byte))),
                  std::string(out, outPtr))
            << "byte " << byte;
    }
    iconv_close(converter);
}

TEST(Cp1250, HungarianTextAndUnmappableCharacters) {
    EXPECT_EQ(framework::utf8ToCp1250("adatgyűjtő"), "adatgy\xFBjt\xF5");
    EXPECT_EQ(framework::cp1250ToUtf8("Feldolgoz\xE1s"), "Feldolgozás");
    EXPECT_EQ(framework::utf8ToCp1250("日"), "?");
    EXPECT_EQ(framework::utf8ToCp1250("a\xC3"), "a?"); // cut-off sequence
}

} // namespace
