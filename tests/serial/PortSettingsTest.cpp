/*
 * Checks how TComPort keeps, stores and pushes its settings: the object defaults, the terminal and
 * display presets, their INI sections through SaveToIni and LoadFromIni, and what an assignment on
 * an open port sends to the device. INI tests write real files in a TempDir. Load cases hide the
 * target section between other sections to show only that section is read. Open-port tests count
 * the text records a FakeDevice keeps for each backend call ("line", "queues <input> <output>",
 * "timeouts", "open <path>"). Those counts show when a group is pushed, when a
 * BeginChange/EndChange batch defers it, and which EComPort a failure raises.
 */
#include "FakeBackend.h"
#include "TempDir.h"
#include "TestLoop.h"
#include "serial/ComPort.h"
#include "serial/StationPorts.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace serial;
using serial_test::FakeDevice;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::TestLoop;
using testing_support::writeFile;

// A port built from only a name and a loop, never opened. Only the basic group is stored by
// default, so the INI tests call SetStoredProps before any detail key can be read.
TEST(PortSettings, ObjectDefaults) {
    TestLoop loop;
    TComPort port("Port1", loop);
    const PortSettings& s = port.Settings();
    EXPECT_EQ(s.Port, "COM1");
    EXPECT_EQ(s.BaudRate, br9600);
    EXPECT_EQ(s.CustomBaudRate, 9600);
    EXPECT_EQ(s.DataBits, dbEight);
    EXPECT_EQ(s.StopBits, sbOneStopBit);
    EXPECT_EQ(s.Parity, ParitySettings{});
    EXPECT_EQ(port.Parity().Bits(), prNone);
    EXPECT_FALSE(port.Parity().Check());
    EXPECT_EQ(port.FlowControl().ControlDTR(), dtrDisable);
    EXPECT_EQ(port.FlowControl().XonChar(), 17);
    EXPECT_EQ(port.FlowControl().XoffChar(), 19);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcNone);
    EXPECT_EQ(port.EventChar(), '\0');
    EXPECT_EQ(port.Events(), kAllComEvents);
    EXPECT_EQ(port.Buffer().InputSize(), 1024);
    EXPECT_EQ(port.Timeouts().ReadInterval(), -1);
    EXPECT_EQ(port.Timeouts().WriteTotalMultiplier(), 100);
    EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 1000);
    EXPECT_EQ(port.StoredProps(), TStoredProps{spBasic});
    EXPECT_TRUE(port.TriggersOnRxChar());
    EXPECT_EQ(port.SyncMethod(), smThreadSync);
    EXPECT_FALSE(port.Connected());
}

// The two station presets differ only in name, event char, events and buffer sizes; the loop
// checks what they share.
TEST(PortSettings, StationPorts) {
    TestLoop loop;
    const auto terminal = MakeTerminalPort(loop);
    const auto display = MakeDisplayPort(loop);
    EXPECT_EQ(terminal->Name(), "Terminal");
    EXPECT_EQ(display->Name(), "Display");
    EXPECT_EQ(terminal->EventChar(), '\x03');
    EXPECT_EQ(display->EventChar(), '\r');
    EXPECT_EQ(terminal->Events(), kAllComEvents);
    EXPECT_EQ(display->Events(), (TComEvents{evRxChar, evRxFlag, evError}));
    EXPECT_EQ(terminal->Buffer().InputSize(), 80);
    EXPECT_EQ(terminal->Buffer().OutputSize(), 10);
    EXPECT_EQ(display->Buffer().InputSize(), 10);
    EXPECT_EQ(display->Buffer().OutputSize(), 120);
    for (const auto* port : {terminal.get(), display.get()}) {
        EXPECT_EQ(port->Port(), "COM1");
        EXPECT_EQ(port->FlowControl().ControlDTR(), dtrEnable);
        EXPECT_EQ(port->FlowControl().FlowControl(), fcNone);
        EXPECT_EQ(port->StoredProps(), (TStoredProps{spBasic, spOthers}));
        // Both on the main thread: the display's handlers share the station's fields.
        EXPECT_EQ(port->SyncMethod(), smWindowSync);
    }
}

