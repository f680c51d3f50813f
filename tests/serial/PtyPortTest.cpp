// The port on real pseudo-terminals: the port opens the slave, the test plays the device on
// the master.

#include "PtyPair.h"
#include "Recorder.h"
#include "TestLoop.h"
#include "serial/ComPort.h"
#include "serial/PosixTermios.h"
#include "serial/StationPorts.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <termios.h>
#include <thread>

namespace {

using namespace serial;
using serial_test::Recorder;
using testing_support::PtyPair;
using testing_support::TestLoop;

// Reads the settings the port applied through the master descriptor, so the test never touches the
// slave the port holds. The tcgetattr result is not checked: on failure the zeroed struct comes
// back and every flag test below would see all flags clear.
termios deviceSettings(const PtyPair& pty) {
    termios t{};
    // The master reports the settings of its slave.
    ::tcgetattr(pty.masterFd(), &t);
    return t;
}

// Passes only if OpenPort throws EComPort with the open-failure code, the given errno, the given
// fault and the matching message, for example "Unable to open com port (Error: 2)" for ENOENT.
// FAIL() returns from this helper, so when the open wrongly succeeds the Connected check is
// skipped. Exceptions of any other type are not caught and end the test.
void expectOpenFails(TComPort& port, int systemError, DeviceFault fault) {
    try {
        port.OpenPort();
        FAIL() << "opened " << port.Port();
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_OpenFailed);
        EXPECT_EQ(error.SystemError(), systemError);
        EXPECT_EQ(error.Fault(), fault);
        EXPECT_EQ(std::string(error.what()),
                  "Unable to open com port (Error: " + std::to_string(systemError) + ")");
    }
    EXPECT_FALSE(port.Connected());
}

// COMn maps to /dev/ttyS(n-1) with the prefix matched in any case, so COM10 gives ttyS9 and com2
// gives ttyS1. COM0, COMX and a bare COM are not treated as numbered ports and only get the /dev/
// prefix. A name that already starts with a slash is kept as it is, and an empty name gives
// "/dev/".
TEST(PortDevicePath, NamesMapToDevices) {
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM10", "/dev/ttyS9"},     {"com2", "/dev/ttyS1"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"COM0", "/dev/COM0"},
        {"COMX", "/dev/COMX"},        {"COM", "/dev/COM"},         {"", "/dev/"}};
    for (const auto& [name, path] : cases)
        EXPECT_EQ(devicePathOf(name), path) << name;
}

// Members are built in declaration order, so pty and loop exist before port is made from loop and
// pointed at the slave. Every TEST_F therefore starts with a closed port on a fresh
// pseudo-terminal.
class PtyPort : public ::testing::Test {
protected:
    PtyPort() : port(MakeTerminalPort(loop)) { port->SetPort(pty.slavePath()); }

    PtyPair pty;
    TestLoop loop;
    std::unique_ptr<TComPort> port;
    Recorder log;
};

// A failed open must not run OnAfterOpen and must not post anything to the loop, because no event
// thread was started.
TEST_F(PtyPort, MissingDeviceCannotBeOpened) {
    bool afterOpen = false;
    port->OnAfterOpen = [&](TComPort&) { afterOpen = true; };
    port->SetPort("/dev/no-such-serial-device");
    expectOpenFails(*port, ENOENT, DeviceFault::NoSuchDevice);
    EXPECT_FALSE(afterOpen);
    // No event thread: nothing is ever posted.
    EXPECT_EQ(loop.runPending(), 0u);
}

// The second port is made by a different factory but names the same slave. It gets EBUSY while the
// first port holds the device and opens normally once the first port has closed it.
TEST_F(PtyPort, OpenDeviceIsExclusive) {
    port->OpenPort();
    auto second = MakeDisplayPort(loop);
    second->SetPort(pty.slavePath());
    expectOpenFails(*second, EBUSY, DeviceFault::Busy);
    port->ClosePort();
    second->OpenPort();
    EXPECT_TRUE(second->Connected());
}

