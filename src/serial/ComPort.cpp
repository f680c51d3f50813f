// The runtime of a port: open and close with their handlers, the receive queue, reads, writes,
// purges, line errors and modem lines, and pushing the settings to the device.

#include "serial/ComPort.h"

#include "framework/ErrorReport.h"
#include "serial/PortRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace serial {

namespace {

using Clock = std::chrono::steady_clock;

// A timeout value as the driver sees it: -1 is the largest unsigned 32-bit value.
std::uint32_t driverValue(int value) {
    return static_cast<std::uint32_t>(value);
}
constexpr std::uint32_t kMaxDword = 0xFFFF'FFFFu;

// The receive queue never grows past this, whatever the driver would hold: a peer that sends
// without end cannot exhaust memory, and the loss is reported as an overflow.
constexpr std::size_t kQueueLimit = 1 << 20;

// What a close waits beyond the line time of the queued bytes: the driver and an adapter's
// own buffer hand them on a little later.
constexpr auto kDrainMargin = std::chrono::milliseconds(50);

int lineRateOf(const PortSettings& s) {
    return s.BaudRate == brCustom ? s.CustomBaudRate : baudRateValue(s.BaudRate);
}

// The time count characters take on the line: start bit, data bits, parity bit, stop bits.
std::chrono::microseconds lineTime(const PortSettings& s, int count) {
    const int halfBits = 2 * (1 + 5 + static_cast<int>(s.DataBits)) +
                         (s.Parity.Bits != prNone ? 2 : 0) +
                         (s.StopBits == sbOneStopBit     ? 2
                          : s.StopBits == sbOne5StopBits ? 3
                                                         : 4);
    // No real line is slower than 110 baud; a rate the device refused cannot be open.
    const long long rate = std::max(lineRateOf(s), 110);
    return std::chrono::microseconds(count * halfBits * 1'000'000LL / (2 * rate) + 1);
}

ReceiveSettings receiveSettingsOf(const PortSettings& s) {
    ReceiveSettings receive;
    receive.eventChar = s.EventChar;
    receive.discardNull = s.DiscardNull;
    receive.parityCheck = s.Parity.Check;
    receive.inputSize = s.Buffer.InputSize;
    receive.baudRate = lineRateOf(s);
    return receive;
}

DeviceError closedDevice() {
    return portConditionError(PortCondition::DeviceClosed);
}

} // namespace

// --- runtime state -----------------------------------------------------------------------------

std::shared_lock<std::shared_mutex> PortRuntime::shareDevice() {
    std::lock_guard turn(deviceTurn_);
    return std::shared_lock(deviceMutex_);
}

std::unique_lock<std::shared_mutex> PortRuntime::ownDevice() {
    std::lock_guard turn(deviceTurn_);
    return std::unique_lock(deviceMutex_);
}

void PortRuntime::setCancelled(bool cancelled) {
    cancelling = cancelled;
    if (cancelled)
        cancel.raise();
    else
        cancel.clear();
}

// --- construction ------------------------------------------------------------------------------

TComPort::TComPort(std::string name, framework::MainThread& mainThread,
                   std::unique_ptr<PortBackend> backend)
    : name_(std::move(name)), mainThread_(mainThread), backend_(std::move(backend)),
      runtime_(std::make_unique<PortRuntime>()) {}

TComPort::~TComPort() {
    try {
        ClosePort();
    } catch (const std::exception& error) {
        framework::reportError(error.what());
    }
    joinFinishedThreads();
}

void TComPort::joinFinishedThreads() {
    std::erase_if(finishedThreads_, [](const std::unique_ptr<EventThread>& thread) {
        if (thread->isCurrent())
            return false;
        thread->stop();
        return true;
    });
}

std::shared_lock<std::shared_mutex> TComPort::holdDevice(int code, DeviceError error) const {
    auto device = runtime_->shareDevice();
    if (!runtime_->deviceOpen)
        throw EComPort(code, error);
    return device;
}

