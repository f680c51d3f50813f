#pragma once

#include "app/TrafficLine.h"
#include "serial/ComPort.h"
#include "serial/PortChannel.h"

#include <functional>
#include <string>

namespace app {

// A station port as its protocol handlers use it. A failure reaches the operator as the
// message about that port (PortFailure). A device that went away (or failed for good, see
// TComPort::DeviceFailure) fails nothing more: the call does nothing, and the station hears of
// the loss (onGone) to close the communication and tell the operator once, instead of a box
// per poll or blink.
class StationPortChannel : public serial::PortChannel {
public:
    // error: the serial layer's failure that showed the loss.
    using GoneHandler = std::function<void(serial::TComPort& port, const serial::EComPort& error)>;

    // Hears every byte the handlers read or write on the port; empty while nobody listens,
    // so the traffic costs nothing then. Main thread, as the handlers.
    using TrafficListener = std::function<void(const serial::TComPort& port,
                                               TrafficDirection direction, std::string_view bytes)>;

    StationPortChannel(serial::TComPort& port, GoneHandler onGone);

    void setTrafficListener(TrafficListener listener) { listener_ = std::move(listener); }

    bool Connected() const override;
    int ReadText(std::string& text, int count) override;
    int WriteText(const std::string& text) override;
    void PurgeBuffers(bool input, bool output) override;

private:
    template <typename Operation> int attempt(Operation operation);

    serial::TComPort& port_;
    GoneHandler onGone_;
    TrafficListener listener_;
};

} // namespace app