// Exercises rawTermios as a pure function, with no device. Mark parity is PARENB|PARODD|CMSPAR and
// space parity is PARENB|CMSPAR. In this table 1.5 stop bits sets CSTOPB like 2 stop bits do.
TEST(PortTermios, EveryLineFormatInRawMode) {
    struct Case {
        TDataBits data;
        TParityBits parity;
        TStopBits stop;
        tcflag_t size, parityFlags;
        bool twoStops;
    };
    const Case cases[] = {
        {dbEight, prNone, sbOneStopBit, CS8, 0, false},
        {dbSeven, prEven, sbTwoStopBits, CS7, PARENB, true},
        {dbSix, prOdd, sbOne5StopBits, CS6, PARENB | PARODD, true},
        {dbFive, prMark, sbOneStopBit, CS5, PARENB | PARODD | CMSPAR, false},
        {dbEight, prSpace, sbOneStopBit, CS8, PARENB | CMSPAR, false},
    };
    // Start from a cooked terminal with every flag the port must clear.
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | IXOFF | ISTRIP | IGNBRK | BRKINT | IGNPAR | INLCR;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN | ECHOE;
    cooked.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
    for (const Case& c : cases) {
        PortSettings s;
        s.DataBits = c.data;
        s.Parity.Bits = c.parity;
        s.StopBits = c.stop;
        const termios t = rawTermios(cooked, s);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        // CREAD and CLOCAL are forced on. CRTSCTS and HUPCL from the cooked start are cleared
        // because default settings ask for no hardware handshake.
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL | CRTSCTS | HUPCL), CREAD | CLOCAL);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN | ECHOE), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        // The input flags are replaced outright, not masked, so every cooked input flag is gone.
        // PARMRK makes the line discipline mark parity errors and double a literal 0xFF byte,
        // which the port has to undo when it reads.
        EXPECT_EQ(t.c_iflag, tcflag_t{PARMRK | INPCK});
        // VMIN 1 and VTIME 0 make a read return as soon as one byte is there. Default PortSettings
        // give 9600 in both directions.
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        EXPECT_EQ(cfgetospeed(&t), B9600);
        EXPECT_EQ(cfgetispeed(&t), B9600);
    }
}

// Rates with a POSIX constant map to it. Non-standard rates such as 14400 or 256000 give B0, which
// marks "no standard speed" rather than a hang-up request.
TEST(PortTermios, SpeedsAndFlowControl) {
    const std::pair<TBaudRate, speed_t> speeds[] = {
        {br110, B110}, {br9600, B9600}, {br19200, B19200}, {br115200, B115200},
        {br14400, B0}, {br56000, B0},   {br128000, B0},    {br256000, B0}};
    for (const auto& [rate, speed] : speeds)
        EXPECT_EQ(posixSpeed(baudRateValue(rate)), speed) << baudRateValue(rate);

    struct Case {
        TFlowControl preset;
        tcflag_t crtscts, iflags;
    };
    // Each preset touches only its own flags: hardware sets CRTSCTS alone, software sets
    // IXON|IXOFF alone, and none sets neither.
    const Case cases[] = {{fcHardware, CRTSCTS, 0}, {fcSoftware, 0, IXON | IXOFF}, {fcNone, 0, 0}};
    for (const Case& c : cases) {
        PortSettings s;
        s.FlowControl.applyPreset(c.preset);
        s.FlowControl.XonChar = 'Q';
        s.FlowControl.XoffChar = 'S';
        const termios t = rawTermios(termios{}, s);
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.crtscts);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflags);
        // The Xon and Xoff characters are copied into VSTART and VSTOP whatever the preset, so
        // switching to software flow later needs no second pass.
        EXPECT_EQ(t.c_cc[VSTART], 'Q');
        EXPECT_EQ(t.c_cc[VSTOP], 'S');
    }
    // Output flow on CTS alone is hardware handshake on the line as well.
    PortSettings cts;
    cts.FlowControl.OutCTSFlow = true;
    EXPECT_EQ(rawTermios(termios{}, cts).c_cflag & CRTSCTS, tcflag_t{CRTSCTS});
}