bool TComPort::drainOutput() {
    auto device = runtime_->shareDevice();
    int queued = 0;
    if (!runtime_->deviceOpen || backend_->outputQueued(queued))
        return false;
    if (queued <= 0)
        return true;
    // A line whose queue shrinks is still sending and gets the time the rest needs, so a
    // late look never cuts off bytes on their way; one that stops is given up after that
    // time, and a trickle never holds the close beyond twice the first queue's time and a
    // second.
    const auto now = Clock::now();
    const auto latest = now + 2 * lineTime(settings_, queued) + std::chrono::seconds(1);
    auto deadline = now + lineTime(settings_, queued) + kDrainMargin;
    for (;;) {
        // Looks again when the bytes still queued should have left, at most at the deadline.
        std::this_thread::sleep_for(std::clamp<Clock::duration>(
            lineTime(settings_, queued), std::chrono::milliseconds(1),
            std::max<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(1))));
        const int before = queued;
        if (backend_->outputQueued(queued))
            return false;
        if (queued <= 0)
            return true;
        const auto looked = Clock::now();
        if (queued < before)
            deadline = std::min(latest, looked + lineTime(settings_, queued) + kDrainMargin);
        if (looked >= deadline)
            return false;
    }
}

void TComPort::releaseDevice(bool discardOutput) {
    auto device = runtime_->ownDevice();
    {
        std::lock_guard lock(runtime_->mutex);
        backend_->purge(true, discardOutput);
        runtime_->queue.clear();
        runtime_->pending.clear();
        runtime_->eventThreadRuns = false;
        runtime_->watched.clear();
    }
    runtime_->deviceOpen = false;
    backend_->close();
}

// --- open and close ----------------------------------------------------------------------------

void TComPort::OpenPort() {
    if (Connected())
        return;
    if (OnBeforeOpen)
        OnBeforeOpen(*this);
    // Without its wake descriptors no event thread could be stopped.
    if (!runtime_->wakeSignal.valid() || !runtime_->cancel.valid())
        throw EComPort(CE_OpenFailed, portConditionError(PortCondition::NoResources));
    {
        auto device = runtime_->ownDevice();
        if (const DeviceError error = backend_->open(devicePathOf(settings_.Port)))
            throw EComPort(CE_OpenFailed, error);
        runtime_->deviceOpen = true;
    }
    {
        std::lock_guard lock(runtime_->mutex);
        runtime_->queue.clear();
        runtime_->lineErrors.clear();
        runtime_->pending.clear();
        runtime_->failure = {};
        runtime_->outstanding = 0;
        runtime_->watchTransmit = false;
        // What the receive side works with until the settings are applied (a batch may defer
        // that past the open).
        runtime_->settings = receiveSettingsOf(settings_);
        runtime_->timeouts = settings_.Timeouts;
        runtime_->eventThreadRuns = false;
        runtime_->watched.clear();
    }
    runtime_->setCancelled(false);
    connected_ = true;
    try {
        ApplyAllSettings();
    } catch (...) {
        releaseDevice(true);
        connected_ = false;
        throw;
    }
    joinFinishedThreads();
    if (!settings_.Events.empty()) {
        auto session = std::make_shared<OpenSession>();
        session->port = this;
        session->events = settings_.Events;
        session->syncMethod = settings_.SyncMethod;
        session->triggersOnRxChar = settings_.TriggersOnRxChar;
        eventThread_ = std::make_unique<EventThread>(*this, std::move(session));
    }
    if (OnAfterOpen)
        OnAfterOpen(*this);
    if (OnCTSChange)
        OnCTSChange(*this, ModemSignals().contains(csCTS));
    if (OnDSRChange)
        OnDSRChange(*this, ModemSignals().contains(csDSR));
    if (OnRLSDChange)
        OnRLSDChange(*this, ModemSignals().contains(csRLSD));
}

void TComPort::ClosePort() {
    if (!Connected())
        return;
    if (OnCTSChange)
        OnCTSChange(*this, false);
    if (OnDSRChange)
        OnDSRChange(*this, false);
    if (OnRLSDChange)
        OnRLSDChange(*this, false);
    if (OnBeforeClose)
        OnBeforeClose(*this);
    // Reads and writes under way on other threads give up now.
    {
        std::lock_guard lock(runtime_->mutex);
        runtime_->setCancelled(true);
    }
    runtime_->arrived.notify_all();
    if (eventThread_ && eventThread_->isCurrent()) {
        // Closed by its own handler (smNone): the thread ends once that handler returns, and
        // is joined later from another thread.
        eventThread_->requestStop();
        finishedThreads_.push_back(std::move(eventThread_));
    } else if (eventThread_) {
        eventThread_->stop();
        eventThread_.reset();
    }
    // The tail of the last write (an ACK, a screen sequence) must reach the device; unread
    // input goes with the close.
    releaseDevice(!drainOutput());
    connected_ = false;
    if (OnAfterClose)
        OnAfterClose(*this);
}

