#pragma once

#include "framework/MainThread.h"
#include "serial/ComPortError.h"
#include "serial/ComTypes.h"
#include "serial/PortBackend.h"
#include "serial/PortChannel.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace serial {

class TComPort;
class EventThread;
class PortRuntime;
struct OpenSession;

// Handlers; each receives the port that raised it.
using TNotifyEvent = std::function<void(TComPort& Sender)>;
using TRxCharEvent = std::function<void(TComPort& Sender, int Count)>;
using TRxBufEvent = std::function<void(TComPort& Sender, const char* Buffer, int Count)>;
using TComSignalEvent = std::function<void(TComPort& Sender, bool OnOff)>;
using TComErrorEvent = std::function<void(TComPort& Sender, TComErrors Errors)>;

// The parity settings of a port; an assignment re-applies the line settings of an open port.
class TComParity {
public:
    explicit TComParity(TComPort& port) : port_(port) {}
    TParityBits Bits() const;
    bool Check() const;
    bool Replace() const;
    char ReplaceChar() const;
    void SetBits(TParityBits value);
    void SetCheck(bool value);
    void SetReplace(bool value);
    void SetReplaceChar(char value);
    ParitySettings Settings() const;
    // Copies every field and re-applies once, even when nothing changed.
    void Assign(const ParitySettings& source);

private:
    TComPort& port_;
};

// Flow control and the modem control lines; FlowControl() is the preset derived from the flags.
class TComFlowControl {
public:
    explicit TComFlowControl(TComPort& port) : port_(port) {}
    bool OutCTSFlow() const;
    bool OutDSRFlow() const;
    TDTRFlowControl ControlDTR() const;
    TRTSFlowControl ControlRTS() const;
    bool XonXoffOut() const;
    bool XonXoffIn() const;
    bool DSRSensitivity() const;
    bool TxContinueOnXoff() const;
    char XonChar() const;
    char XoffChar() const;
    TFlowControl FlowControl() const;
    void SetOutCTSFlow(bool value);
    void SetOutDSRFlow(bool value);
    void SetControlDTR(TDTRFlowControl value);
    void SetControlRTS(TRTSFlowControl value);
    void SetXonXoffOut(bool value);
    void SetXonXoffIn(bool value);
    void SetDSRSensitivity(bool value);
    void SetTxContinueOnXoff(bool value);
    void SetXonChar(char value);
    void SetXoffChar(char value);
    // Applies the preset rule and re-applies the line settings, even when nothing changed.
    void SetFlowControl(TFlowControl preset);
    FlowControlSettings Settings() const;
    void Assign(const FlowControlSettings& source);

private:
    TComPort& port_;
};

// Recommended driver queue sizes; an odd positive size is stored as the next lower even one.
class TComBuffer {
public:
    explicit TComBuffer(TComPort& port) : port_(port) {}
    int InputSize() const;
    int OutputSize() const;
    void SetInputSize(int value);
    void SetOutputSize(int value);
    BufferSettings Settings() const;
    void Assign(const BufferSettings& source);

private:
    TComPort& port_;
};

// Read and write timeouts (milliseconds, -1 for the largest unsigned 32-bit value).
class TComTimeouts {
public:
    explicit TComTimeouts(TComPort& port) : port_(port) {}
    int ReadInterval() const;
    int ReadTotalMultiplier() const;
    int ReadTotalConstant() const;
    int WriteTotalMultiplier() const;
    int WriteTotalConstant() const;
    void SetReadInterval(int value);
    void SetReadTotalMultiplier(int value);
    void SetReadTotalConstant(int value);
    void SetWriteTotalMultiplier(int value);
    void SetWriteTotalConstant(int value);
    TimeoutSettings Settings() const;
    void Assign(const TimeoutSettings& source);

private:
    TComPort& port_;
};