// Twelve combinations are tried and four are refused: 5 data bits with 2 stop bits, and 6, 7 or 8
// data bits with 1.5 stop bits. The accepted 5-with-1.5 pair shows up on the device as CSTOPB set.
TEST_F(PtyPort, DataAndStopBitsNoUartFramesAreRefusedWithTheStateError) {
    for (TDataBits data : {dbFive, dbSix, dbSeven, dbEight}) {
        for (TStopBits stop : {sbOneStopBit, sbOne5StopBits, sbTwoStopBits}) {
            SCOPED_TRACE(testing::Message() << "data " << data << " stop " << stop);
            const bool refused = (data == dbFive && stop == sbTwoStopBits) ||
                                 (data != dbFive && stop == sbOne5StopBits);
            port->SetDataBits(data);
            port->SetStopBits(stop);
            try {
                port->OpenPort();
                // Reaching this line means the open succeeded, which is only correct for a pair
                // that should be accepted.
                EXPECT_FALSE(refused);
                EXPECT_EQ((deviceSettings(pty).c_cflag & CSTOPB) != 0, stop != sbOneStopBit);
                // Closing each round lets the next OpenPort apply the next pair from scratch.
                port->ClosePort();
            } catch (const EComPort& error) {
                EXPECT_TRUE(refused) << error.what();
                EXPECT_EQ(error.ErrorCode(), CE_SetStateFailed);
                EXPECT_EQ(error.SystemError(), EINVAL);
                EXPECT_EQ(error.Fault(), DeviceFault::BadSettings);
                // A refused pair leaves the port closed even though the device may already have
                // been opened.
                EXPECT_FALSE(port->Connected());
            }
        }
    }
    // On an open port the refused pair leaves the device as it was.
    port->SetDataBits(dbEight);
    port->SetStopBits(sbOneStopBit);
    port->OpenPort();
    try {
        // On an open port the stop-bit setter applies at once, so the refusal surfaces here rather
        // than at the next open.
        port->SetStopBits(sbOne5StopBits);
        ADD_FAILURE() << "8 data bits with 1.5 stop bits accepted";
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_SetStateFailed);
    }
    // CSTOPB is still clear, so the old one-stop setting survived the refused change, and the port
    // stays connected.
    EXPECT_EQ(deviceSettings(pty).c_cflag & CSTOPB, 0u);
    EXPECT_TRUE(port->Connected());
}

TEST_F(PtyPort, DeviceKeepsTheRawModeForEveryLineFormat) {
    for (TStopBits stop : {sbOneStopBit, sbTwoStopBits}) {
        port->SetStopBits(stop);
        port->Parity().SetBits(prEven);
        port->SetDataBits(dbSeven);
        port->OpenPort();
        const termios t = deviceSettings(pty);
        // A pseudo-terminal keeps eight bits without parity whatever it is told.
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, stop == sbTwoStopBits);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        // ICRNL must be cleared while PARMRK and INPCK stay set, as rawTermios does.
        EXPECT_EQ(t.c_iflag & (PARMRK | INPCK | ICRNL), tcflag_t{PARMRK | INPCK});
        EXPECT_EQ(cfgetospeed(&t), B9600);
        port->ClosePort();
    }
}

TEST_F(PtyPort, SpeedsAndHandshakesReachTheDevice) {
    struct Case {
        TBaudRate rate;
        int custom;
        TFlowControl flow;
        tcflag_t crtscts, ixon;
    };
    // The non-standard 14400 and 256000 rates and a custom 31250 must all open on a
    // pseudo-terminal. Only the handshake flags are compared, and the software preset shows up as
    // IXON.
    const Case cases[] = {
        {br115200, 0, fcHardware, CRTSCTS, 0},
        {br14400, 0, fcSoftware, 0, IXON},
        {br256000, 0, fcNone, 0, 0},
        {brCustom, 31250, fcNone, 0, 0},
    };
    for (const Case& c : cases) {
        port->SetBaudRate(c.rate);
        // The custom rate is set every round, as 0 whenever a named rate is used. Only the last
        // case pairs it with brCustom.
        port->SetCustomBaudRate(c.custom);
        port->FlowControl().SetFlowControl(c.flow);
        port->OpenPort();
        const termios t = deviceSettings(pty);
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.crtscts);
        EXPECT_EQ(t.c_iflag & IXON, c.ixon);
        port->ClosePort();
    }
}