void TComPort::SetConnected(bool value) {
    if (value)
        OpenPort();
    else
        ClosePort();
}

// --- pushing settings to the device ------------------------------------------------------------

void TComPort::ApplyQueueSizes() {
    if (!mayApply())
        return;
    const auto device = holdDevice(CE_SetupComFailed, closedDevice());
    std::lock_guard lock(runtime_->mutex);
    if (const DeviceError error = backend_->applyQueueSizes(settings_.Buffer))
        throw EComPort(CE_SetupComFailed, error);
    runtime_->settings = receiveSettingsOf(settings_);
}

void TComPort::ApplyLineSettings() {
    if (!mayApply())
        return;
    const auto device = holdDevice(CE_SetStateFailed, closedDevice());
    // Under the receive lock: the device's error replacement changes with it.
    std::lock_guard lock(runtime_->mutex);
    if (const DeviceError error = backend_->applyLineSettings(settings_))
        throw EComPort(CE_SetStateFailed, error);
    runtime_->settings = receiveSettingsOf(settings_);
}

void TComPort::ApplyTimeoutSettings() {
    if (!mayApply())
        return;
    const auto device = holdDevice(CE_TimeoutsFailed, closedDevice());
    std::lock_guard lock(runtime_->mutex);
    if (const DeviceError error = backend_->applyTimeouts(settings_.Timeouts))
        throw EComPort(CE_TimeoutsFailed, error);
    runtime_->timeouts = settings_.Timeouts;
}

void TComPort::ApplyAllSettings() {
    if (!mayApply())
        return;
    ApplyQueueSizes();
    ApplyLineSettings();
    ApplyTimeoutSettings();
}

// --- the receive queue -------------------------------------------------------------------------

void TComPort::absorbInput(std::unique_lock<std::mutex>& lock) {
    PortRuntime& rt = *runtime_;
    // A close under way may already be releasing the device.
    if (rt.failure || rt.cancelling)
        return;
    // While an event thread runs, it alone drains the device (and a handler on it, smNone).
    if (rt.eventThreadRuns && std::this_thread::get_id() != rt.eventThreadId)
        return;
    DeviceInput input;
    const DeviceError error = backend_->takeInput(input);
    TComEvents raised = input.events;

    std::string& data = input.data;
    if (rt.settings.discardNull)
        std::erase(data, '\0');
    if (!data.empty()) {
        const std::size_t room = kQueueLimit - std::min(kQueueLimit, rt.queue.size());
        if (data.size() > room) {
            data.resize(room);
            input.errors.insert(ceRxOver);
        }
        const std::size_t threshold = rt.settings.inputSize > 0
                                          ? static_cast<std::size_t>(rt.settings.inputSize) * 8 / 10
                                          : kQueueLimit;
        const bool belowThreshold = rt.queue.size() < threshold;
        rt.queue += data;
        raised.insert(evRxChar);
        if (data.find(rt.settings.eventChar) != std::string::npos)
            raised.insert(evRxFlag);
        if (belowThreshold && rt.queue.size() >= threshold)
            raised.insert(evRx80Full);
        rt.arrived.notify_all();
    }
    if (!rt.settings.parityCheck)
        input.errors.erase(ceRxParity);
    if (!input.errors.empty()) {
        rt.lineErrors.insert(input.errors);
        // A break is its own event; it is kept among the line errors all the same.
        if (!(input.errors & ~TComErrors{ceBreak}).empty())
            raised.insert(evError);
    }
    rt.pending.insert(raised & rt.watched);
    if (const DeviceError failure = input.failure ? input.failure : error)
        noteDeviceFailure(failure, lock);
}

void TComPort::absorbAfterWait(const PortBackend::WaitResult& waited,
                               std::unique_lock<std::mutex>& lock) {
    absorbInput(lock);
    // What the device still held came first; a read that failed has told the failure itself.
    if (waited.end == PortBackend::WaitEnd::Failed && !runtime_->cancelling)
        noteDeviceFailure(waited.failure, lock);
}

