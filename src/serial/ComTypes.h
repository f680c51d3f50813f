#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace serial {

// The enumerations keep their historical prefixes (br, db, sb, ...) so that the names stay
// unique inside the namespace and read as they do in the settings file and the setup dialog.

enum TBaudRate {
    brCustom,
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000
};
enum TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };
enum TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TComEvent {
    evRxChar,
    evTxEmpty,
    evRxFlag,
    evRing,
    evBreak,
    evCTS,
    evDSR,
    evError,
    evRLSD,
    evRx80Full
};
enum TStoredProp { spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers };
enum TSyncMethod { smThreadSync, smWindowSync, smNone };
enum TComError { ceFrame, ceRxParity, ceOverrun, ceBreak, ceIO, ceMode, ceRxOver, ceTxFull };
enum TComSignal { csCTS, csDSR, csRing, csRLSD };

// A set of enumerators (at most 32), a value type.
template <typename E> class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> members) {
        for (E member : members)
            bits_ |= bit(member);
    }
    static constexpr EnumSet fromBits(std::uint32_t bits) {
        EnumSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool contains(E member) const { return (bits_ & bit(member)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr void insert(E member) { bits_ |= bit(member); }
    constexpr void erase(E member) { bits_ &= ~bit(member); }
    constexpr void insert(EnumSet other) { bits_ |= other.bits_; }
    constexpr void clear() { bits_ = 0; }

    constexpr EnumSet operator|(EnumSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr EnumSet operator&(EnumSet other) const { return fromBits(bits_ & other.bits_); }
    constexpr EnumSet operator~() const { return fromBits(~bits_); }
    constexpr bool operator==(const EnumSet&) const = default;

private:
    static constexpr std::uint32_t bit(E member) {
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }
    std::uint32_t bits_ = 0;
};

using TComEvents = EnumSet<TComEvent>;
using TComErrors = EnumSet<TComError>;
using TStoredProps = EnumSet<TStoredProp>;
using TComSignals = EnumSet<TComSignal>;

inline constexpr TComEvents kAllComEvents{evRxChar, evTxEmpty, evRxFlag, evRing, evBreak,
                                          evCTS,    evDSR,     evError,  evRLSD, evRx80Full};

// Parity: the bits on the line and what the driver does with a character received with a
// parity error.
struct ParitySettings {
    TParityBits Bits = prNone;
    bool Check = false;
    bool Replace = false;
    char ReplaceChar = 0;
    bool operator==(const ParitySettings&) const = default;
};

// Handshaking and the modem control lines. The preset is derived from the flags, not held.
struct FlowControlSettings {
    bool OutCTSFlow = false;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    bool DSRSensitivity = false;
    bool TxContinueOnXoff = false;
    char XonChar = 17;
    char XoffChar = 19;
    bool operator==(const FlowControlSettings&) const = default;

    TFlowControl preset() const;
    // fcCustom changes no flag; the others reset RTS handshake, CTS flow and XON/XOFF first.
    void applyPreset(TFlowControl preset);
};

// Recommended driver queue sizes in bytes.
struct BufferSettings {
    int InputSize = 1024;
    int OutputSize = 1024;
    bool operator==(const BufferSettings&) const = default;
};

// Read and write timeouts in milliseconds with the meaning of the Windows driver; -1 stands for
// the largest unsigned 32-bit value.
struct TimeoutSettings {
    int ReadInterval = -1;
    int ReadTotalMultiplier = 0;
    int ReadTotalConstant = 0;
    int WriteTotalMultiplier = 100;
    int WriteTotalConstant = 1000;
    bool operator==(const TimeoutSettings&) const = default;
};

// Everything a port is configured with, at the object defaults.
struct PortSettings {
    std::string Port = "COM1";
    TBaudRate BaudRate = br9600;
    std::int32_t CustomBaudRate = 9600;
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    ParitySettings Parity;
    FlowControlSettings FlowControl;
    bool DiscardNull = false;
    char EventChar = 0;
    TComEvents Events = kAllComEvents;
    BufferSettings Buffer;
    TimeoutSettings Timeouts;
    TStoredProps StoredProps{spBasic};
    bool TriggersOnRxChar = true;
    TSyncMethod SyncMethod = smThreadSync;
    bool operator==(const PortSettings&) const = default;
};

// Bits per second of a rate other than brCustom (brCustom gives 0).
int baudRateValue(TBaudRate rate);

// Whether a UART can frame characters so: 1.5 stop bits go only with five data bits, two
// stop bits never with five (the Windows driver refuses the same pairs).
bool lineFormatSupported(TDataBits dataBits, TStopBits stopBits);

// Odd positive queue sizes are stored as the next lower even number.
int evenQueueSize(int size);

} // namespace serial