// A custom rate of -5 is rejected as bad settings during OpenPort. The port must end up closed,
// and setting 9600 must let the same object open again.
TEST_F(PtyPort, RefusedSpeedClosesTheDeviceAgain) {
    port->SetBaudRate(brCustom);
    port->SetCustomBaudRate(-5);
    try {
        port->OpenPort();
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_SetStateFailed);
        EXPECT_EQ(error.Fault(), DeviceFault::BadSettings);
    }
    EXPECT_FALSE(port->Connected());
    port->SetCustomBaudRate(9600);
    port->OpenPort();
    EXPECT_TRUE(port->Connected());
}

// The slave is first set through the master to 1200 baud with ICANON and ECHO on. Open replaces
// that with 9600 raw, and close must put back both the old speed and the old local flags.
TEST_F(PtyPort, SettingsOfTheDeviceAreRestoredOnClose) {
    termios before = deviceSettings(pty);
    cfsetospeed(&before, B1200);
    cfsetispeed(&before, B1200);
    before.c_lflag |= ICANON | ECHO;
    ::tcsetattr(pty.masterFd(), TCSANOW, &before);
    port->OpenPort();
    const termios open = deviceSettings(pty);
    EXPECT_EQ(cfgetospeed(&open), B9600);
    port->ClosePort();
    const termios after = deviceSettings(pty);
    EXPECT_EQ(cfgetospeed(&after), B1200);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), ICANON | ECHO);
}

TEST_F(PtyPort, FrameRoundTripOnTheMainThread) {
    // Runs on the loop's thread, reads exactly the count reported, and answers the byte 0x06 to
    // any chunk holding 0x05, all from inside the handler.
    port->OnRxChar = [&](TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        log.add("RxChar:" + text);
        if (text.find('\x05') != std::string::npos)
            sender.WriteText("\x06");
    };
    port->OnRxFlag = [&](TComPort&) { log.add("RxFlag"); };
    port->OpenPort();
    pty.writeMaster("\x05");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxChar:\x05"); }));
    // The reply written from the handler must already be on the device once the handler's log
    // entry is visible.
    EXPECT_EQ(pty.readMaster(1), "\x06");
    pty.writeMaster("\x02 0012 \xe1\xff\x03");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxFlag"); }));
    std::string received;
    for (const std::string& entry : log.entries())
        if (entry.rfind("RxChar:", 0) == 0)
            received += entry.substr(7);
    // Every byte as sent, \377 included (the device doubles it, the port undoes that).
    EXPECT_EQ(received, "\x05\x02 0012 \xe1\xff\x03");
    // RxFlag must be recorded after every RxChar of the frame.
    EXPECT_EQ(log.entries().back(), "RxFlag");
}

TEST_F(PtyPort, ReadsWaitAsTheirTimeoutsSay) {
    // Runs once without events, where the read blocks in the caller, and once with an RxChar event
    // thread running beside the read.
    for (bool eventThread : {false, true}) {
        SCOPED_TRACE(eventThread);
        port->SetEvents(eventThread ? TComEvents{evRxChar} : TComEvents{});
        // Wait without a total limit until every byte asked for has come.
        port->Timeouts().SetReadInterval(0);
        port->Timeouts().SetReadTotalConstant(0);
        port->OpenPort();
        // The bytes are written from another thread while ReadText waits, so a read that returned
        // early would get fewer than 3.
        std::thread device([&] { pty.writeMaster("xyz"); });
        std::string text;
        EXPECT_EQ(port->ReadText(text, 3), 3);
        EXPECT_EQ(text, "xyz");
        device.join();
        port->ClosePort();
    }
}

