// The Windows device under a port: a COM port opened exclusively for overlapped input and
// output. One pending one-byte read stands for "bytes arrived" (it works on every driver,
// pseudo-terminals under Wine included); ClearCommError after it gives the queued count and
// the line errors; WaitCommEvent is kept for what nothing else reports (modem lines, a ring, a
// break), and given up on a driver that completes it without any event.

#include "serial/DeviceControl.h"
#include "serial/PortBackend.h"
#include "serial/SystemDeviceErrors.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <windows.h>

namespace serial {

namespace {

// A byte read with no time limit: the wake-up read waits for the first byte; the reads of
// what is queued never wait, as their count is what the driver holds.
constexpr DWORD kWakeReadInterval = 20;
// The most that one look takes from the driver.
constexpr DWORD kChunk = 4096;
constexpr DWORD kLineEventMask = EV_CTS | EV_DSR | EV_RING | EV_RLSD | EV_BREAK | EV_ERR;

HANDLE handleOf(const WakeSignal& signal) {
    return reinterpret_cast<HANDLE>(signal.native());
}

// An overlapped operation record with its own completion event (manual reset).
struct Operation {
    OVERLAPPED overlapped{};
    Operation() { overlapped.hEvent = ::CreateEventW(nullptr, TRUE, TRUE, nullptr); }
    ~Operation() {
        if (overlapped.hEvent)
            ::CloseHandle(overlapped.hEvent);
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    void reset() {
        const HANDLE event = overlapped.hEvent;
        overlapped = OVERLAPPED{};
        overlapped.hEvent = event;
    }
};

TComErrors lineErrorsOf(DWORD flags) {
    TComErrors errors;
    if (flags & CE_FRAME)
        errors.insert(ceFrame);
    if (flags & CE_RXPARITY)
        errors.insert(ceRxParity);
    if (flags & CE_OVERRUN)
        errors.insert(ceOverrun);
    if (flags & CE_RXOVER)
        errors.insert(ceRxOver);
    if (flags & CE_TXFULL)
        errors.insert(ceTxFull);
    if (flags & CE_BREAK)
        errors.insert(ceBreak);
    if (flags & CE_IOE)
        errors.insert(ceIO);
    if (flags & CE_MODE)
        errors.insert(ceMode);
    return errors;
}

TComEvents lineEventsOf(DWORD mask) {
    TComEvents events;
    if (mask & EV_CTS)
        events.insert(evCTS);
    if (mask & EV_DSR)
        events.insert(evDSR);
    if (mask & EV_RING)
        events.insert(evRing);
    if (mask & EV_RLSD)
        events.insert(evRLSD);
    if (mask & EV_BREAK)
        events.insert(evBreak);
    return events;
}

// What the system's last error means at this stage, for the port above.
DeviceError lastError(DeviceStage stage) {
    return deviceErrorOf(static_cast<int>(::GetLastError()), stage);
}

DeviceError notOpen() {
    return portConditionError(PortCondition::DeviceClosed);
}

// What a driver without modem lines answers when asked for them.
bool noModemLines(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

class Win32Backend : public PortBackend {
public:
    ~Win32Backend() override { close(); }

    DeviceError open(const std::string& path) override {
        const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return lastError(DeviceStage::Opening);
        if (!wakeRead_.overlapped.hEvent || !lineEvent_.overlapped.hEvent) {
            ::CloseHandle(handle);
            return portConditionError(PortCondition::NoResources);
        }
        // The wake-up read must wait for its byte from the start, whatever timeouts the port
        // had before (a batch of setting changes may apply the station's own later).
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = kWakeReadInterval;
        if (!::SetCommTimeouts(handle, &timeouts)) {
            const DeviceError error = lastError(DeviceStage::Opening);
            ::CloseHandle(handle);
            return error;
        }
        std::lock_guard lock(mutex_);
        handle_ = handle;
        readPending_ = false;
        eventPending_ = false;
        lineEventsUsable_ = ::SetCommMask(handle_, kLineEventMask) != FALSE;
        carried_.clear();
        heldErrors_ = 0;
        heldEvents_.clear();
        failure_ = {};
        return {};
    }

    void close() override {
        std::lock_guard lock(mutex_);
        if (handle_ == INVALID_HANDLE_VALUE)
            return;
        // Ends the line-event wait, aborts our reads, and waits until the driver let go of
        // their records.
        ::SetCommMask(handle_, 0);
        ::CancelIoEx(handle_, nullptr);
        DWORD ignored = 0;
        if (readPending_)
            ::GetOverlappedResult(handle_, &wakeRead_.overlapped, &ignored, TRUE);
        if (eventPending_)
            ::GetOverlappedResult(handle_, &lineEvent_.overlapped, &ignored, TRUE);
        readPending_ = false;
        eventPending_ = false;
        ::PurgeComm(handle_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        carried_.clear();
    }

    DeviceError applyQueueSizes(const BufferSettings& buffer) override {
        if (!::SetupComm(handle(), static_cast<DWORD>(buffer.InputSize),
                         static_cast<DWORD>(buffer.OutputSize)))
            return lastError(DeviceStage::Settings);
        return {};
    }

    DeviceError applyLineSettings(const PortSettings& settings) override {
        DeviceControl wanted;
        if (const int refused = deviceControlOf(settings, wanted))
            return deviceErrorOf(refused, DeviceStage::Settings);
        DCB dcb{};
        dcb.DCBlength = sizeof(DCB);
        dcb.BaudRate = wanted.BaudRate;
        dcb.fBinary = wanted.fBinary;
        dcb.fParity = wanted.fParity;
        dcb.fOutxCtsFlow = wanted.fOutxCtsFlow;
        dcb.fOutxDsrFlow = wanted.fOutxDsrFlow;
        dcb.fDtrControl = wanted.fDtrControl;
        dcb.fDsrSensitivity = wanted.fDsrSensitivity;
        dcb.fTXContinueOnXoff = wanted.fTXContinueOnXoff;
        dcb.fOutX = wanted.fOutX;
        dcb.fInX = wanted.fInX;
        dcb.fErrorChar = wanted.fErrorChar;
        dcb.fNull = wanted.fNull;
        dcb.fRtsControl = wanted.fRtsControl;
        dcb.fAbortOnError = wanted.fAbortOnError;
        dcb.XonLim = wanted.XonLim;
        dcb.XoffLim = wanted.XoffLim;
        dcb.ByteSize = wanted.ByteSize;
        dcb.Parity = wanted.Parity;
        dcb.StopBits = wanted.StopBits;
        dcb.XonChar = wanted.XonChar;
        dcb.XoffChar = wanted.XoffChar;
        dcb.ErrorChar = wanted.ErrorChar;
        dcb.EofChar = wanted.EofChar;
        dcb.EvtChar = wanted.EvtChar;
        if (!::SetCommState(handle(), &dcb))
            return lastError(DeviceStage::Settings);
        return {};
    }

    // The port serves the read timeouts from its own receive queue; the device keeps those that
    // let the wake-up read wait for a byte. The write timeouts go to the driver as they are.
    DeviceError applyTimeouts(const TimeoutSettings& timeouts) override {
        COMMTIMEOUTS device{};
        device.ReadIntervalTimeout = kWakeReadInterval;
        device.ReadTotalTimeoutMultiplier = 0;
        device.ReadTotalTimeoutConstant = 0;
        device.WriteTotalTimeoutMultiplier = static_cast<DWORD>(timeouts.WriteTotalMultiplier);
        device.WriteTotalTimeoutConstant = static_cast<DWORD>(timeouts.WriteTotalConstant);
        if (!::SetCommTimeouts(handle(), &device))
            return lastError(DeviceStage::Settings);
        return {};
    }

    WaitResult waitInput(int timeoutMs, const WakeSignal& wake) override {
        HANDLE handles[3] = {handleOf(wake), nullptr, nullptr};
        DWORD count = 1;
        {
            std::lock_guard lock(mutex_);
            if (handle_ == INVALID_HANDLE_VALUE)
                return {wake.wait(timeoutMs) ? WaitEnd::Signalled : WaitEnd::Timeout};
            armWakeRead();
            armLineEvents();
            // Something is already there to take (a byte the read got at once, a failure that
            // takeInput tells with what came before it).
            if (!carried_.empty() || failure_)
                return {WaitEnd::Device};
            if (readPending_)
                handles[count++] = wakeRead_.overlapped.hEvent;
            if (eventPending_)
                handles[count++] = lineEvent_.overlapped.hEvent;
        }
        const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
        const DWORD result = ::WaitForMultipleObjects(count, handles, FALSE, limit);
        if (result == WAIT_OBJECT_0)
            return {WaitEnd::Signalled};
        if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + count)
            return {WaitEnd::Device};
        if (result == WAIT_TIMEOUT)
            return {WaitEnd::Timeout};
        return {WaitEnd::Failed, lastError(DeviceStage::InUse)};
    }

    DeviceError takeInput(DeviceInput& input) override {
        std::lock_guard lock(mutex_);
        if (handle_ == INVALID_HANDLE_VALUE)
            return notOpen();
        collectLineEvents();
        // Each round takes the wake-up read's byte, then what is queued behind it, and starts
        // the next wake-up read; a read that completes at once brings another round.
        for (int round = 0; round < 64 && !failure_; ++round) {
            collectWakeRead();
            COMSTAT status{};
            if (!clearCommError(status))
                break;
            if (!readPending_ && status.cbInQue > 0)
                readQueued(std::min<DWORD>(status.cbInQue, kChunk));
            // Another round only when the next read found a byte at once.
            if (!armWakeRead() || readPending_)
                break;
        }
        input.data += std::exchange(carried_, std::string{});
        input.errors.insert(lineErrorsOf(std::exchange(heldErrors_, 0)));
        input.events.insert(std::exchange(heldEvents_, TComEvents{}));
        // A break is its own event as well as a line error.
        if (input.errors.contains(ceBreak))
            input.events.insert(evBreak);
        if (failure_)
            input.failure = failure_;
        return {};
    }

    DeviceError write(const char* data, std::size_t count, int timeoutMs, const WakeSignal& cancel,
                      std::size_t& written) override {
        written = 0;
        const HANDLE device = handle();
        Operation operation;
        if (!operation.overlapped.hEvent)
            return lastError(DeviceStage::InUse);
        DWORD done = 0;
        if (!::WriteFile(device, data, static_cast<DWORD>(count), nullptr, &operation.overlapped)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_IO_PENDING)
                return deviceErrorOf(static_cast<int>(error), DeviceStage::InUse);
            // The driver ends the write at its own timeout; the same limit here also holds on
            // a driver that does not keep it. A close cancels it.
            const HANDLE handles[2] = {handleOf(cancel), operation.overlapped.hEvent};
            const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
            if (::WaitForMultipleObjects(2, handles, FALSE, limit) != WAIT_OBJECT_0 + 1)
                ::CancelIoEx(device, &operation.overlapped);
        }
        if (!::GetOverlappedResult(device, &operation.overlapped, &done, TRUE)) {
            const DWORD error = ::GetLastError();
            written = done;
            if (error == ERROR_OPERATION_ABORTED || error == ERROR_TIMEOUT ||
                error == ERROR_SEM_TIMEOUT)
                return {};
            return deviceErrorOf(static_cast<int>(error), DeviceStage::InUse);
        }
        written = done;
        return {};
    }

    DeviceError outputQueued(int& count) override {
        std::lock_guard lock(mutex_);
        COMSTAT status{};
        count = 0;
        if (!clearCommError(status))
            return failure_;
        count = static_cast<int>(status.cbOutQue);
        return {};
    }

    DeviceError purge(bool input, bool output) override {
        std::lock_guard lock(mutex_);
        if (handle_ == INVALID_HANDLE_VALUE)
            return notOpen();
        // Nothing asked, nothing done: Windows refuses an empty purge as a wrong parameter.
        const DWORD flags = (input ? PURGE_RXCLEAR : 0) | (output ? PURGE_TXCLEAR : 0);
        if (flags != 0 && !::PurgeComm(handle_, flags))
            return lastError(DeviceStage::InUse);
        // A byte the wake-up read already took is part of what the purge discards.
        if (input) {
            collectWakeRead();
            carried_.clear();
        }
        return {};
    }

    DeviceError modemSignals(TComSignals& signals) override {
        signals.clear();
        DWORD lines = 0;
        if (!::GetCommModemStatus(handle(), &lines)) {
            const DWORD error = ::GetLastError();
            return noModemLines(error) ? DeviceError{}
                                       : deviceErrorOf(static_cast<int>(error), DeviceStage::InUse);
        }
        if (lines & MS_CTS_ON)
            signals.insert(csCTS);
        if (lines & MS_DSR_ON)
            signals.insert(csDSR);
        if (lines & MS_RING_ON)
            signals.insert(csRing);
        if (lines & MS_RLSD_ON)
            signals.insert(csRLSD);
        return {};
    }

private:
    HANDLE handle() {
        std::lock_guard lock(mutex_);
        return handle_;
    }

    // Keeps the error flags that a look at the queues clears, for the next takeInput.
    bool clearCommError(COMSTAT& status) {
        DWORD flags = 0;
        if (!::ClearCommError(handle_, &flags, &status)) {
            failure_ = lastError(DeviceStage::InUse);
            return false;
        }
        heldErrors_ |= flags;
        return true;
    }

    // Starts the one-byte read unless one is pending; false when the device failed.
    bool armWakeRead() {
        if (readPending_ || failure_)
            return !failure_;
        wakeRead_.reset();
        if (::ReadFile(handle_, &wakeByte_, 1, nullptr, &wakeRead_.overlapped)) {
            // Completed at once: the byte is taken now.
            DWORD got = 0;
            if (::GetOverlappedResult(handle_, &wakeRead_.overlapped, &got, FALSE) && got == 1)
                carried_ += wakeByte_;
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            failure_ = deviceErrorOf(static_cast<int>(error), DeviceStage::InUse);
            return false;
        }
        readPending_ = true;
        return true;
    }

    void collectWakeRead() {
        if (!readPending_)
            return;
        DWORD got = 0;
        if (::GetOverlappedResult(handle_, &wakeRead_.overlapped, &got, FALSE)) {
            readPending_ = false;
            if (got == 1)
                carried_ += wakeByte_;
            return;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return;
        readPending_ = false;
        failure_ = deviceErrorOf(static_cast<int>(error), DeviceStage::InUse);
    }

    // Reads what the driver holds; the count is there, so the read does not wait.
    void readQueued(DWORD count) {
        char buffer[kChunk];
        Operation operation;
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer, count, nullptr, &operation.overlapped) &&
            ::GetLastError() != ERROR_IO_PENDING) {
            failure_ = lastError(DeviceStage::InUse);
            return;
        }
        if (!::GetOverlappedResult(handle_, &operation.overlapped, &got, TRUE)) {
            failure_ = lastError(DeviceStage::InUse);
            return;
        }
        carried_.append(buffer, got);
    }

