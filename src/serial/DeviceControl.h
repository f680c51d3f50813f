#pragma once

#include "serial/ComTypes.h"

#include <cstdint>

namespace serial {

// The fields of the Windows device control record (DCB) that the line settings fill, as plain
// values so that the mapping can be checked on any platform.
struct DeviceControl {
    std::uint32_t DCBlength = 28;
    std::uint32_t BaudRate = 0;
    unsigned fBinary = 1;
    unsigned fParity = 0;
    unsigned fOutxCtsFlow = 0;
    unsigned fOutxDsrFlow = 0;
    unsigned fDtrControl = 0;
    unsigned fDsrSensitivity = 0;
    unsigned fTXContinueOnXoff = 0;
    unsigned fOutX = 0;
    unsigned fInX = 0;
    unsigned fErrorChar = 0;
    unsigned fNull = 0;
    unsigned fRtsControl = 0;
    unsigned fAbortOnError = 0;
    std::uint16_t XonLim = 0;
    std::uint16_t XoffLim = 0;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    bool operator==(const DeviceControl&) const = default;
};

// ERROR_INVALID_PARAMETER, what Windows answers a line format it cannot drive.
inline constexpr int kRefusedLineFormat = 87;

// The device control record of the settings. Returns 0, or kRefusedLineFormat for what Windows
// refuses (five data bits with two stop bits, six to eight with one and a half, a speed below
// one bit per second), so that every driver refuses it alike.
int deviceControlOf(const PortSettings& settings, DeviceControl& dcb);

} // namespace serial
