/*
 * Checks the decoder for marked input, which turns a byte stream into data, line errors and
 * events. A \377 byte followed by \377 stands for one \377 byte, and followed by \0 \0 it stands
 * for a break. Followed by \0 and a byte, it stands for that byte received with an error, which is
 * kept or replaced. Any other byte after \377 passes through unchanged. Each case feeds its reads
 * one at a time to a fresh decoder, so marks cut across reads must decode the same as whole ones.
 * It also checks the texts, codes, fault kinds and system numbers that EComPort carries.
 */
#include "serial/MarkedInput.h"

#include "serial/ComPortError.h"

#include <gtest/gtest.h>

namespace {

using namespace serial;

TEST(MarkedInput, MarksBecomeErrorsAndEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        bool replace;
        std::string data;
        TComErrors errors;
        bool marked;
    };
    const Case cases[] = {
        {"plain bytes", {"ab\x03"}, false, "ab\x03", {}, false},
        {"doubled \\377", {std::string("a\377\377b")}, false, "a\377b", {}, false},
        {"break", {std::string("a\377\0\0b", 5)}, false, "ab", {ceBreak}, false},
        {"character with an error kept", {std::string("\377\0x", 3)}, false, "x", {}, true},
        {"character with an error replaced", {std::string("\377\0x", 3)}, true, "?", {}, true},
        {"mark split across reads", {"a\377", std::string("\0", 1), "xb"}, false, "axb", {}, true},
        {"doubled \\377 split", {"\377", "\377"}, false, "\377", {}, false},
        {"break split",
         {std::string("\377\0", 2), std::string("\0", 1)},
         false,
         "",
         {ceBreak},
         false},
        {"lone \\377 before another byte", {"\377z"}, false, "\377z", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder per case, so a half mark left by one case cannot run into the next.
        MarkedInput marks;
        marks.setReplacement(c.replace, '?');
        DeviceInput input;
        for (const std::string& read : c.reads)
            marks.decode(read.data(), read.size(), input);
        EXPECT_EQ(input.data, c.data);
        EXPECT_EQ(input.errors, c.errors);
        EXPECT_EQ(input.events.contains(evBreak), c.errors.contains(ceBreak));
        // takeMarkedErrors tells whether a character with an error was seen and clears that, so
        // asking again right away is always false.
        EXPECT_EQ(marks.takeMarkedErrors(), c.marked);
        EXPECT_FALSE(marks.takeMarkedErrors());
    }
}

TEST(MarkedInput, ResetForgetsAHalfMark) {
    MarkedInput marks;
    DeviceInput input;
    // A lone \377 at the end of a read is held back, waiting for the byte that tells what it
    // marks.
    marks.decode("\377", 1, input);
    marks.reset();
    // After the reset the held \377 is gone, so this pair decodes to exactly one \377 byte.
    marks.decode("\377\377", 2, input);
    EXPECT_EQ(input.data, "\377");
}

TEST(PortError, CodesTextsAndSystemNumbers) {
    // Codes 1 to 24 each have a text, and the codes just outside that range give an empty one.
    for (int code = 1; code <= 24; ++code)
        EXPECT_FALSE(ComErrorText(code).empty()) << code;
    EXPECT_EQ(ComErrorText(0), "");
    EXPECT_EQ(ComErrorText(25), "");
    // A system number above zero is added to the text as (Error: n).
    const EComPort withNumber(CE_OpenFailed, {DeviceFault::NoSuchDevice, 2});
    EXPECT_STREQ(withNumber.what(), "Unable to open com port (Error: 2)");
    EXPECT_EQ(withNumber.SystemError(), 2);
    EXPECT_EQ(withNumber.Fault(), DeviceFault::NoSuchDevice);
    const EComPort without(CEPortNotOpen);
    EXPECT_STREQ(without.what(), "Port Not Open");
    EXPECT_EQ(without.SystemError(), -1);
    EXPECT_EQ(without.Fault(), DeviceFault::None);
    // A number of zero counts as no number: the text has no suffix and SystemError gives -1, as
    // when none is passed.
    const EComPort zero(CE_StoreFailed, {DeviceFault::Other, 0});
    EXPECT_STREQ(zero.what(), "Failed to store settings");
    EXPECT_EQ(zero.SystemError(), -1);
    EXPECT_STREQ(EComPort(CE_ConnChangeProp).what(), "Cannot set property while connected");
    EXPECT_STREQ(EComPort(CE_RegError).what(), "Registry error");
}

} // namespace
