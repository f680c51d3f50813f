#include "app/StationPortChannel.h"

#include "app/PortFault.h"
#include "app/PortMessages.h"

namespace app {

StationPortChannel::StationPortChannel(serial::TComPort& port, GoneHandler onGone)
    : port_(port), onGone_(std::move(onGone)) {}

template <typename Operation> int StationPortChannel::attempt(Operation operation) {
    try {
        return operation();
    } catch (const serial::EComPort& error) {
        const bool gone =
            port_.DeviceGoneError() != 0 ||
            classifyPortFault(error.ErrorCode(), error.SystemError()) == PortFault::DeviceGone;
        if (!gone)
            throw PortFailure(port_, error);
        if (onGone_)
            onGone_(port_, error.what());
        return 0;
    }
}

bool StationPortChannel::Connected() const {
    return port_.Connected();
}

int StationPortChannel::ReadText(std::string& text, int count) {
    text.clear();
    return attempt([&] { return port_.ReadText(text, count); });
}

int StationPortChannel::WriteText(const std::string& text) {
    return attempt([&] { return port_.WriteText(text); });
}

void StationPortChannel::PurgeBuffers(bool input, bool output) {
    attempt([&] {
        port_.PurgeBuffers(input, output);
        return 0;
    });
}

} // namespace app
