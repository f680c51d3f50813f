// The port's runtime on a scripted device: handler order, event sets and their order, the
// three delivery modes, closing while deliveries are under way, and a device that goes away.

#include "FakeBackend.h"
#include "Recorder.h"
#include "TestLoop.h"
#include "framework/ErrorReport.h"
#include "serial/ComPort.h"
#include "serial/StationPorts.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace serial;
using serial_test::FakeDevice;
using serial_test::Gate;
using serial_test::Recorder;
using testing_support::TestLoop;

// Joins the names of the errors in the set with + in the order of TComError values 0 to ceTxFull,
// so the names table must follow that order. For example, {ceBreak, ceOverrun} gives
// Overrun+Break, whatever order the errors were added in.
std::string errorsText(TComErrors errors) {
    static const char* names[] = {"Frame", "RxParity", "Overrun", "Break",
                                  "IO",    "Mode",     "RxOver",  "TxFull"};
    std::string text;
    for (int i = 0; i <= ceTxFull; ++i)
        if (errors.contains(TComError(i)))
            text += std::string(text.empty() ? "" : "+") + names[i];
    return text;
}

// A test loop that also counts what was posted to it, so a test can wait for the event thread
// to have handed something over.
class CountingLoop : public TestLoop {
public:
    // Records only after the function is in the loop's queue, so another thread that sees the
    // count knows the delivery is already waiting there.
    void post(std::function<void()> fn) override {
        TestLoop::post(std::move(fn));
        posted.add("post");
    }
    Recorder posted;
};

// Builds a port named Terminal on a scripted FakeDevice with the terminal settings and the given
// delivery mode. Every handler call is logged into log, and messages from the error reporter go
// into reported.
class PortFixture {
protected:
    explicit PortFixture(TSyncMethod mode = smWindowSync) : mode_(mode) {
        port = std::make_unique<TComPort>("Terminal", loop, serial_test::makeFakeBackend(device));
        port->AssignSettings(TerminalPortSettings());
        port->SetSyncMethod(mode);
        recordEveryHandler();
        // The reporter captures this, which is why the destructor clears it only after the port is
        // gone.
        framework::setErrorReporter([this](const std::string& message) { reported.add(message); });
    }
    ~PortFixture() {
        // The port goes first: destroying it may still close the device, run handlers that write
        // to log and report errors through the reporter.
        port.reset();
        framework::setErrorReporter(nullptr);
    }

    void recordEveryHandler() {
        TComPort& p = *port;
        p.OnBeforeOpen = [this](TComPort&) { log.add("BeforeOpen"); };
        p.OnAfterOpen = [this](TComPort&) { log.add("AfterOpen"); };
        p.OnBeforeClose = [this](TComPort&) { log.add("BeforeClose"); };
        p.OnAfterClose = [this](TComPort&) { log.add("AfterClose"); };
        // Reads exactly the count it is given, so the log shows what that delivery made available,
        // and the queue is empty for the next one.
        p.OnRxChar = [this](TComPort& sender, int count) {
            std::string text;
            sender.ReadText(text, count);
            log.add("RxChar:" + text);
        };
        p.OnRxBuf = [this](TComPort&, const char* buffer, int count) {
            log.add("RxBuf:" + std::string(buffer, static_cast<std::size_t>(count)));
        };
        p.OnTxEmpty = [this](TComPort&) { log.add("TxEmpty"); };
        p.OnBreak = [this](TComPort&) { log.add("Break"); };
        p.OnRing = [this](TComPort&) { log.add("Ring"); };
        p.OnRxFlag = [this](TComPort&) { log.add("RxFlag"); };
        p.OnRx80Full = [this](TComPort&) { log.add("Rx80Full"); };
        p.OnCTSChange = [this](TComPort&, bool on) { log.add(on ? "CTS:1" : "CTS:0"); };
        p.OnDSRChange = [this](TComPort&, bool on) { log.add(on ? "DSR:1" : "DSR:0"); };
        p.OnRLSDChange = [this](TComPort&, bool on) { log.add(on ? "RLSD:1" : "RLSD:0"); };
        p.OnError = [this](TComPort&, TComErrors errors) {
            log.add("Error:" + errorsText(errors));
        };
    }

    // Runs deliveries until done holds: on the main thread for the synchronised modes, by
    // waiting for the event thread with smNone.
    bool settle(const std::function<bool()>& done) {
        // With smNone the handlers run on the event thread, so the main thread only waits on the
        // recorder. The other modes deliver only while the main thread runs the loop.
        if (mode_ == smNone)
            return log.waitFor(done);
        return loop.runUntil(done);
    }