// With no per-byte allowance the write may take only 100 ms. One MiB (1048576 bytes) is more than
// the unread device can buffer, so WriteText returns a partial count above zero instead of
// throwing.
TEST_F(PtyPort, WriteReturnsTheCountWrittenWhenItsTimeoutExpires) {
    port->Timeouts().SetWriteTotalMultiplier(0);
    port->Timeouts().SetWriteTotalConstant(100);
    port->OpenPort();
    // Nobody reads the master: the device fills up.
    const std::string big(1 << 20, 'w');
    const int written = port->WriteText(big);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
}

TEST_F(PtyPort, TwoThreadsWritingEachGetAWholeWrite) {
    port->OpenPort();
    const std::string a(3000, 'a'), b(3000, 'b');
    // Each side writes 3000 bytes at once. The master then reads all 6000 before the join, so
    // neither writer stays blocked on a full device, and the bytes must be one whole write
    // followed by the other.
    std::thread other([&] { port->WriteText(b); });
    port->WriteText(a);
    const std::string got = pty.readMaster(6000);
    other.join();
    EXPECT_TRUE(got == a + b || got == b + a);
}

TEST_F(PtyPort, UnreadInputIsDiscardedOnClose) {
    // The handler only counts the bytes, so all three are still queued when the port closes.
    port->OnRxChar = [&](TComPort&, int count) { log.add("RxChar:" + std::to_string(count)); };
    port->OpenPort();
    pty.writeMaster("abc");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxChar:3"); }));
    port->ClosePort();
    port->OpenPort();
    // Reopening must start with an empty input queue, so bytes from the earlier opening are never
    // seen as new.
    EXPECT_EQ(port->PendingInput(), 0);
}

TEST_F(PtyPort, TheTailOfTheLastWriteReachesTheDeviceWhenThePortClosesRightAfter) {
    const std::string tail = "\x06\x1b[4;1HVEGE\x1b[?25l";
    // Several rounds: a close that discards the tail does not lose it every time.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        port->OpenPort();
        // The whole tail is accepted by the write, and closing straight after must not drop what
        // is still queued for the device.
        ASSERT_EQ(port->WriteText(tail), static_cast<int>(tail.size()));
        port->ClosePort();
        // The master gets exactly the tail length each round, so nothing from one round is left
        // over into the next.
        ASSERT_EQ(pty.readMaster(tail.size()), tail);
    }
}

TEST_F(PtyPort, CloseReturnsWhenNobodyReadsTheDevice) {
    port->Timeouts().SetWriteTotalMultiplier(0);
    port->Timeouts().SetWriteTotalConstant(100);
    port->OpenPort();
    const std::string big(1 << 20, 'w');
    // Ends with most of the 1 MiB still unsent, so ClosePort runs with a device that nobody
    // drains.
    ASSERT_LT(port->WriteText(big), static_cast<int>(big.size()));
    port->ClosePort();
    EXPECT_FALSE(port->Connected());
    // The device is free again at once.
    port->OpenPort();
    EXPECT_TRUE(port->Connected());
}

