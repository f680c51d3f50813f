/*
 * Wraps a serial port so that each read, write and purge passes through attempt. An ordinary
 * serial failure is rethrown as PortFailure for that port. A lost device instead calls the gone
 * handler, and the call counts as zero bytes. Reads and writes that moved bytes are then passed to
 * the traffic listener, if one is set.
 */
#include "app/StationPortChannel.h"

#include "app/PortMessages.h"

namespace app {

StationPortChannel::StationPortChannel(serial::TComPort& port, GoneHandler onGone)
    : port_(port), onGone_(std::move(onGone)) {}

template <typename Operation> int StationPortChannel::attempt(Operation operation) {
    try {
        return operation();
    } catch (const serial::EComPort& error) {
        // Loss is judged from the port's own device-failure state or from the error's fault, so a
        // port already marked failed stays silent for any error.
        const bool gone = port_.DeviceFailure() || error.Fault() == serial::DeviceFault::Gone;
        if (!gone)
            throw PortFailure(port_, error);
        if (onGone_)
            onGone_(port_, error);
        return 0;
    }
}

bool StationPortChannel::Connected() const {
    return port_.Connected();
}

int StationPortChannel::ReadText(std::string& text, int count) {
    text.clear();
    const int read = attempt([&] { return port_.ReadText(text, count); });
    if (listener_ && !text.empty())
        listener_(port_, TrafficDirection::Received, text);
    return read;
}

int StationPortChannel::WriteText(const std::string& text) {
    const int written = attempt([&] { return port_.WriteText(text); });
    if (listener_ && written > 0)
        listener_(port_, TrafficDirection::Sent,
                  std::string_view(text).substr(0, static_cast<std::size_t>(written)));
    return written;
}

void StationPortChannel::PurgeBuffers(bool input, bool output) {
    attempt([&] {
        port_.PurgeBuffers(input, output);
        return 0;
    });
}

} // namespace app
