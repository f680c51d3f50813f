/*
 * Checks deviceControlOf, which turns port settings into a DeviceControl record and returns 0 on
 * success or an error code otherwise. One test builds the complete record for the station's two
 * port set-ups. Another changes one setting at a time from the defaults and expects only its field
 * to move. A third lists the data-bit and stop-bit pairs and the custom rates that are refused.
 * Records are compared whole, so any field set by mistake shows up as a mismatch.
 */
#include "serial/DeviceControl.h"

#include <functional>
#include <gtest/gtest.h>

using namespace serial;

namespace {

// The station's two ports as its settings file sets them up.
PortSettings stationPort(int inputSize, char eventChar) {
    // Only DTR control, the input queue size and the event character differ from default settings.
    PortSettings s;
    s.FlowControl.ControlDTR = dtrEnable;
    s.Buffer.InputSize = inputSize;
    s.EventChar = eventChar;
    return s;
}

TEST(DeviceControl, StationPortsGiveTheRecordTheLineNeeds) {
    struct Case {
        const char* name;
        PortSettings settings;
        std::uint16_t limit;
        char eventChar;
    };
    // The limits follow the input size: 80 gives 20 and 10 gives 2, a quarter of it rounded down,
    // with XonLim and XoffLim equal.
    const Case cases[] = {{"Terminal", stationPort(80, 3), 20, 3},
                          {"Display", stationPort(10, 13), 2, 13}};
    for (const Case& c : cases) {
        DeviceControl dcb;
        ASSERT_EQ(deviceControlOf(c.settings, dcb), 0) << c.name;
        DeviceControl expected;
        expected.DCBlength = 28;
        expected.BaudRate = 9600;
        // fBinary is expected set for both ports, although no setting names it.
        expected.fBinary = 1;
        expected.fDtrControl = 1;
        // DTR control becomes 1 from dtrEnable, while RTS control stays 0.
        expected.fRtsControl = 0;
        expected.XonLim = c.limit;
        expected.XoffLim = c.limit;
        expected.ByteSize = 8;
        expected.Parity = 0;
        // Parity 0 and StopBits 0 come from the default parity and stop bits; the next test maps
        // odd parity to 1, space to 4, 1.5 stop bits to 1 and two stop bits to 2.
        expected.StopBits = 0;
        // 17 and 19 are what the record holds when XonChar and XoffChar are left at their
        // defaults; the xon/xoff chars case shows set characters replacing them.
        expected.XonChar = 17;
        expected.XoffChar = 19;
        expected.EvtChar = c.eventChar;
        EXPECT_EQ(dcb, expected) << c.name;
    }
}

// Each setting lands in its own field and nowhere else.
TEST(DeviceControl, EachSettingSetsItsField) {
    // change edits one setting in default PortSettings, and expect applies the matching edit to
    // the default record, so the two records must then be equal.
    struct Case {
        const char* name;
        std::function<void(PortSettings&)> change;
        std::function<void(DeviceControl&)> expect;
    };
    const Case cases[] = {
        {"rate 110", [](PortSettings& s) { s.BaudRate = br110; },
         [](DeviceControl& d) { d.BaudRate = 110; }},
        {"rate 256000", [](PortSettings& s) { s.BaudRate = br256000; },
         [](DeviceControl& d) { d.BaudRate = 256000; }},
        {"custom rate",
         [](PortSettings& s) {
             // CustomBaudRate counts only when BaudRate is brCustom; the next case sets it alone
             // and expects the record unchanged.
             s.BaudRate = brCustom;
             s.CustomBaudRate = 250000;
         },
         [](DeviceControl& d) { d.BaudRate = 250000; }},
        {"custom rate kept aside", [](PortSettings& s) { s.CustomBaudRate = 31250; },
         [](DeviceControl&) {}},
        {"parity check", [](PortSettings& s) { s.Parity.Check = true; },
         [](DeviceControl& d) { d.fParity = 1; }},
        {"replace without check",
         [](PortSettings& s) {
             // Replace has no effect without Check: fErrorChar and ErrorChar appear only in the
             // case below, where both are on.
             s.Parity.Replace = true;
             s.Parity.ReplaceChar = '?';
         },
         [](DeviceControl&) {}},
        {"replace with check",
         [](PortSettings& s) {
             s.Parity.Check = true;
             s.Parity.Replace = true;
             s.Parity.ReplaceChar = '?';
         },
         [](DeviceControl& d) {
             d.fParity = 1;
             d.fErrorChar = 1;
             d.ErrorChar = '?';
         }},
        {"odd", [](PortSettings& s) { s.Parity.Bits = prOdd; },
         [](DeviceControl& d) { d.Parity = 1; }},
        {"space", [](PortSettings& s) { s.Parity.Bits = prSpace; },
         [](DeviceControl& d) { d.Parity = 4; }},
        {"cts flow", [](PortSettings& s) { s.FlowControl.OutCTSFlow = true; },
         [](DeviceControl& d) { d.fOutxCtsFlow = 1; }},
        {"dsr flow", [](PortSettings& s) { s.FlowControl.OutDSRFlow = true; },
         [](DeviceControl& d) { d.fOutxDsrFlow = 1; }},
        {"dtr handshake", [](PortSettings& s) { s.FlowControl.ControlDTR = dtrHandshake; },
         [](DeviceControl& d) { d.fDtrControl = 2; }},
        {"rts toggle", [](PortSettings& s) { s.FlowControl.ControlRTS = rtsToggle; },
         [](DeviceControl& d) { d.fRtsControl = 3; }},
        {"dsr sensitivity", [](PortSettings& s) { s.FlowControl.DSRSensitivity = true; },
         [](DeviceControl& d) { d.fDsrSensitivity = 1; }},
        {"tx continue", [](PortSettings& s) { s.FlowControl.TxContinueOnXoff = true; },
         [](DeviceControl& d) { d.fTXContinueOnXoff = 1; }},
        {"xon/xoff out", [](PortSettings& s) { s.FlowControl.XonXoffOut = true; },
         [](DeviceControl& d) { d.fOutX = 1; }},
        {"xon/xoff in", [](PortSettings& s) { s.FlowControl.XonXoffIn = true; },
         [](DeviceControl& d) { d.fInX = 1; }},
        {"xon/xoff chars",
         [](PortSettings& s) {
             s.FlowControl.XonChar = 'Q';
             s.FlowControl.XoffChar = 'S';
         },
         [](DeviceControl& d) {
             d.XonChar = 'Q';
             d.XoffChar = 'S';
         }},
        {"discard null", [](PortSettings& s) { s.DiscardNull = true; },
         [](DeviceControl& d) { d.fNull = 1; }},
        {"five bits", [](PortSettings& s) { s.DataBits = dbFive; },
         [](DeviceControl& d) { d.ByteSize = 5; }},
        {"five bits, 1.5 stop",
         [](PortSettings& s) {
             s.DataBits = dbFive;
             s.StopBits = sbOne5StopBits;
         },
         [](DeviceControl& d) {
             // 1.5 stop bits map to StopBits 1, and two stop bits to 2 in the case below.
             d.ByteSize = 5;
             d.StopBits = 1;
         }},
        {"seven bits, two stop",
         [](PortSettings& s) {
             s.DataBits = dbSeven;
             s.StopBits = sbTwoStopBits;
         },
         [](DeviceControl& d) {
             d.ByteSize = 7;
             d.StopBits = 2;
         }},
        {"odd input size", [](PortSettings& s) { s.Buffer.InputSize = 1023; },
         [](DeviceControl& d) { d.XonLim = d.XoffLim = 255; }},
        {"input size past 16 bits", [](PortSettings& s) { s.Buffer.InputSize = 1 << 20; },
         [](DeviceControl& d) { d.XonLim = d.XoffLim = 0xFFFF; }},
        {"event char", [](PortSettings& s) { s.EventChar = '\r'; },
         [](DeviceControl& d) { d.EvtChar = '\r'; }},
    };
    // The default record is the baseline for every case; the limit cases follow the same quarter
    // rule as the station test: 1023 gives 255 by rounding down, and 1 << 20 would give 262144,
    // which is held at 0xFFFF.
    DeviceControl base;
    ASSERT_EQ(deviceControlOf(PortSettings{}, base), 0);
    EXPECT_EQ(base.BaudRate, 9600u);
    EXPECT_EQ(base.XonLim, 256);
    // With default settings DTR control is 0, so the station's 1 comes from dtrEnable.
    EXPECT_EQ(base.fDtrControl, 0u);
    for (const Case& c : cases) {
        PortSettings settings;
        c.change(settings);
        DeviceControl expected = base;
        c.expect(expected);
        DeviceControl dcb;
        ASSERT_EQ(deviceControlOf(settings, dcb), 0) << c.name;
        EXPECT_EQ(dcb, expected) << c.name;
    }
}

TEST(DeviceControl, RefusesWhatWindowsCannotDrive) {
    struct Case {
        TDataBits bits;
        TStopBits stop;
        int result;
    };
    // Five data bits are accepted with one or 1.5 stop bits but not with two, and 1.5 stop bits
    // only with five data bits; each refused pair returns 87.
    const Case cases[] = {
        {dbFive, sbOneStopBit, 0},   {dbFive, sbOne5StopBits, 0},   {dbFive, sbTwoStopBits, 87},
        {dbSix, sbOne5StopBits, 87}, {dbSeven, sbOne5StopBits, 87}, {dbEight, sbOne5StopBits, 87},
        {dbSix, sbTwoStopBits, 0},   {dbEight, sbTwoStopBits, 0},
    };
    for (const Case& c : cases) {
        PortSettings s;
        s.DataBits = c.bits;
        s.StopBits = c.stop;
        DeviceControl dcb;
        EXPECT_EQ(deviceControlOf(s, dcb), c.result) << c.bits << " " << c.stop;
    }
    // A custom rate of zero or below is refused with kRefusedLineFormat.
    for (int rate : {0, -9600}) {
        PortSettings s;
        s.BaudRate = brCustom;
        s.CustomBaudRate = rate;
        DeviceControl dcb;
        EXPECT_EQ(deviceControlOf(s, dcb), kRefusedLineFormat) << rate;
    }
}

} // namespace