// Saving a second port into the same file appends its section after the first rather than
// replacing the file. Each section holds only the basic keys, and CustomBaudRate is absent because
// neither rate is Custom. The event char is written as '#' and its decimal code, so '\x03' gives
// "#3" and '\r' gives "#13".
TEST(PortSettingsIni, StationFileHoldsExactlyTheTwoSections) {
    TempDir dir;
    TestLoop loop;
    const std::string path = dir.file("di300.ini");
    MakeTerminalPort(loop)->SaveToIni(path);
    MakeDisplayPort(loop)->SaveToIni(path);
    EXPECT_EQ(readFile(path), "[Terminal]\r\nPort=COM1\r\nBaudRate=9600\r\nStopBits=1\r\n"
                              "DataBits=8\r\nParity=None\r\nFlowControl=None\r\nEventChar=#3\r\n"
                              "DiscardNull=No\r\n"
                              "[Display]\r\nPort=COM1\r\nBaudRate=9600\r\nStopBits=1\r\n"
                              "DataBits=8\r\nParity=None\r\nFlowControl=None\r\nEventChar=#13\r\n"
                              "DiscardNull=No\r\n");
}

// Stores every group and loads it into a second port. That port needs the same StoredProps first,
// since a port reads only the groups it stores. The names "Any" and "any" differ in case, yet the
// load finds the saved section, because section lookup ignores case.
TEST(PortSettingsIni, EveryGroupRoundTrips) {
    TempDir dir;
    TestLoop loop;
    const std::string path = dir.file("all.ini");
    PortSettings wanted;
    wanted.Port = "/dev/ttyUSB3";
    wanted.BaudRate = brCustom;
    wanted.CustomBaudRate = 31250;
    wanted.DataBits = dbSeven;
    wanted.StopBits = sbTwoStopBits;
    wanted.Parity = {prMark, true, true, '?'};
    wanted.FlowControl = {true, true, dtrHandshake, rtsToggle, true, false, true, true, 'Q', 'S'};
    wanted.DiscardNull = true;
    wanted.EventChar = ' ';
    wanted.Buffer = {4096, 512};
    wanted.Timeouts = {-1, 2, 3, 4, 5};
    wanted.StoredProps = {spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers};
    TComPort saved("Any", loop);
    saved.AssignSettings(wanted);
    saved.SaveToIni(path);

    TComPort loaded("any", loop);
    loaded.SetStoredProps(wanted.StoredProps);
    loaded.LoadFromIni(path);
    EXPECT_EQ(loaded.Settings(), wanted);
    // Zero shows the batch that loading opens around its assignments was closed again.
    EXPECT_EQ(loaded.BatchDepth(), 0);
    // The custom rate follows the rate, before the stop bits.
    EXPECT_NE(readFile(path).find("BaudRate=Custom\r\nCustomBaudRate=31250\r\nStopBits=2\r\n"),
              std::string::npos);
}

