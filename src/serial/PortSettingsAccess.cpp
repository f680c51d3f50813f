// Reading and assigning the settings of a port: an assignment stores the value and pushes
// its group to an open device unless a batch defers it.

#include "serial/ComPort.h"

namespace serial {

// Stores value and calls apply only when it differs from field; an equal value does nothing at
// all. change itself does not look at batch_: it calls apply on every real change.
template <typename T> void TComPort::change(T& field, const T& value, void (TComPort::*apply)()) {
    if (field == value)
        return;
    field = value;
    (this->*apply)();
}

// Unlike the other setters, a new port name on a connected port closes and reopens it at once,
// without checking batch_; on a closed port the name is only stored.
void TComPort::SetPort(const std::string& value) {
    if (settings_.Port == value)
        return;
    settings_.Port = value;
    if (Connected()) {
        ClosePort();
        OpenPort();
    }
}

void TComPort::SetBaudRate(TBaudRate value) {
    change(settings_.BaudRate, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetCustomBaudRate(int value) {
    change(settings_.CustomBaudRate, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetDataBits(TDataBits value) {
    change(settings_.DataBits, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetStopBits(TStopBits value) {
    change(settings_.StopBits, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetDiscardNull(bool value) {
    change(settings_.DiscardNull, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetEventChar(char value) {
    change(settings_.EventChar, value, &TComPort::ApplyLineSettings);
}
// These three only store the value: no equality test and no apply call, so an open device is not
// reconfigured by them.
void TComPort::SetEvents(TComEvents value) {
    settings_.Events = value;
}
void TComPort::SetStoredProps(TStoredProps value) {
    settings_.StoredProps = value;
}
void TComPort::SetTriggersOnRxChar(bool value) {
    settings_.TriggersOnRxChar = value;
}

// Setting the current value is accepted even while connected; a different value on a connected
// port throws CE_ConnChangeProp and leaves the field as it was.
void TComPort::SetSyncMethod(TSyncMethod value) {
    if (settings_.SyncMethod == value)
        return;
    if (Connected())
        throw EComPort(CE_ConnChangeProp);
    settings_.SyncMethod = value;
}

// Batches nest: each BeginChange needs a matching EndChange.
void TComPort::BeginChange() {
    ++batch_;
}

void TComPort::EndChange() {
    // An EndChange without a matching BeginChange is ignored, so batch_ never goes below zero.
    if (batch_ == 0)
        return;
    // Only the outermost EndChange applies: after Begin, Begin, End the count is 1 and nothing
    // happens; the second End brings it to 0 and calls ApplyAllSettings.
    if (--batch_ == 0)
        ApplyAllSettings();
}

void TComPort::AssignSettings(const PortSettings& settings) {
    // The whole assignment runs inside one batch, ended on both the normal and the exceptional
    // path so batch_ stays balanced.
    BeginChange();
    try {
        // SyncMethod goes first: on a connected port with a different method it throws before any
        // other field has been stored.
        SetSyncMethod(settings.SyncMethod);
        SetEvents(settings.Events);
        SetStoredProps(settings.StoredProps);
        SetTriggersOnRxChar(settings.TriggersOnRxChar);
        SetBaudRate(settings.BaudRate);
        SetCustomBaudRate(settings.CustomBaudRate);
        SetDataBits(settings.DataBits);
        SetStopBits(settings.StopBits);
        SetDiscardNull(settings.DiscardNull);
        SetEventChar(settings.EventChar);
        // The group Assign calls store and apply without comparing, unlike the Set calls above.
        parity_.Assign(settings.Parity);
        flowControl_.Assign(settings.FlowControl);
        buffer_.Assign(settings.Buffer);
        timeouts_.Assign(settings.Timeouts);
        // Port goes last, so a reopen it causes on a connected port happens after every other
        // field has been stored.
        SetPort(settings.Port);
    } catch (...) {
        EndChange();
        throw;
    }
    EndChange();
}

// --- parity ------------------------------------------------------------------------------------

TParityBits TComParity::Bits() const {
    return port_.settings_.Parity.Bits;
}
bool TComParity::Check() const {
    return port_.settings_.Parity.Check;
}
bool TComParity::Replace() const {
    return port_.settings_.Parity.Replace;
}
char TComParity::ReplaceChar() const {
    return port_.settings_.Parity.ReplaceChar;
}
void TComParity::SetBits(TParityBits value) {
    // Every parity field is part of the line settings, so each setter reapplies them through
    // change.
    port_.change(port_.settings_.Parity.Bits, value, &TComPort::ApplyLineSettings);
}
void TComParity::SetCheck(bool value) {
    port_.change(port_.settings_.Parity.Check, value, &TComPort::ApplyLineSettings);
}
void TComParity::SetReplace(bool value) {
    port_.change(port_.settings_.Parity.Replace, value, &TComPort::ApplyLineSettings);
}
void TComParity::SetReplaceChar(char value) {
    port_.change(port_.settings_.Parity.ReplaceChar, value, &TComPort::ApplyLineSettings);
}
ParitySettings TComParity::Settings() const {
    return port_.settings_.Parity;
}
// Replaces the whole parity group and applies it even when nothing differs.
void TComParity::Assign(const ParitySettings& source) {
    port_.settings_.Parity = source;
    port_.ApplyLineSettings();
}

// --- flow control ------------------------------------------------------------------------------

bool TComFlowControl::OutCTSFlow() const {
    return port_.settings_.FlowControl.OutCTSFlow;
}
bool TComFlowControl::OutDSRFlow() const {
    return port_.settings_.FlowControl.OutDSRFlow;
}
TDTRFlowControl TComFlowControl::ControlDTR() const {
    return port_.settings_.FlowControl.ControlDTR;
}
TRTSFlowControl TComFlowControl::ControlRTS() const {
    return port_.settings_.FlowControl.ControlRTS;
}
bool TComFlowControl::XonXoffOut() const {
    return port_.settings_.FlowControl.XonXoffOut;
}
bool TComFlowControl::XonXoffIn() const {
    return port_.settings_.FlowControl.XonXoffIn;
}
bool TComFlowControl::DSRSensitivity() const {
    return port_.settings_.FlowControl.DSRSensitivity;
}
bool TComFlowControl::TxContinueOnXoff() const {
    return port_.settings_.FlowControl.TxContinueOnXoff;
}
char TComFlowControl::XonChar() const {
    return port_.settings_.FlowControl.XonChar;
}
char TComFlowControl::XoffChar() const {
    return port_.settings_.FlowControl.XoffChar;
}
TFlowControl TComFlowControl::FlowControl() const {
    return port_.settings_.FlowControl.preset();
}

// Expands to a setter for the FlowControlSettings field of the same name, applied as line settings
// through change.
#define FLOW_SETTER(Name, Type)                                                                    \
    void TComFlowControl::Set##Name(Type value) {                                                  \
        port_.change(port_.settings_.FlowControl.Name, value, &TComPort::ApplyLineSettings);       \
    }
FLOW_SETTER(OutCTSFlow, bool)
FLOW_SETTER(OutDSRFlow, bool)
FLOW_SETTER(ControlDTR, TDTRFlowControl)
FLOW_SETTER(ControlRTS, TRTSFlowControl)
FLOW_SETTER(XonXoffOut, bool)
FLOW_SETTER(XonXoffIn, bool)
FLOW_SETTER(DSRSensitivity, bool)
FLOW_SETTER(TxContinueOnXoff, bool)
FLOW_SETTER(XonChar, char)
FLOW_SETTER(XoffChar, char)
#undef FLOW_SETTER

void TComFlowControl::SetFlowControl(TFlowControl preset) {
    // The preset is turned into field values by applyPreset and then applied unconditionally, even
    // if the fields came out unchanged.
    port_.settings_.FlowControl.applyPreset(preset);
    port_.ApplyLineSettings();
}
FlowControlSettings TComFlowControl::Settings() const {
    return port_.settings_.FlowControl;
}
void TComFlowControl::Assign(const FlowControlSettings& source) {
    port_.settings_.FlowControl = source;
    port_.ApplyLineSettings();
}

// --- queue sizes -------------------------------------------------------------------------------

int TComBuffer::InputSize() const {
    return port_.settings_.Buffer.InputSize;
}
int TComBuffer::OutputSize() const {
    return port_.settings_.Buffer.OutputSize;
}
void TComBuffer::SetInputSize(int value) {
    // The value goes through evenQueueSize before the comparison, so an input that maps to the
    // stored size triggers no ApplyQueueSizes.
    port_.change(port_.settings_.Buffer.InputSize, evenQueueSize(value),
                 &TComPort::ApplyQueueSizes);
}
void TComBuffer::SetOutputSize(int value) {
    port_.change(port_.settings_.Buffer.OutputSize, evenQueueSize(value),
                 &TComPort::ApplyQueueSizes);
}
BufferSettings TComBuffer::Settings() const {
    return port_.settings_.Buffer;
}
void TComBuffer::Assign(const BufferSettings& source) {
    // Both sizes pass through evenQueueSize, as in the setters, and the queue sizes are applied
    // even if unchanged.
    port_.settings_.Buffer = {evenQueueSize(source.InputSize), evenQueueSize(source.OutputSize)};
    port_.ApplyQueueSizes();
}

// --- timeouts ----------------------------------------------------------------------------------

int TComTimeouts::ReadInterval() const {
    return port_.settings_.Timeouts.ReadInterval;
}
int TComTimeouts::ReadTotalMultiplier() const {
    return port_.settings_.Timeouts.ReadTotalMultiplier;
}
int TComTimeouts::ReadTotalConstant() const {
    return port_.settings_.Timeouts.ReadTotalConstant;
}
int TComTimeouts::WriteTotalMultiplier() const {
    return port_.settings_.Timeouts.WriteTotalMultiplier;
}
int TComTimeouts::WriteTotalConstant() const {
    return port_.settings_.Timeouts.WriteTotalConstant;
}

// Same pattern as FLOW_SETTER, but a timeout change applies only the timeout group, not the line
// settings.
#define TIMEOUT_SETTER(Name)                                                                       \
    void TComTimeouts::Set##Name(int value) {                                                      \
        port_.change(port_.settings_.Timeouts.Name, value, &TComPort::ApplyTimeoutSettings);       \
    }
TIMEOUT_SETTER(ReadInterval)
TIMEOUT_SETTER(ReadTotalMultiplier)
TIMEOUT_SETTER(ReadTotalConstant)
TIMEOUT_SETTER(WriteTotalMultiplier)
TIMEOUT_SETTER(WriteTotalConstant)
#undef TIMEOUT_SETTER

TimeoutSettings TComTimeouts::Settings() const {
    return port_.settings_.Timeouts;
}
void TComTimeouts::Assign(const TimeoutSettings& source) {
    // Copies all five timeouts and applies them without comparing.
    port_.settings_.Timeouts = source;
    port_.ApplyTimeoutSettings();
}

} // namespace serial
