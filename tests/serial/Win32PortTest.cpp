// The port on Windows COM ports. Under Wine the two ports are pseudo-terminals joined like a
// null-modem cable by a Linux-side helper; STATION_COM_A and STATION_COM_B name them (COM5 and
// COM6 by default). What Wine cannot show on a pseudo-terminal (modem lines, breaks, line
// errors, exclusive opening) is left to the fake backend's tests and to real Windows.

#include "Recorder.h"
#include "TestLoop.h"
#include "serial/ComPort.h"
#include "serial/InstalledPorts.h"
#include "serial/StationPorts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

namespace {

using namespace serial;
using serial_test::Recorder;
using testing_support::TestLoop;

std::string comPort(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

const std::string kPortA = comPort("STATION_COM_A", "COM5");
const std::string kPortB = comPort("STATION_COM_B", "COM6");

// The far end of the cable, read and written by the test.
std::unique_ptr<TComPort> farEnd(TestLoop& loop) {
    auto port = std::make_unique<TComPort>("Peer", loop);
    port->SetPort(kPortB);
    port->SetEvents({});
    port->OpenPort();
    port->PurgeBuffers(true, true);
    return port;
}

// Reads from a port without an event thread until count bytes came or nothing more comes.
std::string readAll(TComPort& port, std::size_t count) {
    std::string all;
    for (int idle = 0; all.size() < count && idle < 2000;) {
        std::string part;
        port.ReadText(part, 4096);
        all += part;
        idle = part.empty() ? idle + 1 : 0;
        if (part.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

TEST(Win32Port, DevicePathIsTheWin32DeviceName) {
    EXPECT_EQ(devicePathOf("COM5"), "\\\\.\\COM5");
    EXPECT_EQ(devicePathOf("COM12"), "\\\\.\\COM12");
}

class Win32RoundTrip : public ::testing::TestWithParam<TSyncMethod> {};

// The keypad's way in: bytes from the device raise OnRxChar with what is queued, then OnRxFlag
// for the event character; the answer goes back whole.
TEST_P(Win32RoundTrip, BytesComeInWithTheirEventsAndAnswersGoOut) {
    TestLoop loop;
    auto port = MakeDisplayPort(loop);
    port->SetPort(kPortA);
    port->SetSyncMethod(GetParam());
    Recorder log;
    std::mutex mutex;
    std::string received;
    port->OnRxChar = [&](TComPort& sender, int count) {
        std::string text;
        sender.ReadText(text, count);
        std::lock_guard lock(mutex);
        received += text;
        log.add("rx");
    };
    port->OnRxFlag = [&](TComPort&) {
        std::lock_guard lock(mutex);
        log.add("flag after " + received);
    };
    port->OpenPort();
    auto peer = farEnd(loop);
    const auto done = [&] { return log.contains("flag after 123.5\r"); };

    for (int round = 0; round < 3; ++round) {
        {
            std::lock_guard lock(mutex);
            received.clear();
        }
        log.clear();
        ASSERT_EQ(peer->WriteText("123.5\r"), 6);
        if (GetParam() == smNone)
            EXPECT_TRUE(log.waitFor(done)) << round;
        else
            EXPECT_TRUE(loop.runUntil(done)) << round;
        EXPECT_EQ(log.count("rx") > 0, true) << round;

        const std::string answer = "\x1b[2;1H" + std::string(20, 'A' + round);
        ASSERT_EQ(port->WriteText(answer), static_cast<int>(answer.size()));
        EXPECT_EQ(readAll(*peer, answer.size()), answer) << round;
    }
    port->ClosePort();
    EXPECT_FALSE(port->Connected());
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Win32RoundTrip,
                         ::testing::Values(smNone, smThreadSync, smWindowSync),
                         [](const auto& info) {
                             return std::string(info.param == smNone         ? "None"
                                                : info.param == smThreadSync ? "ThreadSync"
                                                                             : "WindowSync");
                         });

// More than any driver queue holds: the write returns once every byte is out, none lost.
TEST(Win32Port, AWholeLongWriteArrivesUnchanged) {
    TestLoop loop;
    TComPort port("Sender", loop);
    port.SetPort(kPortA);
    port.SetEvents({});
    port.SetBaudRate(br115200);
    port.OpenPort();
    auto peer = farEnd(loop);
    std::string bytes(64 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    int written = 0;
    std::thread writer([&] { written = port.WriteText(bytes); });
    const std::string got = readAll(*peer, bytes.size());
    writer.join();
    EXPECT_EQ(written, static_cast<int>(bytes.size()));
    EXPECT_TRUE(got == bytes) << got.size();
}

TEST(Win32Port, PurgeDiscardsWhatWasReceivedAndLaterBytesStillCome) {
    TestLoop loop;
    TComPort port("Receiver", loop);
    port.SetPort(kPortA);
    port.SetEvents({});
    port.OpenPort();
    auto peer = farEnd(loop);
    peer->WriteText("stale");
    for (int i = 0; i < 2000 && port.PendingInput() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(port.PendingInput(), 5);
    port.PurgeBuffers(true, false);
    EXPECT_EQ(port.PendingInput(), 0);
    peer->WriteText("fresh");
    EXPECT_EQ(readAll(port, 5), "fresh");
}

// A reader that waits without a time limit gives up when another thread closes the port.
TEST(Win32Port, CloseAbortsAWaitingRead) {
    TestLoop loop;
    TComPort port("Receiver", loop);
    port.SetPort(kPortA);
    port.SetEvents({});
    TimeoutSettings forever;
    forever.ReadInterval = 0;
    port.Timeouts().Assign(forever);
    port.OpenPort();
    std::string failure;
    std::atomic<bool> reading{false};
    std::thread reader([&] {
        try {
            std::string text;
            reading = true;
            port.ReadText(text, 10);
        } catch (const EComPort& error) {
            failure = error.what();
        }
    });
    while (!reading)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port.ClosePort();
    reader.join();
    EXPECT_EQ(failure, "ReadFile function failed (Error: 995)");
}

// A write that cannot finish (the far end takes nothing more) gives up when another thread
// closes the port. COM13's far end (STATION_COM_STUCK) stops reading once its buffers are full.
TEST(Win32Port, CloseAbortsAWriteThatCannotFinish) {
    TestLoop loop;
    TComPort port("Sender", loop);
    port.SetPort(comPort("STATION_COM_STUCK", "COM13"));
    port.SetEvents({});
    port.SetBaudRate(br115200);
    TimeoutSettings noLimit;
    noLimit.WriteTotalMultiplier = 0;
    noLimit.WriteTotalConstant = 0;
    port.Timeouts().Assign(noLimit);
    port.OpenPort();
    std::string failure;
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        try {
            writing = true;
            port.WriteText(std::string(4 << 20, 'x'));
        } catch (const EComPort& error) {
            failure = error.what();
        }
    });
    while (!writing)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    port.ClosePort();
    writer.join();
    EXPECT_EQ(failure, "WriteFile function failed (Error: 995)");
    EXPECT_FALSE(port.Connected());
}

// Failures name the Windows error code as the operator's messages expect it, and what it means
// in the station's words.
TEST(Win32Port, FailuresCarryTheWindowsErrorCode) {
    TestLoop loop;
    struct Case {
        const char* name;
        std::function<void(TComPort&)> act;
        std::string message;
        DeviceFault fault;
    };
    const Case cases[] = {
        {"missing device",
         [](TComPort& p) {
             p.SetPort("COM97");
             p.OpenPort();
         },
         "Unable to open com port (Error: 2)", DeviceFault::NoSuchDevice},
        {"five data bits with two stop bits",
         [](TComPort& p) {
             p.SetDataBits(dbFive);
             p.SetStopBits(sbTwoStopBits);
             p.OpenPort();
         },
         "SetCommState function failed (Error: 87)", DeviceFault::BadSettings},
        {"six data bits with one and a half stop bits",
         [](TComPort& p) {
             p.SetDataBits(dbSix);
             p.SetStopBits(sbOne5StopBits);
             p.OpenPort();
         },
         "SetCommState function failed (Error: 87)", DeviceFault::BadSettings},
        {"queue count of a closed port", [](TComPort& p) { p.PendingInput(); },
         "ClearCommError function failed (Error: 6)", DeviceFault::Other},
        {"modem lines of a closed port", [](TComPort& p) { p.ModemSignals(); },
         "GetCommModemStatus function failed (Error: 6)", DeviceFault::Other},
        {"purge of a closed port", [](TComPort& p) { p.PurgeBuffers(true, true); },
         "PurgeComm function failed (Error: 6)", DeviceFault::Other},
        {"write to a closed port", [](TComPort& p) { p.WriteText("x"); }, "Port Not Open",
         DeviceFault::None},
    };
    for (const Case& c : cases) {
        TComPort port("Port", loop);
        port.SetPort(kPortA);
        port.SetEvents({});
        try {
            c.act(port);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const EComPort& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
            EXPECT_EQ(error.Fault(), c.fault) << c.name;
        }
        EXPECT_FALSE(port.Connected()) << c.name;
    }
}

// A device whose far end hangs up is reported once, as an I/O line error carrying the system's
// code, and later writes fail with that code. COM11's far end (STATION_COM_GONE) hangs up
// after it has read one byte.
TEST(Win32Port, ADeviceThatGoesAwayIsReportedOnceWithItsCode) {
    TestLoop loop;
    TComPort port("Lost", loop);
    port.SetPort(comPort("STATION_COM_GONE", "COM11"));
    port.SetSyncMethod(smNone);
    Recorder log;
    port.OnError = [&](TComPort&, TComErrors errors) {
        log.add(errors.contains(ceIO) ? "lost" : "other");
    };
    port.OpenPort();
    port.WriteText("x");
    ASSERT_TRUE(log.waitFor([&] { return log.contains("lost"); }, std::chrono::seconds(20)));
    const DeviceError failure = port.DeviceFailure();
    EXPECT_EQ(failure.fault, DeviceFault::Gone);
    EXPECT_GT(failure.number, 0);
    try {
        port.WriteText("y");
        ADD_FAILURE() << "wrote to a device that is gone";
    } catch (const EComPort& error) {
        EXPECT_EQ(error.ErrorCode(), CE_WriteFailed);
        EXPECT_EQ(error.SystemError(), failure.number);
        EXPECT_EQ(error.Fault(), DeviceFault::Gone);
    }
    EXPECT_EQ(log.entries(), std::vector<std::string>{"lost"});
    port.ClosePort();
    EXPECT_FALSE(port.Connected());
}

// The port list reads the registry key the serial drivers fill, sorted as text.
TEST(Win32Port, InstalledPortsComeFromTheRegistrySortedAsText) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                                REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::pair<const char*, const char*> added[] = {{"\\Device\\StationTest1", "COM8"},
                                                         {"\\Device\\StationTest2", "COM710"},
                                                         {"\\Device\\StationTest3", "COM71"}};
    for (const auto& [name, port] : added)
        ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(port),
                         static_cast<DWORD>(std::strlen(port) + 1));
    const std::vector<std::string> listed = ListInstalledPorts();
    for (const auto& [name, port] : added)
        ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);

    std::vector<std::string> ours;
    for (const std::string& port : listed)
        if (port == "COM8" || port == "COM71" || port == "COM710")
            ours.push_back(port);
    EXPECT_EQ(ours, (std::vector<std::string>{"COM71", "COM710", "COM8"}));
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }));
}

} // namespace