// Loading one section over the station's terminal port: what each value gives.
TEST(PortSettingsIni, LoadedValuesAndTheirFallbacks) {
    // Each case puts its keys in a section spelled "[TERMINAL]", between a Display section that
    // has its own BaudRate and a Site section. A pass therefore also shows the lookup ignores case
    // and takes nothing from neighbouring sections. prepare runs before the load, to set a value
    // the section should or should not override.
    struct Case {
        const char* name;
        const char* section;
        std::function<void(TComPort&)> prepare;
        std::function<void(const TComPort&)> check;
    };
    // Event char rules traced by the cases: '#' and decimal digits give that code with only the
    // low eight bits kept, so 259 = 256 + 3 gives 3. A lone '#' is the character itself, while '#'
    // with no digits and an empty value both give 0. DiscardNull takes "yes" as true, but "1"
    // reads as false and clears the true set by prepare.
    const Case cases[] = {
        {"custom rate without its key is 9600", "BaudRate=Custom",
         [](TComPort& p) { p.SetCustomBaudRate(31250); },
         [](const TComPort& p) {
             EXPECT_EQ(p.BaudRate(), brCustom);
             // With Custom and no CustomBaudRate key, the rate falls back to 9600 instead of
             // keeping the 31250 set by prepare.
             EXPECT_EQ(p.CustomBaudRate(), 9600);
         }},
        {"custom rate read only with Custom", "BaudRate=19200\r\nCustomBaudRate=100",
         [](TComPort& p) { p.SetCustomBaudRate(31250); },
         [](const TComPort& p) {
             EXPECT_EQ(p.BaudRate(), br19200);
             // CustomBaudRate is read only when the rate is Custom, so the 100 is ignored and
             // 31250 stays.
             EXPECT_EQ(p.CustomBaudRate(), 31250);
         }},
        {"bad custom rate is 9600", "BaudRate=Custom\r\nCustomBaudRate=fast", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.CustomBaudRate(), 9600); }},
        {"letters after the digits", "BaudRate=19200bps", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.BaudRate(), br9600); }},
        {"key in lower case, blanks dropped", "baudrate=19200   ", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.BaudRate(), br19200); }},
        {"hardware preset keeps DTR", "FlowControl=hardware", nullptr,
         [](const TComPort& p) {
             EXPECT_EQ(p.FlowControl().ControlRTS(), rtsHandshake);
             EXPECT_TRUE(p.FlowControl().OutCTSFlow());
             EXPECT_FALSE(p.FlowControl().XonXoffIn());
             EXPECT_FALSE(p.FlowControl().XonXoffOut());
             // The Hardware preset turns on RTS handshaking and CTS output flow and clears both
             // XON/XOFF flags. It leaves DTR at the preset's dtrEnable.
             EXPECT_EQ(p.FlowControl().ControlDTR(), dtrEnable);
         }},
        {"unknown preset changes no flag", "FlowControl=Both",
         [](TComPort& p) { p.FlowControl().SetXonXoffIn(true); },
         [](const TComPort& p) {
             // An unrecognised preset name leaves every flag as it was, including the XonXoffIn
             // set by prepare.
             EXPECT_TRUE(p.FlowControl().XonXoffIn());
             EXPECT_EQ(p.FlowControl().ControlRTS(), rtsDisable);
         }},
        {"event char #3", "EventChar=#3", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), '\x03'); }},
        {"event char letter", "EventChar=Z", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), 'Z'); }},
        {"event char # alone", "EventChar=#", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), '#'); }},
        {"event char # and no number", "EventChar=#ETX", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), '\0'); }},
        {"event char low eight bits", "EventChar=#259", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), '\x03'); }},
        {"event char empty", "EventChar=", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.EventChar(), '\0'); }},
        {"discard null yes", "DiscardNull=yes", nullptr,
         [](const TComPort& p) { EXPECT_TRUE(p.DiscardNull()); }},
        {"discard null 1", "DiscardNull=1", [](TComPort& p) { p.SetDiscardNull(true); },
         [](const TComPort& p) { EXPECT_FALSE(p.DiscardNull()); }},
        {"missing keys keep the settings", "Unrelated=1",
         [](TComPort& p) {
             p.SetPort("COM4");
             p.SetStopBits(sbTwoStopBits);
         },
         [](const TComPort& p) {
             // Unlike the Custom rate, a missing basic key keeps the current value. The event char
             // stays at the terminal preset's 3.
             EXPECT_EQ(p.Port(), "COM4");
             EXPECT_EQ(p.StopBits(), sbTwoStopBits);
             EXPECT_EQ(p.EventChar(), '\x03');
         }},
        {"quoted port", "Port=\"/dev/ttyUSB0\"", nullptr,
         [](const TComPort& p) { EXPECT_EQ(p.Port(), "/dev/ttyUSB0"); }},
        {"groups not stored are not read", "Buffer.InputSize=500\r\nParity.Check=Yes", nullptr,
         [](const TComPort& p) {
             // The terminal stores only the basic and other groups, so Buffer and Parity keys are
             // skipped; 80 is the preset's input size.
             EXPECT_EQ(p.Buffer().InputSize(), 80);
             EXPECT_FALSE(p.Parity().Check());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TestLoop loop;
        const std::string path = dir.file("di300.ini");
        // The section text is placed between CRLF-ended lines, so a case's last key ends where
        // "[Site]" begins.
        writeFile(path, std::string("[Display]\r\nBaudRate=110\r\n[TERMINAL]\r\n") + c.section +
                            "\r\n[Site]\r\nHoldingCode=1\r\n");
        const auto port = MakeTerminalPort(loop);
        if (c.prepare)
            c.prepare(*port);
        port->LoadFromIni(path);
        c.check(*port);
        // The load's batch must be closed after every case, whatever it read.
        EXPECT_EQ(port->BatchDepth(), 0);
    }
}

