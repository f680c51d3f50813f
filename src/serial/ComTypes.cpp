/*
 * Helpers that turn the line settings into numbers and checks. preset and applyPreset map between
 * the flow control flags and the preset that sums them up: applying fcHardware, fcSoftware or
 * fcNone and then reading preset gives the same value back.
 */
#include "serial/ComTypes.h"

namespace serial {

int baudRateValue(TBaudRate rate) {
    // The table is in TBaudRate order: br9600 (index 7) gives 9600, and brCustom (index 0) gives
    // 0.
    static constexpr int kRates[] = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                                     14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    const auto index = static_cast<std::size_t>(rate);
    return index < std::size(kRates) ? kRates[index] : 0;
}

bool lineFormatSupported(TDataBits dataBits, TStopBits stopBits) {
    if (stopBits == sbOne5StopBits)
        return dataBits == dbFive;
    if (stopBits == sbTwoStopBits)
        return dataBits != dbFive;
    return true;
}

int evenQueueSize(int size) {
    // For example, 1023 becomes 1022, while even sizes, 0 and negative sizes pass unchanged.
    return size > 0 && size % 2 != 0 ? size - 1 : size;
}

TFlowControl FlowControlSettings::preset() const {
    const bool noXonXoff = !XonXoffIn && !XonXoffOut;
    // Only RTS, CTS flow and the two XON/XOFF flags decide the preset, and DTR and DSR are
    // ignored. Any other mix, such as XON/XOFF on one side only, is fcCustom.
    if (ControlRTS == rtsHandshake && OutCTSFlow && noXonXoff)
        return fcHardware;
    if (ControlRTS == rtsDisable && !OutCTSFlow && XonXoffIn && XonXoffOut)
        return fcSoftware;
    if (ControlRTS == rtsDisable && !OutCTSFlow && noXonXoff)
        return fcNone;
    return fcCustom;
}

void FlowControlSettings::applyPreset(TFlowControl value) {
    if (value == fcCustom)
        return;
    ControlRTS = rtsDisable;
    OutCTSFlow = false;
    XonXoffIn = false;
    XonXoffOut = false;
    if (value == fcHardware) {
        ControlRTS = rtsHandshake;
        OutCTSFlow = true;
    } else if (value == fcSoftware) {
        XonXoffIn = true;
        XonXoffOut = true;
    }
}

} // namespace serial