void TComPort::noteDeviceFailure(DeviceError error, std::unique_lock<std::mutex>&) {
    PortRuntime& rt = *runtime_;
    if (rt.failure)
        return;
    // A failure is a failure even where the backend could not name it.
    rt.failure = error ? error : DeviceError{DeviceFault::Other, error.number};
    rt.lineErrors.insert(ceIO);
    rt.pending.insert(TComEvents{evError} & rt.watched);
    rt.arrived.notify_all();
}

// --- reads and writes --------------------------------------------------------------------------

int TComPort::ReadText(std::string& text, int count) {
    if (count < 1) {
        text.clear();
        return 0;
    }
    std::string buffer(static_cast<std::size_t>(count), '\0');
    const int got = ReadBytes(buffer.data(), count);
    buffer.resize(static_cast<std::size_t>(got));
    text = std::move(buffer);
    return got;
}

int TComPort::ReadBytes(char* buffer, int count) {
    if (count < 1)
        return 0;
    if (!Connected())
        throw EComPort(CEPortNotOpen);
    const auto device = holdDevice(CEPortNotOpen, {});
    PortRuntime& rt = *runtime_;
    std::unique_lock lock(rt.mutex);
    const TimeoutSettings t = rt.timeouts;
    const std::uint32_t interval = driverValue(t.ReadInterval);
    const std::uint32_t multiplier = driverValue(t.ReadTotalMultiplier);
    const std::uint32_t constant = driverValue(t.ReadTotalConstant);

    int got = 0;
    auto take = [&] {
        const auto n =
            std::min<std::size_t>(static_cast<std::size_t>(count - got), rt.queue.size());
        std::memcpy(buffer + got, rt.queue.data(), n);
        rt.queue.erase(0, n);
        got += static_cast<int>(n);
        return n > 0;
    };
    absorbInput(lock);
    take();

    const bool returnAtOnce = interval == kMaxDword && multiplier == 0 && constant == 0;
    // Interval "infinite", multiplier "infinite" and a constant: wait for the first byte only.
    const bool firstByteOnly =
        interval == kMaxDword && multiplier == kMaxDword && constant > 0 && constant < kMaxDword;
    const bool intervalUsed = interval != 0 && interval != kMaxDword;
    const std::uint64_t totalMs =
        firstByteOnly ? constant
                      : std::uint64_t{multiplier} * static_cast<unsigned>(count) + constant;
    const auto start = Clock::now();
    const auto totalDeadline =
        totalMs == 0 ? Clock::time_point::max() : start + std::chrono::milliseconds(totalMs);
    auto lastByte = start;

    while (!returnAtOnce && got < count && !(firstByteOnly && got > 0)) {
        if (rt.failure || rt.cancelling)
            break;
        auto deadline = totalDeadline;
        if (intervalUsed && got > 0)
            deadline = std::min(deadline, lastByte + std::chrono::milliseconds(interval));
        if (Clock::now() >= deadline)
            break;
        PortBackend::WaitResult waited;
        if (rt.eventThreadRuns && std::this_thread::get_id() != rt.eventThreadId) {
            if (deadline == Clock::time_point::max())
                rt.arrived.wait(lock);
            else
                rt.arrived.wait_until(lock, deadline);
        } else {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const int waitMs =
                deadline == Clock::time_point::max()
                    ? -1
                    : static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 0, 1 << 30));
            lock.unlock();
            waited = backend_->waitInput(waitMs, rt.cancel);
            lock.lock();
        }
        absorbAfterWait(waited, lock);
        if (take())
            lastByte = Clock::now();
    }
    if (got == 0 && rt.failure)
        throw EComPort(CE_ReadFailed, rt.failure);
    if (got == 0 && rt.cancelling)
        throw EComPort(CE_ReadFailed, portConditionError(PortCondition::Cancelled));
    return got;
}

int TComPort::WriteText(const std::string& text) {
    if (text.empty())
        return 0;
    return WriteBytes(text.data(), static_cast<int>(text.size()));
}