TEST(PortSettingsIni, DetailGroupsLoaded) {
    TempDir dir;
    TestLoop loop;
    const std::string path = dir.file("di300.ini");
    writeFile(path, "[Terminal]\r\nFlowControl=Hardware\r\nFlowControl.OutCTSFlow=No\r\n"
                    "Buffer.InputSize=81\r\nTimeouts.ReadInterval=$FFFFFFFF\r\n"
                    "Timeouts.WriteTotalConstant=oops\r\n");
    const auto port = MakeTerminalPort(loop);
    port->SetStoredProps({spBasic, spFlowControl, spBuffer, spTimeouts});
    port->FlowControl().SetOutDSRFlow(true);
    port->LoadFromIni(path);
    // The detail flags win over the preset; a missing detail key keeps its value.
    EXPECT_FALSE(port->FlowControl().OutCTSFlow());
    // RTS handshaking still comes from the preset, because only the OutCTSFlow detail key
    // overrides it.
    EXPECT_EQ(port->FlowControl().ControlRTS(), rtsHandshake);
    EXPECT_TRUE(port->FlowControl().OutDSRFlow());
    // A value of 81 reads back as 80, as SetInputSize(81) does on an open port.
    EXPECT_EQ(port->Buffer().InputSize(), 80);
    EXPECT_EQ(port->Timeouts().ReadInterval(), -1);
    // "oops" cannot be read, so the constant keeps its default 1000.
    EXPECT_EQ(port->Timeouts().WriteTotalConstant(), 1000);
}

// SaveToIni rewrites existing keys in their own lines and keeps the section's and the key's
// spelling, so "port" stays lower case. Keys that are missing are appended after them in the same
// section. CustomBaudRate=300 is left alone because the rate is not Custom, and the Site section's
// bytes come through unchanged.
TEST(PortSettingsIni, SavingKeepsTheRestOfTheFile) {
    TempDir dir;
    TestLoop loop;
    const std::string path = dir.file("di300.ini");
    const std::string site = "[Site]\r\nHoldingCode=1234567\r\nSerialNumber=\xe9\r\n";
    writeFile(path, "[terminal]\r\nport=COM7\r\nCustomBaudRate=300\r\n" + site);
    const auto terminal = MakeTerminalPort(loop);
    terminal->SaveToIni(path);
    EXPECT_EQ(readFile(path),
              "[terminal]\r\nport=COM1\r\nCustomBaudRate=300\r\nBaudRate=9600\r\nStopBits=1\r\n"
              "DataBits=8\r\nParity=None\r\nFlowControl=None\r\nEventChar=#3\r\n"
              "DiscardNull=No\r\n" +
                  site);
}

// A missing file is not an error when loading: the settings stay equal to before. A save then
// creates the file, and it starts with the port's section.
TEST(PortSettingsIni, MissingFileLoadsNothingAndSaveCreatesIt) {
    TempDir dir;
    TestLoop loop;
    const std::string path = dir.file("new.ini");
    const auto display = MakeDisplayPort(loop);
    const PortSettings before = display->Settings();
    display->LoadFromIni(path);
    EXPECT_EQ(display->Settings(), before);
    display->SaveToIni(path);
    EXPECT_EQ(readFile(path).rfind("[Display]\r\n", 0), 0u);
}

// Three unwritable targets: a read-only file, a path inside a folder that does not exist, and a
// file in a read-only folder. Each save must raise CE_StoreFailed with system error -1 and leave
// the file's contents as they were.
TEST(PortSettingsIni, UnwritableFileFailsToStoreAndStaysAsItWas) {
    TempDir dir;
    TestLoop loop;
    const std::string folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    const std::string inReadOnlyFolder = folder + "/di300.ini";
    writeFile(inReadOnlyFolder, "[Terminal]\nPort=COM5\n");
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    const std::string readOnlyFile = dir.file("ro.ini");
    writeFile(readOnlyFile, "[Terminal]\nPort=COM6\n");
    std::filesystem::permissions(readOnlyFile, std::filesystem::perms(0444));

    std::vector<std::string> paths{readOnlyFile, dir.file("missing/di300.ini")};
#ifndef _WIN32
    // A Windows folder does not refuse new files, whatever its attributes say.
    paths.push_back(inReadOnlyFolder);
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string before = testing_support::readFile(path);
        const auto port = MakeTerminalPort(loop);
        try {
            port->SaveToIni(path);
            FAIL() << "saved";
        } catch (const EComPort& error) {
            EXPECT_EQ(error.ErrorCode(), CE_StoreFailed);
            EXPECT_EQ(error.SystemError(), -1);
            EXPECT_STREQ(error.what(), "Failed to store settings");
        }
        EXPECT_EQ(testing_support::readFile(path), before);
    }
    // Write permission is given back to the folder so it can be cleaned up with the rest of the
    // TempDir.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
}

