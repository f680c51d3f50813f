/*
 * Sits between the station and two emulated devices, each on its own pseudo-terminal. Bytes the
 * station wrote are read from a line's master, counted, optionally logged, and passed to the
 * instrument or display model, and whatever the model answers is written back on the same line.
 * Keypad presses travel out on the display line the same way. serviceFor drives both lines with
 * poll until a condition holds or time runs out, and letStationRead builds on it to wait until the
 * station has read everything.
 */
#include "devicesim/DeviceSimulator.h"

#include "framework/Exception.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>

namespace devicesim {

// Bytes below 32 are named from the table they index, 0x7F and above become hex, and the rest stay
// as they are: STX, "12", 0x8a give "<STX>12<0x8a>".
std::string readableBytes(std::string_view bytes) {
    static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
            text += std::string("<") + kNames[byte] + ">";
        } else if (byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<0x%02x>", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

DeviceSimulator::DeviceSimulator(const SimulatorSettings& settings, Log log)
    : log_(std::move(log)), logBytes_(settings.logBytes),
      instrument_(settings.seed, settings.firstSequence) {
    instrument_.setLog([this](const std::string& line) { this->log(line); });
    if (!settings.terminalLink.empty())
        terminalLink_.emplace(settings.terminalLink, terminalPath());
    if (!settings.displayLink.empty())
        displayLink_.emplace(settings.displayLink, displayPath());
}

void DeviceSimulator::pressKey(const std::string& keyName) {
    const std::string bytes = keypadBytes(keyName);
    // keypadBytes answers empty for every name that is no key, so empty bytes mean an unknown
    // name.
    if (bytes.empty())
        throw framework::Exception("\"" + keyName + "\" is no key of the keypad.");
    logBytes("display ->", bytes);
    displayLine_.write(bytes);
}

void DeviceSimulator::serviceTerminal() {
    const std::string received = terminalLine_.readAvailable();
    if (received.empty())
        return;
    terminalBytes_ += received.size();
    logBytes("terminal <-", received);
    const std::string answer = instrument_.receive(received);
    if (answer.empty())
        return;
    logBytes("terminal ->", answer);
    terminalLine_.write(answer);
}

void DeviceSimulator::serviceDisplay() {
    const std::string received = displayLine_.readAvailable();
    if (received.empty())
        return;
    displayBytes_ += received.size();
    logBytes("display <-", received);
    const std::string answer = display_.receive(received);
    if (answer.empty())
        return;
    logBytes("display ->", answer);
    displayLine_.write(answer);
}

bool DeviceSimulator::serviceFor(std::chrono::milliseconds limit,
                                 const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done && done())
            return true;
        // Clamped at zero because poll treats a negative timeout as waiting forever; with 10 ms
        // left, poll waits at most 10 ms.
        const auto left = std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now())
                   .count());
        // Even with no time left the lines are looked at once, so what already came is answered.
        pollfd lines[2] = {{terminalFd(), POLLIN, 0}, {displayFd(), POLLIN, 0}};
        // Only POLLIN counts as bytes: a hang-up or error flag alone makes poll return above zero
        // but leaves bytesCame false.
        const bool bytesCame = ::poll(lines, 2, static_cast<int>(left)) > 0 &&
                               ((lines[0].revents | lines[1].revents) & POLLIN);
        if (lines[0].revents & POLLIN)
            serviceTerminal();
        if (lines[1].revents & POLLIN)
            serviceDisplay();
        // The loop ends only on a pass past the deadline that saw no bytes; while bytes keep
        // arriving, it keeps answering them.
        if (!bytesCame && left == 0)
            return done ? done() : true;
    }
}

bool DeviceSimulator::letStationRead(std::chrono::milliseconds limit) {
    return serviceFor(limit, [this] {
        // Both lines are asked, so the wait ends only when neither still holds bytes for the
        // station.
        return !terminalLine_.stationHasUnread() && !displayLine_.stationHasUnread();
    });
}

void DeviceSimulator::log(const std::string& line) const {
    if (log_)
        log_(line);
}

void DeviceSimulator::logBytes(const char* direction, std::string_view bytes) const {
    // readableBytes is only built when byte logging is on.
    if (logBytes_)
        log(std::string(direction) + " " + readableBytes(bytes));
}

} // namespace devicesim
