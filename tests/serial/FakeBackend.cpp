/*
 * Implements the scripted device and the PortBackend that a port under test drives instead of
 * hardware. Test-side FakeDevice methods and backend calls share one mutex: the test queues input,
 * failures and modem lines on the device, and the backend hands them over, records calls and
 * stores written bytes. New input raises the device's WakeSignal, which waitInput waits on
 * together with the port's own wake signal. takeInput clears that signal and notifies
 * waitUntilTaken. The backend holds the device through a shared pointer, so a test can keep
 * inspecting it after handing the backend to a port.
 */
#include "FakeBackend.h"

#include <utility>

namespace serial_test {

using namespace serial;

FakeDevice::FakeDevice() = default;
FakeDevice::~FakeDevice() = default;

void FakeDevice::receive(const std::string& bytes, TComErrors errors, TComEvents events) {
    {
        std::lock_guard lock(mutex_);
        // Data is appended and the error and event sets are merged, so several receives before one
        // take arrive as a single input.
        pending_.data += bytes;
        pending_.errors.insert(errors);
        pending_.events.insert(events);
    }
    // Raising the signal ends a waitInput in progress with WaitEnd::Device.
    signal_.raise();
}

void FakeDevice::hangUp(int systemError) {
    {
        std::lock_guard lock(mutex_);
        // The failure sits in the pending input, so the next take reports it and write refuses
        // while it is set; takeInput keeps it there until comeBack clears it.
        pending_.failure = {DeviceFault::Gone, systemError};
    }
    signal_.raise();
}

void FakeDevice::failWaits(DeviceError error) {
    {
        std::lock_guard lock(mutex_);
        waitFailure_ = error;
    }
    // Raising the signal wakes a wait already in progress; the failure itself is checked only when
    // the next waitInput begins.
    signal_.raise();
}

int FakeDevice::waitsAfterFailure() {
    std::lock_guard lock(mutex_);
    return waitsAfterFailure_;
}

void FakeDevice::setModemLines(TComSignals lines) {
    std::lock_guard lock(mutex_);
    lines_ = lines;
}

bool FakeDevice::waitUntilTaken(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Only data, errors and events count, so a pending failure from hangUp does not hold this
    // wait.
    return taken_.wait_for(lock, limit, [&] {
        return pending_.data.empty() && pending_.errors.empty() && pending_.events.empty();
    });
}

void FakeDevice::comeBack() {
    std::lock_guard lock(mutex_);
    // waitsAfterFailure_ is not reset, so waits counted before the device came back stay counted.
    pending_ = {};
    waitFailure_ = {};
    waitFailed_ = false;
}

std::string FakeDevice::written() {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::string> FakeDevice::calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

int FakeDevice::outputLooks() {
    std::lock_guard lock(mutex_);
    return outputLooks_;
}

int FakeDevice::takes() {
    std::lock_guard lock(mutex_);
    return takes_;
}

class FakeBackend : public PortBackend {
public:
    explicit FakeBackend(std::shared_ptr<FakeDevice> device) : d_(std::move(device)) {}

    DeviceError open(const std::string& path) override {
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back("open " + path);
        if (d_->openError)
            return d_->openError;
        // On openError the device stays closed, so a Call ending later records its call as made on
        // a closed device.
        d_->open_ = true;
        return {};
    }
    void close() override {
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back("close");
        d_->open_ = false;
    }
    DeviceError applyQueueSizes(const BufferSettings& buffer) override {
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back("queues " + std::to_string(buffer.InputSize) + " " +
                             std::to_string(buffer.OutputSize));
        return d_->queueError;
    }
    DeviceError applyLineSettings(const PortSettings& settings) override {
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back("line");
        d_->lastLineSettings = settings;
        return d_->lineError;
    }
    DeviceError applyTimeouts(const TimeoutSettings&) override {
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back("timeouts");
        return d_->timeoutsError;
    }
    WaitResult waitInput(int timeoutMs, const WakeSignal& wake) override {
        {
            std::lock_guard lock(d_->mutex_);
            // waitFailed_ is set by the first failing wait, so that wait adds nothing, and every
            // wait after it, failing or not, adds one until comeBack clears the flag.
            d_->waitsAfterFailure_ += d_->waitFailed_;
            if (d_->waitFailure_) {
                d_->waitFailed_ = true;
                return {WaitEnd::Failed, d_->waitFailure_};
            }
        }
        // waitEither's 1 is the device's input signal and 2 the port's wake signal; any other
        // result is treated as a timeout.
        switch (WakeSignal::waitEither(d_->signal_, wake, timeoutMs)) {
        case 1:
            return {WaitEnd::Device};
        case 2:
            return {WaitEnd::Signalled};
        default:
            return {WaitEnd::Timeout};
        }
    }
    DeviceError takeInput(DeviceInput& input) override {
        // The Call is built before the lock is taken, so duringCall runs without the mutex and may
        // call the device's locking methods; it is destroyed after the lock is released, so its
        // own locking cannot deadlock.
        const Call call(*d_, "take");
        std::lock_guard lock(d_->mutex_);
        ++d_->takes_;
        // Clearing the signal stops the next waitInput from returning at once for input already
        // taken.
        d_->signal_.clear();
        const DeviceError gone = d_->pending_.failure;
        input = std::exchange(d_->pending_, DeviceInput{});
        // A device that went away stays away until it is opened again.
        d_->pending_.failure = gone;
        d_->taken_.notify_all();
        return {};
    }
    DeviceError write(const char* data, std::size_t count, int timeoutMs, const WakeSignal& cancel,
                      std::size_t& written) override {
        {
            std::lock_guard lock(d_->mutex_);
            if (d_->pending_.failure)
                return d_->pending_.failure;
            // A writeCapacity of all ones means no limit; otherwise room is what is left, never
            // below zero: with capacity 10, 8 bytes already written and 5 offered, 2 are written
            // and the call then waits.
            const std::size_t room =
                d_->writeCapacity == static_cast<std::size_t>(-1)
                    ? count
                    : d_->writeCapacity - std::min(d_->writeCapacity, d_->written_.size());
            written = std::min(room, count);
            d_->written_.append(data, written);
        }
        // A full device takes nothing more: the write ends at its timeout or when cancelled.
        if (written < count)
            cancel.wait(timeoutMs);
        // A short write still reports no error; the port learns how much went out from written.
        return {};
    }
    DeviceError outputQueued(int& count) override {
        std::lock_guard lock(d_->mutex_);
        ++d_->outputLooks_;
        count = 0;
        // Each look removes the front value unless it is the last, so {3, 1, 0} gives 3, 1, 0, 0
        // and so on.
        if (!d_->outputQueue.empty()) {
            count = d_->outputQueue.front();
            if (d_->outputQueue.size() > 1)
                d_->outputQueue.erase(d_->outputQueue.begin());
        }
        return {};
    }
    DeviceError purge(bool input, bool output) override {
        const Call call(*d_, "purge");
        std::lock_guard lock(d_->mutex_);
        d_->calls_.push_back(std::string("purge") + (input ? " in" : "") + (output ? " out" : ""));
        return d_->purgeError;
    }
    DeviceError modemSignals(TComSignals& signals) override {
        const Call call(*d_, "modem");
        std::lock_guard lock(d_->mutex_);
        signals = d_->lines_;
        return d_->modemError;
    }

private:
    // One device call: runs the test's hook inside it and notes a call the device was closed
    // under.
    class Call {
    public:
        Call(FakeDevice& device, std::string name) : d_(device), name_(std::move(name)) {
            if (d_.duringCall)
                d_.duringCall(name_);
        }
        // Runs after the call's own lock is released; if the port closed the device during the
        // call, the call is recorded as made on a closed device.
        ~Call() {
            std::lock_guard lock(d_.mutex_);
            if (!d_.open_)
                d_.calls_.push_back("closed device " + name_);
        }

    private:
        FakeDevice& d_;
        std::string name_;
    };

    std::shared_ptr<FakeDevice> d_;
};

std::unique_ptr<PortBackend> makeFakeBackend(std::shared_ptr<FakeDevice> device) {
    return std::make_unique<FakeBackend>(std::move(device));
}

} // namespace serial_test