TEST_F(PtyPort, AThreadSyncHandlerThatReadsMoreGetsWhatArrivesWhileItWaits) {
    // With thread sync the handler runs on the loop's thread while the port's event thread keeps
    // collecting input.
    port->SetSyncMethod(smThreadSync);
    // The read waits (up to its total limit) until every byte asked for has come.
    port->Timeouts().SetReadInterval(0);
    port->Timeouts().SetReadTotalMultiplier(0);
    port->Timeouts().SetReadTotalConstant(20'000);
    std::string got;
    int asked = 0;
    port->OnRxChar = [&](TComPort& sender, int count) {
        // Only the first call acts. The "rest" bytes raise RxChar again, and those later calls
        // must not read a second time.
        if (asked > 0)
            return;
        // The rest of the frame comes while the handler, on the main thread, waits for it.
        asked = count + 4;
        pty.writeMaster("rest");
        sender.ReadText(got, asked);
    };
    port->OpenPort();
    pty.writeMaster("ab");
    // The limit is generous on purpose: the read inside the handler may wait up to its 20000 ms
    // constant.
    ASSERT_TRUE(loop.runUntil([&] { return asked > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(static_cast<int>(got.size()), asked);
    EXPECT_EQ(got, std::string("abrest").substr(0, got.size()));
}

TEST_F(PtyPort, QueriesFromOtherThreadsWhileThePortOpensAndCloses) {
    // No event thread: every query below goes to the device itself.
    port->SetEvents({});
    std::atomic<bool> done{false};
    std::atomic<int> wrongFailures{0};
    // The thread lambda copies code and query because both are parameters of hammer that end when
    // it returns. Everything else is captured by reference and lives until the join. A failure is
    // allowed only with the query's own error code, any other EComPort counts as wrong, and a
    // different exception type would end the process.
    auto hammer = [&](int code, const std::function<void()>& query) {
        return std::thread([&, code, query] {
            while (!done) {
                try {
                    query();
                } catch (const EComPort& error) {
                    if (error.ErrorCode() != code)
                        ++wrongFailures;
                }
            }
        });
    };
    std::thread threads[] = {
        hammer(CE_ModemStatFailed, [&] { port->ModemSignals(); }),
        hammer(CE_PurgeFailed, [&] { port->PurgeBuffers(true, false); }),
        hammer(CE_ClearComFailed, [&] { port->PendingInput(); }),
    };
    // Two hundred open and close cycles give the queries many chances to land while the device is
    // being set up or released.
    for (int round = 0; round < 200; ++round) {
        port->OpenPort();
        port->ClosePort();
    }
    // Setting done before the joins is required, because each hammer loops until it sees it.
    done = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongFailures, 0);
}

TEST_F(PtyPort, HangUpIsReportedOnceAndTheDeviceCanComeBack) {
    // Logs "Error:IO" only when the error set is exactly ceIO, so an extra flag next to it would
    // show up as "Error:other".
    port->OnError = [&](TComPort&, TComErrors errors) {
        log.add(errors == TComErrors{ceIO} ? "Error:IO" : "Error:other");
    };
    port->OpenPort();
    // A DeviceError with no fault must test as false.
    EXPECT_FALSE(port->DeviceFailure());
    pty.closeMaster();
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("Error:IO"); }));
    // After the hang-up the port keeps the fault and errno, and later calls throw with them.
    EXPECT_EQ(port->DeviceFailure(), (DeviceError{DeviceFault::Gone, EIO}));
    std::string text;
    for (const auto& call : std::vector<std::function<void()>>{[&] { port->ReadText(text, 1); },
                                                               [&] { port->WriteText("x"); }}) {
        try {
            call();
            ADD_FAILURE() << "a call on a device that is gone";
        } catch (const EComPort& error) {
            EXPECT_EQ(error.Fault(), DeviceFault::Gone);
            EXPECT_EQ(error.SystemError(), EIO);
        }
    }
    // Flushes anything still posted before close, so a second report would be counted in the log
    // check below.
    loop.runPending();
    port->ClosePort();
    // Exactly one entry: the hang-up is reported once even after failed reads and writes.
    EXPECT_EQ(log.entries(), std::vector<std::string>{"Error:IO"});

    // A new pseudo-terminal takes the place of the one that hung up, and the same port object is
    // pointed at it.
    PtyPair back;
    port->SetPort(back.slavePath());
    port->OnRxChar = [&](TComPort& sender, int count) {
        sender.ReadText(text, count);
        log.add("RxChar:" + text);
    };
    port->OpenPort();
    // Opening again must clear the stored failure from the earlier device.
    EXPECT_FALSE(port->DeviceFailure()) << "a new opening starts afresh";
    back.writeMaster("ok");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxChar:ok"); }));
}

} // namespace