TEST(PortSettingsIni, FolderInPlaceOfTheFileReadsAsNoFile) {
    TempDir dir;
    TestLoop loop;
    const auto port = MakeTerminalPort(loop);
    // As with the profile functions, a folder where the file should be gives the fallbacks.
    std::filesystem::create_directory(dir.file("di300.ini"));
    writeFile(dir.file("di300.ini/x"), "");
    const PortSettings before = port->Settings();
    port->LoadFromIni(dir.file("di300.ini"));
    EXPECT_EQ(port->Settings(), before);
    EXPECT_EQ(port->BatchDepth(), 0);
}

// --- assignments on an open port -----------------------------------------------------------

class OpenPortSettings : public ::testing::Test {
protected:
    // The device is shared so the test can read its call records. Events are cleared before
    // OpenPort, and the records made while opening stay in the counts; after opening, "line" has
    // been sent once.
    OpenPortSettings()
        : device(std::make_shared<FakeDevice>()),
          port("Terminal", loop, serial_test::makeFakeBackend(device)) {
        port.SetEvents({});
        port.OpenPort();
    }
    // Counts exact matches only, so "queues 80 1024" does not match another pair of sizes.
    int count(const std::string& call) {
        const auto calls = device->calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    TestLoop loop;
    std::shared_ptr<FakeDevice> device;
    TComPort port;
};

// An assignment of an equal value pushes nothing, and each real change pushes its whole group at
// once. The Xon char is pushed with "line", like the baud rate. The final total shows that events,
// stored groups and the RxChar trigger add no device call.
TEST_F(OpenPortSettings, EachGroupIsPushedOnceAndEqualValuesAreNot) {
    EXPECT_EQ(count("line"), 1);
    port.SetBaudRate(br9600);
    port.Parity().SetBits(prNone);
    EXPECT_EQ(count("line"), 1);
    port.SetBaudRate(br19200);
    port.FlowControl().SetXonChar('A');
    EXPECT_EQ(count("line"), 3);
    // The preset and whole sub-objects re-apply even when nothing changed.
    port.FlowControl().SetFlowControl(fcNone);
    port.Parity().Assign(port.Parity().Settings());
    EXPECT_EQ(count("line"), 5);
    port.Buffer().SetInputSize(81);
    EXPECT_EQ(port.Buffer().InputSize(), 80);
    EXPECT_EQ(count("queues 80 1024"), 1);
    port.Timeouts().SetReadTotalConstant(5);
    EXPECT_EQ(count("timeouts"), 2);
    // Stored only.
    port.SetEvents({evRxChar});
    port.SetStoredProps({spBuffer});
    port.SetTriggersOnRxChar(false);
    EXPECT_EQ(device->calls().size(), 10u);
}

// Inside nested batches nothing is pushed, not even at the inner EndChange. The outer EndChange
// pushes queues, line and timeouts once each, in that order, although no timeout changed. The
// extra EndChange leaves the depth at 0 and sends nothing.
TEST_F(OpenPortSettings, BatchesNestAndPushEverythingOnceAtTheEnd) {
    const auto before = device->calls().size();
    port.BeginChange();
    port.BeginChange();
    port.SetDataBits(dbSeven);
    port.Buffer().SetOutputSize(64);
    port.EndChange();
    EXPECT_EQ(device->calls().size(), before);
    port.EndChange();
    port.EndChange(); // one too many does nothing
    const auto calls = device->calls();
    ASSERT_EQ(calls.size(), before + 3);
    EXPECT_EQ(calls[before], "queues 1024 64");
    EXPECT_EQ(calls[before + 1], "line");
    EXPECT_EQ(calls[before + 2], "timeouts");
    EXPECT_EQ(device->lastLineSettings.DataBits, dbSeven);
    EXPECT_EQ(port.BatchDepth(), 0);
}

// Changing the sync method while connected raises CE_ConnChangeProp and keeps the old value. An
// equal value raises nothing, and after ClosePort the change is accepted.
TEST_F(OpenPortSettings, SyncMethodIsRefusedWhileOpen) {
    try {
        port.SetSyncMethod(smNone);
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_ConnChangeProp);
        EXPECT_STREQ(error.what(), "Cannot set property while connected");
    }
    EXPECT_EQ(port.SyncMethod(), smThreadSync);
    port.SetSyncMethod(smThreadSync); // equal: no error
    port.ClosePort();
    port.SetSyncMethod(smNone);
    EXPECT_EQ(port.SyncMethod(), smNone);
}

