/*
 * Builds the settings and port objects for the station's two serial ports. One helper fills a
 * PortSettings with the line format both ports share: 9600 baud, eight data bits, one stop bit, no
 * parity, DTR on, RTS off, no handshaking and window-sync delivery. The two settings functions
 * differ only in event character, event set and buffer sizes. Each Make function builds a named
 * TComPort tied to the main thread and assigns it those settings.
 */
#include "serial/StationPorts.h"

namespace serial {

namespace {

PortSettings stationPortSettings(char eventChar, TComEvents events, int inputSize, int outputSize) {
    PortSettings s;
    // Both ports start on the same port name; the setup dialog can change it later through
    // SetPort.
    s.Port = "COM1";
    s.BaudRate = br9600;
    s.DataBits = dbEight;
    s.StopBits = sbOneStopBit;
    s.Parity.Bits = prNone;
    s.EventChar = eventChar;
    s.Events = events;
    s.Buffer = {inputSize, outputSize};
    s.FlowControl.ControlDTR = dtrEnable;
    s.FlowControl.ControlRTS = rtsDisable;
    s.FlowControl.OutCTSFlow = false;
    s.FlowControl.OutDSRFlow = false;
    s.FlowControl.XonXoffOut = false;
    s.FlowControl.XonXoffIn = false;
    s.StoredProps = {spBasic, spOthers};
    s.TriggersOnRxChar = true;
    // Both ports hand their events to the main thread.
    s.SyncMethod = smWindowSync;
    return s;
}

std::unique_ptr<TComPort> makePort(const char* name, const PortSettings& settings,
                                   framework::MainThread& mainThread) {
    auto port = std::make_unique<TComPort>(name, mainThread);
    // The settings are applied to the new port in a single assignment.
    port->AssignSettings(settings);
    return port;
}

} // namespace

PortSettings TerminalPortSettings() {
    // The terminal takes every event, a receive buffer of 80 and a send buffer of 10.
    return stationPortSettings('\x03', kAllComEvents, 80, 10);
}

PortSettings DisplayPortSettings() {
    // The display watches only received characters, the flag character and errors, and its send
    // buffer (120) is far larger than its receive buffer (10).
    return stationPortSettings('\r', {evRxChar, evRxFlag, evError}, 10, 120);
}

std::unique_ptr<TComPort> MakeTerminalPort(framework::MainThread& mainThread) {
    return makePort("Terminal", TerminalPortSettings(), mainThread);
}

std::unique_ptr<TComPort> MakeDisplayPort(framework::MainThread& mainThread) {
    return makePort("Display", DisplayPortSettings(), mainThread);
}

} // namespace serial
