/*
 * Tests pure conversions between port settings and their text forms, with no device and no shared
 * state. Enumerations, characters, booleans and 32-bit integers are turned into text and read
 * back, and the parsers' fallbacks on bad input are checked. Two more groups cover the
 * flow-control preset worked out from individual flags and the rounding of queue sizes.
 */
#include "serial/SettingsText.h"

#include <gtest/gtest.h>

namespace {

using namespace serial;

TEST(SettingsText, EveryEnumeratorHasItsTextAndParsesBack) {
    // Each loop walks every enumerator from zero to the named last one, so the enumerations must
    // be contiguous from zero for the round trip to hold.
    for (int i = 0; i <= br256000; ++i)
        EXPECT_EQ(TextToBaudRate(BaudRateToText(TBaudRate(i))), TBaudRate(i));
    for (int i = 0; i <= dbEight; ++i)
        EXPECT_EQ(TextToDataBits(DataBitsToText(TDataBits(i))), TDataBits(i));
    for (int i = 0; i <= sbTwoStopBits; ++i)
        EXPECT_EQ(TextToStopBits(StopBitsToText(TStopBits(i))), TStopBits(i));
    for (int i = 0; i <= prSpace; ++i)
        EXPECT_EQ(TextToParity(ParityToText(TParityBits(i))), TParityBits(i));
    for (int i = 0; i <= fcCustom; ++i)
        EXPECT_EQ(TextToFlowControl(FlowControlToText(TFlowControl(i))), TFlowControl(i));
    for (int i = 0; i <= dtrHandshake; ++i)
        EXPECT_EQ(TextToDtr(DtrToText(TDTRFlowControl(i))), TDTRFlowControl(i));
    for (int i = 0; i <= rtsToggle; ++i)
        EXPECT_EQ(TextToRts(RtsToText(TRTSFlowControl(i))), TRTSFlowControl(i));
    EXPECT_EQ(BaudRateToText(brCustom), "Custom");
    EXPECT_EQ(BaudRateToText(br256000), "256000");
    EXPECT_EQ(StopBitsToText(sbOne5StopBits), "1.5");
    EXPECT_EQ(RtsToText(rtsToggle), "Toggle");
}

TEST(SettingsText, ParsersIgnoreCaseTrimNothingAndFallBack) {
    struct Case {
        const char* text;
        int baud, stop, data, parity, flow, dtr, rts;
    };
    // Each text is given to every parser, and a parser that does not know it returns its default:
    // 9600, one stop bit, eight data bits, no parity, custom flow, DTR and RTS disabled. "nOnE"
    // shows matching ignores case, while "19200 " and "9600x" fall back because nothing is trimmed
    // or partly accepted. "custom" yields brCustom for the baud rate and also fcCustom for flow.
    const Case cases[] = {
        {"custom", brCustom, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
        {"19200 ", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
        {"", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
        {"1.5", br9600, sbOne5StopBits, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
        {"5", br9600, sbOneStopBit, dbFive, prNone, fcCustom, dtrDisable, rtsDisable},
        {"EVEN", br9600, sbOneStopBit, dbEight, prEven, fcCustom, dtrDisable, rtsDisable},
        {"hardware", br9600, sbOneStopBit, dbEight, prNone, fcHardware, dtrDisable, rtsDisable},
        {"nOnE", br9600, sbOneStopBit, dbEight, prNone, fcNone, dtrDisable, rtsDisable},
        {"handshake", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrHandshake, rtsHandshake},
        {"toggle", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsToggle},
        {"enable", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrEnable, rtsEnable},
        {"9600x", br9600, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
        {"115200", br115200, sbOneStopBit, dbEight, prNone, fcCustom, dtrDisable, rtsDisable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToBaudRate(c.text), c.baud);
        EXPECT_EQ(TextToStopBits(c.text), c.stop);
        EXPECT_EQ(TextToDataBits(c.text), c.data);
        EXPECT_EQ(TextToParity(c.text), c.parity);
        EXPECT_EQ(TextToFlowControl(c.text), c.flow);
        EXPECT_EQ(TextToDtr(c.text), c.dtr);
        EXPECT_EQ(TextToRts(c.text), c.rts);
    }
}

TEST(SettingsText, CharactersWrittenAndRead) {
    // Space, control bytes and bytes from 0x80 up are written as '#' plus the decimal value. Other
    // printable characters, a lone '#' and 0x7f are written as themselves, and every form here
    // must read back to the same byte.
    const std::pair<char, const char*> written[] = {
        {'\x03', "#3"},   {'\r', "#13"}, {' ', "#32"},     {'#', "#"},      {'!', "!"},
        {'\x7f', "\x7f"}, {'\0', "#0"},  {'\x80', "#128"}, {'\xff', "#255"}};
    for (const auto& [value, text] : written) {
        EXPECT_EQ(CharToText(value), text);
        EXPECT_EQ(TextToChar(text), value) << text;
    }
    // After '#' the number keeps only its low 8 bits: 259 becomes 3 and -1 becomes 255. "$41" is
    // hex 65, 'A'. A leading space is accepted but a trailing one is not, and a value too large
    // for 32 bits gives 0. Plain text gives its first character, and empty text gives 0.
    const std::pair<const char*, char> read[] = {
        {"", '\0'},      {"#", '#'},    {"#x", '\0'},          {"#259", '\x03'},
        {"A", 'A'},      {"Abc", 'A'},  {"#$41", 'A'},         {"#-1", '\xff'},
        {"# 3", '\x03'}, {"#3 ", '\0'}, {"#99999999999", '\0'}};
    for (const auto& [text, value] : read)
        EXPECT_EQ(TextToChar(text), value) << text;
}

TEST(SettingsText, BooleansAreYesOnly) {
    EXPECT_EQ(BoolToText(true), "Yes");
    EXPECT_EQ(BoolToText(false), "No");
    // Only the three letters yes, in any case, count as true. A trailing space, "1" and "True" all
    // give false.
    const std::pair<const char*, bool> cases[] = {{"yes", true}, {"YES", true},   {"Yes", true},
                                                  {"1", false},  {"True", false}, {"yes ", false},
                                                  {"", false}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToBool(text), value) << text;
}

TEST(SettingsText, IntegersOfThirtyTwoBits) {
    // Leading spaces and a sign are accepted but trailing text is not. "$", "x" and "0X" prefixes
    // mean hex, and a prefix with no digits fails. The range is exactly int32: 2147483648 fails
    // while -2147483648 parses, and "$FFFFFFFF" fits 32 bits and wraps to -1 while "$100000000"
    // does not fit.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"9600", 9600},
        {"  -12", -12},
        {"+7", 7},
        {"$1F", 31},
        {"x10", 16},
        {"0X10", 16},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"12 ", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$100000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToInt(text), value) << text;
    EXPECT_EQ(IntToText(-1), "-1");
}

TEST(SettingsText, FlowControlPresetFromFlagsAndBack) {
    struct Case {
        TRTSFlowControl rts;
        bool cts, xonIn, xonOut;
        TFlowControl preset;
    };
    // Hardware means RTS handshake with CTS and no Xon/Xoff. Software means Xon/Xoff both ways
    // with RTS disabled and no CTS. None means everything off. Any other mix, such as Xon/Xoff in
    // one direction only or CTS without RTS handshake, is custom.
    const Case cases[] = {
        {rtsHandshake, true, false, false, fcHardware}, {rtsHandshake, true, true, false, fcCustom},
        {rtsDisable, false, true, true, fcSoftware},    {rtsDisable, false, true, false, fcCustom},
        {rtsDisable, false, false, false, fcNone},      {rtsEnable, false, false, false, fcCustom},
        {rtsDisable, true, false, false, fcCustom},
    };
    for (const Case& c : cases) {
        FlowControlSettings flow;
        flow.ControlRTS = c.rts;
        flow.OutCTSFlow = c.cts;
        flow.XonXoffIn = c.xonIn;
        flow.XonXoffOut = c.xonOut;
        // These play no part in the preset.
        flow.ControlDTR = dtrHandshake;
        flow.OutDSRFlow = true;
        EXPECT_EQ(flow.preset(), c.preset);
    }
    // Applying a preset clears the RTS toggle and input Xon/Xoff left from before, so the preset
    // reads back the same. DTR is outside the preset and keeps its value.
    for (TFlowControl preset : {fcHardware, fcSoftware, fcNone}) {
        FlowControlSettings flow;
        flow.ControlRTS = rtsToggle;
        flow.XonXoffIn = true;
        flow.ControlDTR = dtrEnable;
        flow.applyPreset(preset);
        EXPECT_EQ(flow.preset(), preset);
        EXPECT_EQ(flow.ControlDTR, dtrEnable);
    }
    FlowControlSettings custom;
    custom.ControlRTS = rtsToggle;
    const FlowControlSettings before = custom;
    // fcCustom describes no fixed flags, so applying it must leave every field as it was.
    custom.applyPreset(fcCustom);
    EXPECT_EQ(custom, before);
}

TEST(SettingsText, QueueSizesAreEven) {
    // A positive odd size is rounded down to even (81 gives 80, 1 gives 0, 1025 gives 1024). Zero
    // and negative sizes are returned unchanged, so -3 stays -3.
    const std::pair<int, int> cases[] = {{81, 80}, {80, 80}, {1, 0},
                                         {0, 0},   {-3, -3}, {1025, 1024}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(evenQueueSize(given), stored) << given;
}

} // namespace
