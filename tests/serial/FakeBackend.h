#pragma once

#include "serial/PortBackend.h"
#include "serial/WakeSignal.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace serial_test {

// A scripted device: the test pushes what the device "receives" and sets the failures and the
// modem lines; the port sees it through the backend interface. What a pseudo-terminal cannot
// produce (line errors, breaks, modem changes) comes from here.
class FakeDevice {
public:
    FakeDevice();
    ~FakeDevice();

    // Input for the port: bytes, line errors and line events, handed over at the next take.
    void receive(const std::string& bytes, serial::TComErrors errors = {},
                 serial::TComEvents events = {});
    // The device goes away; what the port hears is the system's error number for it.
    void hangUp(int systemError);
    // From now on every wait for input fails with this error (as a poll or a wait on Windows
    // may fail), until it comes back.
    void failWaits(serial::DeviceError error);
    // Waits for input the port began after a wait had failed.
    int waitsAfterFailure();
    void setModemLines(serial::TComSignals lines);
    // Waits until the port has taken everything received so far (with a generous safety
    // limit): only then does the port's queue hold all of it, whatever the event thread's pace.
    bool waitUntilTaken(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // After the device was opened again it works again.
    void comeBack();

    std::string written();
    std::vector<std::string> calls();
    int takes();

    // Failures of the next calls (none by default).
    serial::DeviceError openError;
    serial::DeviceError lineError;
    serial::DeviceError queueError;
    serial::DeviceError timeoutsError;
    serial::DeviceError modemError;
    serial::DeviceError purgeError;
    // Bytes the device accepts before its output stays full (none: no limit).
    std::size_t writeCapacity = static_cast<std::size_t>(-1);
    serial::PortSettings lastLineSettings;
    // Runs inside the device calls "modem", "purge" and "take" (set it while no other thread
    // uses the device);
    // a call that finds the device closed when it ends is recorded as "closed device <call>".
    std::function<void(const std::string& call)> duringCall;
    // What the transmitter still holds at each look (the last value stays); empty by default.
    std::vector<int> outputQueue;
    int outputLooks();

private:
    friend class FakeBackend;
    std::mutex mutex_;
    std::condition_variable taken_;
    serial::WakeSignal signal_;
    serial::DeviceInput pending_;
    serial::TComSignals lines_;
    std::string written_;
    std::vector<std::string> calls_;
    int takes_ = 0;
    int outputLooks_ = 0;
    serial::DeviceError waitFailure_;
    int waitsAfterFailure_ = 0;
    bool waitFailed_ = false;
    bool open_ = false;
};

std::unique_ptr<serial::PortBackend> makeFakeBackend(std::shared_ptr<FakeDevice> device);

} // namespace serial_test