int TComPort::WriteBytes(const char* buffer, int count) {
    if (count < 1)
        return 0;
    if (!Connected())
        throw EComPort(CEPortNotOpen);
    const auto device = holdDevice(CEPortNotOpen, {});
    PortRuntime& rt = *runtime_;
    TimeoutSettings t;
    {
        std::lock_guard lock(rt.mutex);
        if (rt.failure)
            throw EComPort(CE_WriteFailed, rt.failure);
        t = rt.timeouts;
    }
    const std::uint64_t totalMs =
        std::uint64_t{driverValue(t.WriteTotalMultiplier)} * static_cast<unsigned>(count) +
        driverValue(t.WriteTotalConstant);
    const int timeoutMs =
        totalMs == 0 ? -1 : static_cast<int>(std::min<std::uint64_t>(totalMs, 1u << 30));

    // One whole write at a time, so two threads never interleave their bytes.
    std::lock_guard writing(rt.writeMutex);
    if (rt.cancelling)
        throw EComPort(CE_WriteFailed, portConditionError(PortCondition::Cancelled));
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(count);
    if (const DeviceError error = backend_->write(buffer, total, timeoutMs, rt.cancel, done))
        throw EComPort(CE_WriteFailed, error);
    if (done < total && rt.cancelling)
        throw EComPort(CE_WriteFailed, portConditionError(PortCondition::Cancelled));
    if (done > 0) {
        std::lock_guard lock(rt.mutex);
        if (rt.watched.contains(evTxEmpty)) {
            rt.watchTransmit = true;
            rt.wake();
        }
    }
    return static_cast<int>(done);
}

DeviceError TComPort::DeviceFailure() const {
    std::lock_guard lock(runtime_->mutex);
    return runtime_->failure;
}

void TComPort::PurgeBuffers(bool input, bool output) {
    const auto device = holdDevice(CE_PurgeFailed, closedDevice());
    std::lock_guard lock(runtime_->mutex);
    if (const DeviceError error = backend_->purge(input, output))
        throw EComPort(CE_PurgeFailed, error);
    if (input)
        runtime_->queue.clear();
}

int TComPort::PendingInput() {
    const auto device = holdDevice(CE_ClearComFailed, closedDevice());
    std::unique_lock lock(runtime_->mutex);
    absorbInput(lock);
    return static_cast<int>(runtime_->queue.size());
}

TComErrors TComPort::TakeLineErrors() {
    const auto device = holdDevice(CE_ClearComFailed, closedDevice());
    std::unique_lock lock(runtime_->mutex);
    absorbInput(lock);
    return std::exchange(runtime_->lineErrors, TComErrors{});
}

TComSignals TComPort::ModemSignals() {
    const auto device = holdDevice(CE_ModemStatFailed, closedDevice());
    TComSignals signals;
    if (const DeviceError error = backend_->modemSignals(signals))
        throw EComPort(CE_ModemStatFailed, error);
    return signals;
}

// --- the actions of delivered events -----------------------------------------------------------

void TComPort::runAction(TComEvent event, const OpenSession& session) {
    switch (event) {
    case evError: {
        const TComErrors errors = TakeLineErrors();
        if (!errors.empty() && OnError)
            OnError(*this, errors);
        break;
    }
    case evRxChar: {
        int count = PendingInput();
        if (count > 0 && !session.triggersOnRxChar) {
            std::string buffer(static_cast<std::size_t>(count), '\0');
            const int got = ReadBytes(buffer.data(), count);
            if (OnRxBuf)
                OnRxBuf(*this, buffer.data(), got);
            count = 0;
        }
        if (count > 0 && OnRxChar)
            OnRxChar(*this, count);
        break;
    }
    case evTxEmpty:
        if (OnTxEmpty)
            OnTxEmpty(*this);
        break;
    case evBreak:
        if (OnBreak)
            OnBreak(*this);
        break;
    case evRing:
        if (OnRing)
            OnRing(*this);
        break;
    case evRxFlag:
        if (OnRxFlag)
            OnRxFlag(*this);
        break;
    case evRx80Full:
        if (OnRx80Full)
            OnRx80Full(*this);
        break;
    case evCTS:
        if (OnCTSChange)
            OnCTSChange(*this, ModemSignals().contains(csCTS));
        break;
    case evDSR:
        if (OnDSRChange)
            OnDSRChange(*this, ModemSignals().contains(csDSR));
        break;
    case evRLSD:
        if (OnRLSDChange)
            OnRLSDChange(*this, ModemSignals().contains(csRLSD));
        break;
    }
}

} // namespace serial
