#pragma once

#include "devicesim/DisplayTerminal.h"
#include "devicesim/InstrumentTerminal.h"
#include "devicesim/PseudoTerminal.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace devicesim {

struct SimulatorSettings {
    std::uint32_t seed = 1;
    int firstSequence = 1;
    std::string terminalLink; // symbolic links to the device paths, none when empty
    std::string displayLink;
    bool logBytes = false; // also log every byte on both lines
};

// Both outside devices of the station, each on its own pseudo-terminal. Single-threaded: the
// owner calls the service functions when a master has bytes (a poll loop or socket notifiers).
class DeviceSimulator {
public:
    using Log = std::function<void(const std::string&)>;

    explicit DeviceSimulator(const SimulatorSettings& settings, Log log = {});

    const std::string& terminalPath() const { return terminalLine_.slavePath(); }
    const std::string& displayPath() const { return displayLine_.slavePath(); }
    int terminalFd() const { return terminalLine_.masterFd(); }
    int displayFd() const { return displayLine_.masterFd(); }

    InstrumentTerminal& instrument() { return instrument_; }
    const DisplayTerminal& display() const { return display_; }
    void setOnDisplayChange(std::function<void()> onChange) {
        display_.setOnChange(std::move(onChange));
    }

    // Sends the bytes of one keypad key ("0".."9", ".", "D", "Enter"); throws
    // framework::Exception for a name that is no key.
    void pressKey(const std::string& keyName);

    // Reads what the station sent on a line and answers it.
    void serviceTerminal();
    void serviceDisplay();

    // Bytes the station has sent on each line so far.
    std::size_t terminalBytesReceived() const { return terminalBytes_; }
    std::size_t displayBytesReceived() const { return displayBytes_; }

    // Services both lines as bytes come until `done` holds (checked after every service and at
    // the start) or the limit passes. Returns done(); without `done`, waits out the limit.
    bool serviceFor(std::chrono::milliseconds limit, const std::function<bool()>& done = {});

    // Before the devices go: gives the station up to `limit` to read what was sent to it, so
    // the last keys of a script are not lost with the line. Keeps answering meanwhile. True
    // when everything was read.
    bool letStationRead(std::chrono::milliseconds limit);

private:
    void log(const std::string& line) const;
    void logBytes(const char* direction, std::string_view bytes) const;

    Log log_;
    bool logBytes_;
    PseudoTerminal terminalLine_;
    PseudoTerminal displayLine_;
    InstrumentTerminal instrument_;
    DisplayTerminal display_;
    std::optional<DeviceLink> terminalLink_;
    std::optional<DeviceLink> displayLink_;
    std::size_t terminalBytes_ = 0;
    std::size_t displayBytes_ = 0;
};

// Control bytes in angle brackets (<ENQ>, <ESC>, <CR>, <0x8a>) so a log line stays one line.
std::string readableBytes(std::string_view bytes);

} // namespace devicesim