// One serial port: its settings, their persistence in an INI section named after the port,
// the device, and the event thread that turns line events into handler calls.
//
// Thread-safety contract
// - Main thread only: construction and destruction, OpenPort, ClosePort, SetConnected, every
//   setting and BeginChange/EndChange, SaveToIni/LoadFromIni, and assigning handlers (never
//   while the port is open: the event thread reads them without a lock).
// - Any thread: Connected, ReadText/ReadBytes, WriteText/WriteBytes, PurgeBuffers,
//   PendingInput, TakeLineErrors, ModemSignals, DeviceFailure. The receive queue is guarded
//   inside the port; two threads writing at once each get a whole write, in an order that is
//   not defined.
// - Handlers run where SyncMethod says: smWindowSync and smThreadSync on the main thread
//   (through framework::MainThread), smNone on the port's event thread. The open and close
//   handlers run on the caller's thread.
// - A handler running on the event thread (smNone) may close the port (the thread then ends
//   after that handler) but must not change its settings; closing it from the main thread is
//   always safe, in every delivery mode.
// - An exception escaping a delivered handler goes to framework::reportError in every mode;
//   later deliveries go on.
class TComPort : public PortChannel {
public:
    TComPort(std::string name, framework::MainThread& mainThread,
             std::unique_ptr<PortBackend> backend = makeDeviceBackend());
    // Closes the port first.
    ~TComPort() override;
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    // The object's name, which names its section of the settings file.
    const std::string& Name() const { return name_; }

    // --- settings ---------------------------------------------------------------------------
    const std::string& Port() const { return settings_.Port; }
    // A new name reopens an open port at once on the new device.
    void SetPort(const std::string& value);
    TBaudRate BaudRate() const { return settings_.BaudRate; }
    void SetBaudRate(TBaudRate value);
    int CustomBaudRate() const { return settings_.CustomBaudRate; }
    void SetCustomBaudRate(int value);
    TDataBits DataBits() const { return settings_.DataBits; }
    void SetDataBits(TDataBits value);
    TStopBits StopBits() const { return settings_.StopBits; }
    void SetStopBits(TStopBits value);
    bool DiscardNull() const { return settings_.DiscardNull; }
    void SetDiscardNull(bool value);
    char EventChar() const { return settings_.EventChar; }
    void SetEventChar(char value);
    // Takes effect at the next OpenPort.
    TComEvents Events() const { return settings_.Events; }
    void SetEvents(TComEvents value);
    TStoredProps StoredProps() const { return settings_.StoredProps; }
    void SetStoredProps(TStoredProps value);
    bool TriggersOnRxChar() const { return settings_.TriggersOnRxChar; }
    void SetTriggersOnRxChar(bool value);
    TSyncMethod SyncMethod() const { return settings_.SyncMethod; }
    // Refused with error 14 while the port is open.
    void SetSyncMethod(TSyncMethod value);

    TComParity& Parity() { return parity_; }
    const TComParity& Parity() const { return parity_; }
    TComFlowControl& FlowControl() { return flowControl_; }
    const TComFlowControl& FlowControl() const { return flowControl_; }
    TComBuffer& Buffer() { return buffer_; }
    const TComBuffer& Buffer() const { return buffer_; }
    TComTimeouts& Timeouts() { return timeouts_; }
    const TComTimeouts& Timeouts() const { return timeouts_; }

    // A snapshot of every setting, and the assignment of all of them in one batch.
    const PortSettings& Settings() const { return settings_; }
    void AssignSettings(const PortSettings& settings);

    // Defers pushing settings to the device until the outermost EndChange; batches nest.
    void BeginChange();
    void EndChange();
    int BatchDepth() const { return batch_; }

    // Writes the groups of StoredProps to the port's section of the INI file at path
    // (error 16 on failure); LoadFromIni reads them back in one batch (error 17 on failure).
    void SaveToIni(const std::string& path);
    void LoadFromIni(const std::string& path);

    // --- runtime ----------------------------------------------------------------------------
    // Raises OnBeforeOpen, opens the device exclusively (error 1 with the system error),
    // applies every setting (closing the device again when that fails), starts the event
    // thread when Events is not empty, then raises OnAfterOpen and the three line handlers.
    // Does nothing when open.
    void OpenPort();
    // Raises the three line handlers with false and OnBeforeClose, aborts reads and writes
    // under way, stops the event thread, lets the output already queued leave (for at most
    // the time it needs on the line plus a small margin; what is left then is discarded),
    // discards unread input, releases the device, raises OnAfterClose. Calls on other threads
    // that use the device finish before it is released. Does nothing when closed.
    void ClosePort();
    bool Connected() const override { return connected_.load(); }
    void SetConnected(bool value);