// A new port name closes and reopens the device at once, firing the four handlers in this order,
// even inside a batch. The batch still pushes its groups at EndChange, and "timeouts" is the last
// of them.
TEST_F(OpenPortSettings, NewPortNameReopensAtOnceEvenInABatch) {
    std::vector<std::string> order;
    port.OnBeforeClose = [&](TComPort&) { order.push_back("BeforeClose"); };
    port.OnAfterClose = [&](TComPort&) { order.push_back("AfterClose"); };
    port.OnBeforeOpen = [&](TComPort&) { order.push_back("BeforeOpen"); };
    port.OnAfterOpen = [&](TComPort&) { order.push_back("AfterOpen"); };
    port.BeginChange();
    port.SetPort("COM3");
    EXPECT_EQ(order,
              (std::vector<std::string>{"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}));
    EXPECT_EQ(device->calls().back(), "open " + devicePathOf("COM3"));
    port.EndChange();
    EXPECT_EQ(device->calls().back(), "timeouts");
    EXPECT_TRUE(port.Connected());
    port.ClosePort();
}

// Each case makes one backend call fail through a pointer to a FakeDevice member. The EComPort
// carries the code for that group, the errno and the fault. Its text is ComErrorText plus the
// errno in parentheses: EINVAL prints as 22.
TEST_F(OpenPortSettings, FailingPushGivesItsCode) {
    struct Case {
        DeviceError FakeDevice::*failure;
        std::function<void(TComPort&)> assign;
        int code;
    };
    const Case cases[] = {
        {&FakeDevice::lineError, [](TComPort& p) { p.SetStopBits(sbTwoStopBits); },
         CE_SetStateFailed},
        {&FakeDevice::timeoutsError, [](TComPort& p) { p.Timeouts().SetReadInterval(10); },
         CE_TimeoutsFailed},
        {&FakeDevice::queueError, [](TComPort& p) { p.Buffer().SetInputSize(64); },
         CE_SetupComFailed},
    };
    for (const Case& c : cases) {
        (*device).*c.failure = {DeviceFault::BadSettings, EINVAL};
        try {
            c.assign(port);
            FAIL() << c.code;
        } catch (const EComPort& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_EQ(error.SystemError(), EINVAL);
            EXPECT_EQ(error.Fault(), DeviceFault::BadSettings);
            EXPECT_EQ(std::string(error.what()), ComErrorText(c.code) + " (Error: 22)");
        }
        (*device).*c.failure = {};
    }
}

// A push that fails during a load is reported as CE_LoadFailed, not as the line group's own code,
// and the batch is still closed. The value read from the file stays assigned: DataBits reads 7
// even though the push failed.
TEST_F(OpenPortSettings, LoadThatFailsToPushGivesLoadFailedAndClosesTheBatch) {
    TempDir dir;
    const std::string path = dir.file("di300.ini");
    writeFile(path, "[Terminal]\r\nDataBits=7\r\nStopBits=2\r\n");
    device->lineError = {DeviceFault::Gone, EIO};
    try {
        port.LoadFromIni(path);
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_LoadFailed);
        EXPECT_STREQ(error.what(), "Failed to load settings");
    }
    EXPECT_EQ(port.BatchDepth(), 0);
    EXPECT_EQ(port.DataBits(), dbSeven);
}

} // namespace