    void armLineEvents() {
        if (!lineEventsUsable_ || eventPending_)
            return;
        lineEvent_.reset();
        eventMask_ = 0;
        if (::WaitCommEvent(handle_, &eventMask_, &lineEvent_.overlapped)) {
            noteLineEvents(eventMask_);
            return;
        }
        if (::GetLastError() == ERROR_IO_PENDING)
            eventPending_ = true;
        else
            lineEventsUsable_ = false;
    }

    void collectLineEvents() {
        if (!eventPending_)
            return;
        DWORD ignored = 0;
        if (::GetOverlappedResult(handle_, &lineEvent_.overlapped, &ignored, FALSE)) {
            eventPending_ = false;
            noteLineEvents(eventMask_);
        } else if (::GetLastError() != ERROR_IO_INCOMPLETE) {
            eventPending_ = false;
            lineEventsUsable_ = false;
        }
    }

    // A wait that ends without an event means the driver cannot wait for line events (Wine on a
    // pseudo-terminal does that at once, again and again): it is given up for this open.
    void noteLineEvents(DWORD mask) {
        if (mask == 0)
            lineEventsUsable_ = false;
        heldEvents_.insert(lineEventsOf(mask));
    }

    std::mutex mutex_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    Operation wakeRead_;
    char wakeByte_ = 0;
    bool readPending_ = false;
    Operation lineEvent_;
    DWORD eventMask_ = 0;
    bool eventPending_ = false;
    bool lineEventsUsable_ = false;
    // Bytes taken from the driver and not yet handed to the port.
    std::string carried_;
    DWORD heldErrors_ = 0;
    TComEvents heldEvents_;
    // What went wrong with a device that failed (gone); none while it works.
    DeviceError failure_;
};

} // namespace

std::unique_ptr<PortBackend> makeDeviceBackend() {
    return std::make_unique<Win32Backend>();
}

std::string devicePathOf(const std::string& portName) {
    return "\\\\.\\" + portName;
}

// Windows gives devices to no group.
std::string deviceGroupOf(const std::string&) {
    return {};
}

} // namespace serial
