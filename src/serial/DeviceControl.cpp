/*
 * Fills the Windows-style device control record from the port settings. Line formats and speeds
 * that Windows would refuse are rejected before the record is touched. The rest is a
 * field-by-field copy after a reset to the struct defaults.
 */
#include "serial/DeviceControl.h"

#include <algorithm>

namespace serial {

int deviceControlOf(const PortSettings& s, DeviceControl& dcb) {
    if (!lineFormatSupported(s.DataBits, s.StopBits))
        return kRefusedLineFormat;
    // brCustom takes CustomBaudRate as it stands, so a custom rate of 0 or below is refused.
    const int rate = s.BaudRate == brCustom ? s.CustomBaudRate : baudRateValue(s.BaudRate);
    if (rate < 1)
        return kRefusedLineFormat;

    const FlowControlSettings& flow = s.FlowControl;
    // The reset comes only after both checks, so a refused format leaves the caller's record as it
    // was.
    dcb = DeviceControl{};
    dcb.BaudRate = static_cast<std::uint32_t>(rate);
    dcb.fBinary = 1;
    dcb.fParity = s.Parity.Check;
    dcb.fOutxCtsFlow = flow.OutCTSFlow;
    dcb.fOutxDsrFlow = flow.OutDSRFlow;
    // The DTR and RTS enum orders match the Windows control values, so their positions are passed
    // directly.
    dcb.fDtrControl = static_cast<unsigned>(flow.ControlDTR);
    dcb.fDsrSensitivity = flow.DSRSensitivity;
    dcb.fTXContinueOnXoff = flow.TxContinueOnXoff;
    dcb.fOutX = flow.XonXoffOut;
    dcb.fInX = flow.XonXoffIn;
    // Replacement needs parity checking as well. ErrorChar below follows the same flag and
    // otherwise stays 0.
    dcb.fErrorChar = s.Parity.Check && s.Parity.Replace;
    dcb.fNull = s.DiscardNull;
    dcb.fRtsControl = static_cast<unsigned>(flow.ControlRTS);
    dcb.fAbortOnError = 0;
    // The record holds 16 bits: a queue size beyond them must not wrap to a tiny limit.
    const int limit = std::clamp(s.Buffer.InputSize / 4, 0, 0xFFFF);
    // Both thresholds are a quarter of the input queue: 1024 gives 256, and a negative size gives
    // 0.
    dcb.XonLim = static_cast<std::uint16_t>(limit);
    dcb.XoffLim = static_cast<std::uint16_t>(limit);
    // dbFive..dbEight are 0..3, giving 5..8 bits. Parity and stop bits are passed as enum
    // positions, which match the Windows numbering.
    dcb.ByteSize = static_cast<std::uint8_t>(5 + static_cast<int>(s.DataBits));
    dcb.Parity = static_cast<std::uint8_t>(s.Parity.Bits);
    dcb.StopBits = static_cast<std::uint8_t>(s.StopBits);
    dcb.XonChar = flow.XonChar;
    dcb.XoffChar = flow.XoffChar;
    dcb.ErrorChar = dcb.fErrorChar ? s.Parity.ReplaceChar : '\0';
    dcb.EofChar = 0;
    dcb.EvtChar = s.EventChar;
    return 0;
}

} // namespace serial