    int ReadText(std::string& text, int count) override;
    int WriteText(const std::string& text) override;
    // Reads wait as Timeouts say (with the default ones they return at once with what is
    // queued); writes wait at most WriteTotalMultiplier * n + WriteTotalConstant ms and return
    // the count written. Closed port: error 24; failure: error 3 (read) or 2 (write) with the
    // system error, also once the device went away or a close aborted the call.
    int ReadBytes(char* buffer, int count);
    int WriteBytes(const char* buffer, int count);
    // Discards the receive queue and/or what waits to be sent (error 5).
    void PurgeBuffers(bool input, bool output) override;
    // Bytes waiting in the port's receive queue (error 10 on a closed port).
    int PendingInput();
    // The line errors since the last call; taking them clears them (error 10 when closed).
    TComErrors TakeLineErrors();
    // CTS, DSR, RING and RLSD; a device without modem lines reports them all off (error 11).
    TComSignals ModemSignals();
    // Set once the open device failed for good: it went away (hung up, unplugged: fault Gone),
    // or it could not be read or waited on (another fault). The port then stops using it; line
    // error ceIO tells it once, and reads and writes fail with it. Any thread; the next
    // OpenPort clears it.
    DeviceError DeviceFailure() const;

    // Each pushes its group to an open device unless a batch defers it (errors 9, 7, 8);
    // ApplyAllSettings runs them in the order queue sizes, line settings, timeouts.
    void ApplyQueueSizes();
    void ApplyLineSettings();
    void ApplyTimeoutSettings();
    void ApplyAllSettings();

    // --- handlers ---------------------------------------------------------------------------
    TNotifyEvent OnBeforeOpen, OnAfterOpen, OnBeforeClose, OnAfterClose;
    TRxCharEvent OnRxChar;
    TRxBufEvent OnRxBuf;
    TNotifyEvent OnTxEmpty, OnBreak, OnRing, OnRxFlag, OnRx80Full;
    TComSignalEvent OnCTSChange, OnDSRChange, OnRLSDChange;
    TComErrorEvent OnError;

private:
    friend class TComParity;
    friend class TComFlowControl;
    friend class TComBuffer;
    friend class TComTimeouts;
    friend class EventThread;

    // Stores a changed value and re-applies through apply (a member function); an equal
    // value does nothing.
    template <typename T> void change(T& field, const T& value, void (TComPort::*apply)());
    bool mayApply() const { return Connected() && batch_ == 0; }

    // The action of one delivered event, on whichever thread runs it.
    void runAction(TComEvent event, const OpenSession& session);
    // Takes what the device holds into the receive queue and notes the events it raises; the
    // runtime's mutex is held by the caller.
    void absorbInput(std::unique_lock<std::mutex>& lock);
    // After a wait on the device: takes what it holds, and notes a failed wait as the
    // device's failure.
    void absorbAfterWait(const PortBackend::WaitResult& waited, std::unique_lock<std::mutex>& lock);
    void noteDeviceFailure(DeviceError error, std::unique_lock<std::mutex>& lock);
    // Keeps the device open for the caller's scope; a closed device raises code with error.
    std::shared_lock<std::shared_mutex> holdDevice(int code, DeviceError error) const;
    // Waits for the driver's transmit queue to empty while it keeps shrinking, each wait
    // bounded by the time its bytes need at the line's rate plus a margin; true when it emptied.
    bool drainOutput();
    // Discards what is left and closes the device; the port is no longer usable by any call.
    void releaseDevice(bool discardOutput);
    void joinFinishedThreads();

    std::string name_;
    framework::MainThread& mainThread_;
    std::unique_ptr<PortBackend> backend_;
    PortSettings settings_;
    TComParity parity_{*this};
    TComFlowControl flowControl_{*this};
    TComBuffer buffer_{*this};
    TComTimeouts timeouts_{*this};
    int batch_ = 0;
    std::atomic<bool> connected_{false};
    // The receive queue and what the event thread shares with the callers.
    std::unique_ptr<PortRuntime> runtime_;
    std::unique_ptr<EventThread> eventThread_;
    // Event threads of earlier openings that their own handler closed, not yet joined.
    std::vector<std::unique_ptr<EventThread>> finishedThreads_;
};

} // namespace serial