    void openQuietly() {
        port->OpenPort();
        // Drops the entries from opening, so a test sees only what follows.
        log.clear();
    }

    TSyncMethod mode_;
    CountingLoop loop;
    // Shared, because the backend holds the device while the test keeps scripting it.
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::unique_ptr<TComPort> port;
    Recorder log;
    Recorder reported;
};

using Entries = std::vector<std::string>;

// --- open and close ----------------------------------------------------------------------------

class PortOpenClose : public PortFixture, public ::testing::Test {};

TEST_F(PortOpenClose, HandlersRunInOrderAndOnlyOnChange) {
    // Only CTS and RLSD are on, so the first set of modem reports shows DSR off.
    device->setModemLines({csCTS, csRLSD});
    port->OpenPort();
    // The second OpenPort and the second ClosePort add no handler calls and no device calls.
    port->OpenPort();
    EXPECT_TRUE(port->Connected());
    port->ClosePort();
    port->ClosePort();
    EXPECT_FALSE(port->Connected());
    // On opening, each modem line handler reports once. On closing, all three report off before
    // BeforeClose.
    EXPECT_EQ(log.entries(), (Entries{"BeforeOpen", "AfterOpen", "CTS:1", "DSR:0", "RLSD:1",
                                      "CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "AfterClose"}));
    // Nothing was left to send: only the unread input is discarded.
    EXPECT_EQ(device->calls(), (Entries{"open " + devicePathOf("COM1"), "queues 80 10", "line",
                                        "timeouts", "purge in", "close"}));
}

TEST_F(PortOpenClose, ConnectedAssignmentOpensAndCloses) {
    port->SetConnected(true);
    port->SetConnected(true);
    EXPECT_TRUE(port->Connected());
    port->SetConnected(false);
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(log.count("BeforeOpen"), 1);
    EXPECT_EQ(log.count("AfterClose"), 1);
}

// Each case makes one setup step of opening fail through a member pointer into FakeDevice. The
// open must then raise that step's code with the fault and number the backend gave, run only
// BeforeOpen, and close the device again unless the open itself was the step that failed.
TEST_F(PortOpenClose, FailedOpenLeavesThePortClosed) {
    struct Case {
        DeviceError FakeDevice::*failure;
        int code;
        bool deviceClosedAgain;
    };
    const Case cases[] = {{&FakeDevice::openError, CE_OpenFailed, false},
                          {&FakeDevice::queueError, CE_SetupComFailed, true},
                          {&FakeDevice::lineError, CE_SetStateFailed, true},
                          {&FakeDevice::timeoutsError, CE_TimeoutsFailed, true}};
    for (const Case& c : cases) {
        log.clear();
        (*device).*c.failure = {DeviceFault::NoSuchDevice, ENOENT};
        try {
            port->OpenPort();
            FAIL() << c.code;
        } catch (const EComPort& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_EQ(error.SystemError(), ENOENT);
            EXPECT_EQ(error.Fault(), DeviceFault::NoSuchDevice) << "as the backend told it";
            EXPECT_EQ(std::string(error.what()), ComErrorText(c.code) + " (Error: 2)");
        }
        (*device).*c.failure = {};
        EXPECT_FALSE(port->Connected());
        EXPECT_EQ(log.entries(), Entries{"BeforeOpen"});
        EXPECT_EQ(device->calls().back() == "close", c.deviceClosedAgain);
        // No event thread: nothing received is ever delivered.
        device->receive("x\x03");
        // runPending returns how many posted functions ran, so zero shows that nothing was handed
        // to the loop.
        EXPECT_EQ(loop.runPending(), 0u);
    }
    // After every kind of failure, the same port object still opens.
    port->OpenPort();
    EXPECT_TRUE(port->Connected());
}

TEST_F(PortOpenClose, OperationsOnAClosedPort) {
    struct Case {
        const char* name;
        std::function<void(TComPort&)> call;
        int code;
        DeviceError error;
    };
    // Reads and writes refuse a closed port with CEPortNotOpen and no system error. Purge, pending
    // input, line errors and modem signals instead carry the error that portConditionError gives
    // for a closed device.
    const DeviceError closed = portConditionError(PortCondition::DeviceClosed);
    const Case cases[] = {
        {"read",
         [](TComPort& p) {
             std::string t;
             p.ReadText(t, 1);
         },
         CEPortNotOpen,
         {}},
        {"read bytes",
         [](TComPort& p) {
             char b[4];
             p.ReadBytes(b, 4);
         },
         CEPortNotOpen,
         {}},
        {"write", [](TComPort& p) { p.WriteText("x"); }, CEPortNotOpen, {}},
        {"write bytes", [](TComPort& p) { p.WriteBytes("xy", 2); }, CEPortNotOpen, {}},
        {"purge", [](TComPort& p) { p.PurgeBuffers(true, true); }, CE_PurgeFailed, closed},
        {"pending", [](TComPort& p) { p.PendingInput(); }, CE_ClearComFailed, closed},
        {"errors", [](TComPort& p) { p.TakeLineErrors(); }, CE_ClearComFailed, closed},
        {"modem", [](TComPort& p) { p.ModemSignals(); }, CE_ModemStatFailed, closed},
    };
    for (const Case& c : cases) {
        try {
            c.call(*port);
            FAIL() << c.name;
        } catch (const EComPort& error) {
            EXPECT_EQ(error.ErrorCode(), c.code) << c.name;
            // A number of zero or less must come out as -1, as EComPort does when it has no
            // number.
            EXPECT_EQ(error.SystemError(), c.error.number > 0 ? c.error.number : -1) << c.name;
            EXPECT_EQ(error.Fault(), c.error.fault) << c.name;
        }
    }
    EXPECT_THROW(port->WriteText("x"), EComPort);
    try {
        port->WriteText("x");
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Port Not Open");
    }
    // Nothing to do is no failure, open or not.
    std::string text = "old";
    // A zero count succeeds even on a closed port and empties the text it is given.
    EXPECT_EQ(port->ReadText(text, 0), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(port->WriteText(""), 0);
    port->OpenPort();
    // A negative count is treated like zero.
    EXPECT_EQ(port->ReadText(text, -1), 0);
    EXPECT_EQ(port->WriteText(""), 0);
    EXPECT_EQ(device->written(), "");
}

TEST_F(PortOpenClose, ReadsWritesAndPurgesGoThroughTheReceiveQueue) {
    port->SetEvents({});
    // Null bytes are dropped as input is queued, so "ab\0c" leaves three bytes pending.
    port->SetDiscardNull(true);
    openQuietly();
    device->receive(std::string("ab\0c", 4));
    EXPECT_EQ(port->PendingInput(), 3);
    std::string text;
    // The read asks for two bytes, so the third queued byte ("c") stays in the queue and starts
    // the next read.
    EXPECT_EQ(port->ReadText(text, 2), 2);
    EXPECT_EQ(text, "ab");
    device->receive("de");
    EXPECT_EQ(port->ReadText(text, 10), 3);
    EXPECT_EQ(text, "cde");
    // A read returns at once with what is queued, even with nothing queued.
    EXPECT_EQ(port->ReadText(text, 5), 0);
    device->receive("fg");
    EXPECT_EQ(port->PendingInput(), 2);
    // Only the input side is purged, and it reaches the device as "purge in".
    port->PurgeBuffers(true, false);
    EXPECT_EQ(port->PendingInput(), 0);
    EXPECT_EQ(device->calls().back(), "purge in");
    EXPECT_EQ(port->WriteText("\x05"), 1);
    EXPECT_EQ(device->written(), "\x05");
    // Without an event thread nothing is delivered.
    EXPECT_EQ(loop.runPending(), 0u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PortOpenClose, ReadTimeoutsWithTheDriversMeaning) {
    struct Case {
        const char* name;
        TimeoutSettings timeouts;
        std::string queued;
        int count;
        std::string read;
    };
    const Case cases[] = {
        {"at once, nothing queued", {-1, 0, 0, 100, 1000}, "", 4, ""},
        {"at once, part queued", {-1, 0, 0, 100, 1000}, "ab", 4, "ab"},
        {"first byte only, some queued", {-1, -1, 5000, 100, 1000}, "ab", 4, "ab"},
        {"first byte only, none comes", {-1, -1, 20, 100, 1000}, "", 4, ""},
        {"total limit, part queued", {0, 0, 20, 100, 1000}, "abc", 10, "abc"},
        {"interval limit after the first byte", {20, 0, 0, 100, 1000}, "abc", 10, "abc"},
        {"enough queued", {0, 0, 0, 100, 1000}, "abcdef", 4, "abcd"},
    };
    // Each case runs twice. With the event thread, received bytes reach the port's queue through
    // it, so the test first waits until they are pending. Otherwise the read could start before
    // they arrive.
    for (bool eventThread : {false, true}) {
        port->SetEvents(eventThread ? TComEvents{evRxChar} : TComEvents{});
        // No RxChar handler, so the delivery the event thread posts cannot read the bytes away
        // before the test does.
        port->OnRxChar = nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (eventThread ? " (event thread)" : ""));
            // Assigned while closed, so the next open applies these timeouts to the device.
            port->Timeouts().Assign(c.timeouts);
            openQuietly();
            device->receive(c.queued);
            if (eventThread && !c.queued.empty()) {
                ASSERT_TRUE(loop.runUntil([&] { return port->PendingInput() > 0; }));
            }
            std::string text;
            EXPECT_EQ(port->ReadText(text, c.count), static_cast<int>(c.read.size()));
            EXPECT_EQ(text, c.read);
            port->ClosePort();
        }
    }
}

// Without an event thread the read waits itself: a wait that fails ends the read with the
// failure at once, rather than waiting on until its timeout and returning nothing.
TEST_F(PortOpenClose, AReadWhoseWaitFailsFailsWithIt) {
    port->SetEvents({});
    // A total constant of a minute: the read must end through the failed wait well before any
    // timeout could end it.
    port->Timeouts().Assign({0, 0, 60'000, 100, 1000});
    openQuietly();
    const DeviceError failed{DeviceFault::Gone, 5};
    device->failWaits(failed);
    std::string text;
    try {
        port->ReadText(text, 4);
        FAIL() << "read " << text;
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_ReadFailed);
        EXPECT_EQ(error.Fault(), DeviceFault::Gone);
        EXPECT_EQ(error.SystemError(), 5);
    }
    // The port keeps the failure, so later calls can report the same fault and number.
    EXPECT_EQ(port->DeviceFailure(), failed);
    // Once a wait has failed, the read makes no further wait on the device.
    EXPECT_EQ(device->waitsAfterFailure(), 0);
}

TEST_F(PortOpenClose, WriteGivesUpWhenItsTimeoutExpires) {
    // No time per byte and 30 ms in total: the write may take at most 30 ms whatever its length.
    port->Timeouts().SetWriteTotalMultiplier(0);
    port->Timeouts().SetWriteTotalConstant(30);
    // The device takes only three bytes, so the write returns the three it sent once its time is
    // up, rather than blocking.
    device->writeCapacity = 3;
    openQuietly();
    EXPECT_EQ(port->WriteText("abcdef"), 3);
    EXPECT_EQ(device->written(), "abc");
}

TEST_F(PortOpenClose, CloseLetsQueuedOutputLeaveButNeverWaitsForAStuckLine) {
    const struct {
        const char* name;
        // What the transmitter holds at each look (the last value stays).
        std::vector<int> queued;
        const char* purge;
        int looks;
    } cases[] = {
        {"nothing queued", {}, "purge in", 1},
        {"drains", {30, 12, 0}, "purge in", 3},
        // 40 characters need 42 ms at 9600 8N1: the close gives up after that and a margin.
        {"held up by the far end", {40}, "purge in out", 0},
        {"moves, then held up", {40, 20}, "purge in out", 0},
    };
    port->SetEvents({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openQuietly();
        // Set after opening, so the scripted transmitter levels apply only to the close below.
        device->outputQueue = c.queued;
        const int looksBefore = device->outputLooks();
        port->ClosePort();
        const Entries calls = device->calls();
        ASSERT_GE(calls.size(), 2u);
        // A close whose output drained purges only input. One that gave up on a held line also
        // purges the output still queued.
        EXPECT_EQ(calls[calls.size() - 2], c.purge);
        EXPECT_EQ(calls.back(), "close");
        // Looks are counted only where the queue drains. When the line is held up, the close stops
        // on time, so its count of looks depends on timing.
        if (c.looks > 0) {
            EXPECT_EQ(device->outputLooks() - looksBefore, c.looks);
        }
    }
}

// Each case holds one device call on another thread inside the fake. The main thread then closes
// the port, and the close must wait for that call to return before it releases the device.
TEST_F(PortOpenClose, CallsOnOtherThreadsNeverReachAClosedDevice) {
    const struct {
        const char* name;
        const char* deviceCall;
        std::function<void(TComPort&)> call;
    } cases[] = {
        {"modem lines", "modem", [](TComPort& p) { p.ModemSignals(); }},
        {"purge", "purge", [](TComPort& p) { p.PurgeBuffers(true, false); }},
        {"pending input", "take", [](TComPort& p) { p.PendingInput(); }},
    };
    // No event thread: the calls below are the only ones that reach the device.
    port->SetEvents({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gate inside, release;
        std::atomic<bool> held{false};
        openQuietly();
        device->duringCall = [&](const std::string& call) {
            // The exchange lets only the first matching call block. The close's own purge would
            // otherwise block on the same gate and never return.
            if (call == c.deviceCall && !held.exchange(true)) {
                inside.open();
                release.wait();
            }
        };
        std::thread caller([&] {
            // The call may fail once the port closes under it, and that is allowed here. Only use
            // of a closed device counts as a failure.
            try {
                c.call(*port);
            } catch (const EComPort&) {
            }
        });
        inside.wait();
        // The close on the main thread must wait for the call under way; a close that does not
        // would release the device while the call still uses it. The pause only gives such a
        // close the time to do so.
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            release.open();
        });
        port->ClosePort();
        caller.join();
        opener.join();
        device->duringCall = nullptr;
        EXPECT_FALSE(port->Connected());
        const Entries calls = device->calls();
        // The fake records any call made after it was closed with a "closed device" prefix, so no
        // such entry may appear.
        EXPECT_EQ(std::count_if(
                      calls.begin(), calls.end(),
                      [](const std::string& call) { return call.starts_with("closed device"); }),
                  0);
    }
}

TEST_F(PortOpenClose, ParityErrorsCountOnlyWhenChecked) {
    port->SetEvents({});
    // The device reports a parity error and an overrun together. The parity error is kept only
    // while checking is on, and taking the errors clears them.
    for (bool check : {false, true}) {
        port->Parity().SetCheck(check);
        openQuietly();
        device->receive("x", {ceRxParity, ceOverrun});
        EXPECT_EQ(errorsText(port->TakeLineErrors()), check ? "RxParity+Overrun" : "Overrun");
        EXPECT_TRUE(port->TakeLineErrors().empty());
        port->ClosePort();
    }
}

// --- event sets and delivery ---------------------------------------------------------------

class PortDelivery : public PortFixture, public ::testing::TestWithParam<TSyncMethod> {
protected:
    PortDelivery() : PortFixture(GetParam()) {}
};

// Indexed by the mode's value, so the names must stay in the order of TSyncMethod.
std::string modeName(const ::testing::TestParamInfo<TSyncMethod>& info) {
    static const char* const names[] = {"ThreadSync", "WindowSync", "None"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PortDelivery,
                         ::testing::Values(smWindowSync, smThreadSync, smNone), modeName);

// One device report carrying bytes, two errors and five events is delivered in a fixed order.
// Errors come first, then characters, break, ring, CTS, DSR, the flag character raised by the \x03
// byte, and carrier last. Only DSR is on.
TEST_P(PortDelivery, OneSetRunsInTheFixedOrder) {
    // With parity checking on, RxParity stays among the errors that are reported.
    port->Parity().SetCheck(true);
    openQuietly();
    device->setModemLines({csDSR});
    device->receive("ab\x03", {ceFrame, ceRxParity}, {evBreak, evRing, evCTS, evDSR, evRLSD});
    ASSERT_TRUE(settle([&] { return log.entries().size() == 8; }));
    EXPECT_EQ(log.entries(), (Entries{"Error:Frame+RxParity", "RxChar:ab\x03", "Break", "Ring",
                                      "CTS:0", "DSR:1", "RxFlag", "RLSD:0"}));
}

TEST_P(PortDelivery, QueueNearlyFullAndTransmitterEmpty) {
    // An input queue of 10 bytes. Seven queued bytes stay below 80 %, and the eighth makes 8 of
    // 10, which raises Rx80Full after that delivery's RxChar.
    port->Buffer().SetInputSize(10);
    // This handler does not read, so the queue keeps growing across the two receives.
    port->OnRxChar = [this](TComPort&, int count) { log.add("RxChar:" + std::to_string(count)); };
    openQuietly();
    device->receive("1234567");
    ASSERT_TRUE(settle([&] { return log.count("RxChar:7") == 1; }));
    device->receive("8");
    ASSERT_TRUE(settle([&] { return log.contains("Rx80Full"); }));
    EXPECT_EQ(log.entries(), (Entries{"RxChar:7", "RxChar:8", "Rx80Full"}));
    // The transmitter is empty again once the fake has sent the written bytes, which raises
    // TxEmpty.
    port->WriteText("ENQ");
    ASSERT_TRUE(settle([&] { return log.contains("TxEmpty"); }));
}

TEST_P(PortDelivery, TransmitterEmptyOnlyOnceTheDeviceSentEverything) {
    port->SetBaudRate(br115200);
    openQuietly();
    // Held up twice, then draining, then empty.
    device->outputQueue = {5, 5, 2, 0};
    port->WriteText("hello");
    ASSERT_TRUE(settle([&] { return log.contains("TxEmpty"); }));
    EXPECT_EQ(device->outputLooks(), 4);
    EXPECT_EQ(log.entries(), Entries{"TxEmpty"});
}

TEST_P(PortDelivery, ReceivedBytesGoToRxBufWhenThePortReadsThemItself) {
    // With RxChar triggers off, the port reads received bytes itself and hands them to OnRxBuf,
    // leaving nothing pending.
    port->SetTriggersOnRxChar(false);
    openQuietly();
    device->receive("abc");
    ASSERT_TRUE(settle([&] { return log.contains("RxBuf:abc"); }));
    EXPECT_EQ(port->PendingInput(), 0);
    EXPECT_EQ(log.entries(), Entries{"RxBuf:abc"});
}

TEST_P(PortDelivery, ModemLineChangesReachTheirHandlers) {
    openQuietly();
    // The lines are set before the events, so each handler reads the state they describe.
    device->setModemLines({csRLSD, csRing});
    device->receive("", {}, {evRLSD});
    ASSERT_TRUE(settle([&] { return log.contains("RLSD:1"); }));
    device->receive("", {}, {evRing});
    ASSERT_TRUE(settle([&] { return log.contains("Ring"); }));
    EXPECT_EQ(log.entries(), (Entries{"RLSD:1", "Ring"}));
}

TEST_P(PortDelivery, BreakIsItsOwnEventAndStaysAmongTheLineErrors) {
    openQuietly();
    device->receive("", {ceBreak}, {evBreak});
    ASSERT_TRUE(settle([&] { return log.contains("Break"); }));
    device->receive("", {ceBreak, ceOverrun}, {evBreak});
    ASSERT_TRUE(settle([&] { return log.count("Break") == 2; }));
    // A break alone raises only OnBreak. When it comes with another error, OnError reports both,
    // Break still among them, before OnBreak runs.
    EXPECT_EQ(log.entries(), (Entries{"Break", "Error:Overrun+Break", "Break"}));
}

TEST_P(PortDelivery, AHandlerExceptionIsReportedAndDeliveriesGoOn) {
    port->OnRxChar = [this](TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        log.add("RxChar:" + text);
        if (text == "bad")
            throw EComPort(CE_ReadFailed, {DeviceFault::Other, 5});
    };
    openQuietly();
    device->receive("bad");
    ASSERT_TRUE(settle([&] { return log.contains("RxChar:bad"); }));
    device->receive("good");
    ASSERT_TRUE(settle([&] { return log.contains("RxChar:good"); }));
    // The exception is caught around the handler and its text goes to the reporter. An empty
    // loop.errors shows that it did not escape into the loop.
    EXPECT_EQ(reported.entries(), Entries{"ReadFile function failed (Error: 5)"});
    EXPECT_TRUE(loop.errors.empty());
}

TEST_P(PortDelivery, EmptyEventSetStartsNoDelivery) {
    port->SetEvents({});
    port->OpenPort();
    // Even without events, opening still reports the modem lines.
    EXPECT_EQ(log.entries(), (Entries{"BeforeOpen", "AfterOpen", "CTS:0", "DSR:0", "RLSD:0"}));
    device->receive("abc\x03", {ceFrame});
    EXPECT_EQ(loop.runPending(), 0u);
    // All four bytes stay queued, and the frame error is not reported.
    EXPECT_EQ(port->PendingInput(), 4);
    EXPECT_EQ(log.entries().size(), 5u);
}

TEST_P(PortDelivery, DeviceThatGoesAwayIsReportedOnceAndTheRestFails) {
    openQuietly();
    device->receive("last");
    // The bytes received before the loss are still queued when the device goes away.
    device->hangUp(EIO);
    // What came before the loss is still delivered; then reads fail.
    ASSERT_TRUE(settle([&] { return log.contains("Error:IO") && log.contains("RxChar:last"); }));
    std::string text;
    try {
        port->ReadText(text, 1);
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "ReadFile function failed (Error: 5)");
    }
    try {
        port->WriteText("x");
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "WriteFile function failed (Error: 5)");
    }
    // Input after the loss is never delivered, and the loss itself is reported only once.
    device->receive("more", {ceFrame});
    port->ClosePort();
    EXPECT_EQ(log.count("Error:IO"), 1);
    EXPECT_FALSE(log.contains("RxChar:more"));
    EXPECT_FALSE(port->Connected());

    // After the device returns, the same port opens and delivers again.
    device->comeBack();
    openQuietly();
    device->receive("back");
    ASSERT_TRUE(settle([&] { return log.contains("RxChar:back"); }));
}

// A wait for input that fails is no timeout: the event thread stops waiting on that device
// (instead of failing again at once, for ever) and tells the failure once, with the kind and
// number the backend gave it, as it tells a device that went away; reads then fail with it.
TEST_P(PortDelivery, AWaitThatFailsIsTheDevicesFailureNotATimeout) {
    openQuietly();
    const DeviceError failed{DeviceFault::Other, 12};
    // The failure's number, 12, must come back in the read error's text, just as the backend gave
    // it.
    device->failWaits(failed);
    ASSERT_TRUE(settle([&] { return log.contains("Error:IO"); }));
    EXPECT_EQ(port->DeviceFailure(), failed);
    std::string text;
    try {
        port->ReadText(text, 1);
        FAIL();
    } catch (const EComPort& error) {
        EXPECT_EQ(error.Fault(), DeviceFault::Other);
        EXPECT_STREQ(error.what(), "ReadFile function failed (Error: 12)");
    }
    port->ClosePort();
    // Waiting stopped at the first failure, so the close finds no waits made after it.
    EXPECT_EQ(device->waitsAfterFailure(), 0);
    EXPECT_EQ(log.count("Error:IO"), 1);
}

// The release gate opens in BeforeClose. With smNone, the handler blocks on that gate so that it
// is under way when the close begins. In the other modes, the test waits only until the event
// thread has posted the delivery.
TEST_P(PortDelivery, ClosingWhileADeliveryRunsNeverDeadlocks) {
    Gate release;
    port->OnRxChar = [&](TComPort& sender, int count) {
        log.add("RxChar:start");
        if (mode_ == smNone)
            release.wait();
        std::string text;
        sender.ReadText(text, count);
        log.add("RxChar:end");
    };
    port->OnBeforeClose = [&](TComPort&) {
        log.add("BeforeClose");
        release.open();
    };
    openQuietly();
    device->receive("abc");
    if (mode_ == smNone)
        ASSERT_TRUE(log.waitFor([&] { return log.contains("RxChar:start"); }));
    else
        ASSERT_TRUE(loop.posted.waitFor([&] { return loop.posted.count("post") >= 1; }));
    port->ClosePort();
    // Runs whatever is still in the loop, so a posted delivery that the close did not drop would
    // show up in the log.
    loop.runPending();
    const Entries closed{"CTS:0", "DSR:0", "RLSD:0", "BeforeClose"};
    switch (mode_) {
    case smNone:
        // Under way when the close began: it finishes before the close does.
        EXPECT_EQ(log.entries(), (Entries{"RxChar:start", "CTS:0", "DSR:0", "RLSD:0", "BeforeClose",
                                          "RxChar:end", "AfterClose"}));
        break;
    case smThreadSync:
        // The event thread waited for the main thread: the close runs that delivery itself.
        EXPECT_EQ(log.entries(), (Entries{"CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "RxChar:start",
                                          "RxChar:end", "AfterClose"}));
        break;
    case smWindowSync:
        // Posted but not yet taken when the port closed: dropped.
        EXPECT_EQ(log.entries(),
                  (Entries{"CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "AfterClose"}));
        break;
    }
}

// A handler on the event thread holds it while more frames arrive.
class EventThreadDelivery : public PortFixture, public ::testing::Test {
protected:
    EventThreadDelivery() : PortFixture(smNone) {}
};

// A handler that closes its own port on the event thread must neither deadlock nor report an
// error. The rest of its set is dropped, and the port can be opened again afterwards.
TEST_F(EventThreadDelivery, AHandlerMayCloseItsOwnPort) {
    port->OnRxChar = [&](TComPort& sender, int count) {
        log.add("RxChar:" + std::to_string(count));
        // The handler does not read the four bytes, so the count shows the whole receive arrived
        // in one delivery.
        sender.ClosePort();
    };
    openQuietly();
    device->receive("bye\x03");
    ASSERT_TRUE(log.waitFor([&] { return log.contains("AfterClose"); }));
    EXPECT_FALSE(port->Connected());
    // The rest of that set (RxFlag) is not delivered on the closed port.
    EXPECT_EQ(log.entries(),
              (Entries{"RxChar:4", "CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "AfterClose"}));
    EXPECT_TRUE(reported.entries().empty());
    port->OnRxChar = [&](TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        log.add("RxChar:" + text);
    };
    openQuietly();
    device->receive("again");
    ASSERT_TRUE(log.waitFor([&] { return log.contains("RxChar:again"); }));
}

// While the handler is held on "x", two frames arrive. After release, one RxChar delivers both
// frames and one RxFlag follows, so bytes that arrive during a delivery are not reported twice.
TEST_F(EventThreadDelivery, BytesThatArriveDuringADeliveryAreReportedOnce) {
    Gate release;
    port->OnRxChar = [&](TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        log.add("RxChar:" + text);
        if (text == "x")
            release.wait();
    };
    openQuietly();
    device->receive("x");
    ASSERT_TRUE(log.waitFor([&] { return log.contains("RxChar:x"); }));
    device->receive("F1\x03");
    device->receive("F2\x03");
    release.open();
    ASSERT_TRUE(settle([&] { return log.contains("RxFlag"); }));
    port->ClosePort();
    EXPECT_EQ(log.entries(),
              (Entries{"RxChar:x",
                       "RxChar:F1\x03"
                       "F2\x03",
                       "RxFlag", "CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "AfterClose"}));
}

// --- window-sync specifics -------------------------------------------------------------------

class WindowSyncDelivery : public PortFixture, public ::testing::Test {};

// Two receives make two posted deliveries. The first RxChar reads everything, so the second finds
// the queue empty and is skipped. The RxFlag raised by \x03 is still delivered.
TEST_F(WindowSyncDelivery, RxCharThatFoundNothingIsSkippedButRxFlagIsNot) {
    openQuietly();
    device->receive("ab");
    device->receive("c\x03");
    // Both writes in the port's queue before the first delivery runs, as the case needs.
    ASSERT_TRUE(device->waitUntilTaken());
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxFlag"); }));
    // Runs the second, empty RxChar delivery, which must add nothing to the log.
    loop.runPending();
    EXPECT_EQ(log.entries(), (Entries{"RxChar:abc\x03", "RxFlag"}));
}

TEST_F(WindowSyncDelivery, ErrorWhoseSetWasTakenRaisesNoOnError) {
    openQuietly();
    device->receive("", {ceFrame});
    // The delivery is posted but not yet run when the main thread takes the errors itself.
    ASSERT_TRUE(loop.posted.waitFor([&] { return loop.posted.count("post") == 1; }));
    EXPECT_EQ(errorsText(port->TakeLineErrors()), "Frame");
    // The posted delivery finds its errors already taken and so raises no OnError.
    loop.runPending();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(WindowSyncDelivery, DeliveriesOfAnEarlierOpeningAreDropped) {
    openQuietly();
    device->receive("old");
    ASSERT_TRUE(loop.posted.waitFor([&] { return loop.posted.count("post") == 1; }));
    port->ClosePort();
    // Reopening starts a new opening, so the delivery posted during the earlier one is dropped
    // when it runs.
    port->OpenPort();
    log.clear();
    loop.runPending();
    EXPECT_TRUE(log.entries().empty());
    device->receive("new");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("RxChar:new"); }));
}

TEST_F(WindowSyncDelivery, DestroyingTheOpenPortDropsWhatIsQueued) {
    openQuietly();
    device->receive("abc");
    ASSERT_TRUE(loop.posted.waitFor([&] { return loop.posted.count("post") == 1; }));
    // Destroying the open port closes it, with the usual close handlers, and drops the delivery
    // waiting in the loop.
    port.reset();
    loop.runPending();
    EXPECT_EQ(log.entries(), (Entries{"CTS:0", "DSR:0", "RLSD:0", "BeforeClose", "AfterClose"}));
}

} // namespace
