#pragma once

#include <string>

namespace serial {

// What the protocol handlers call on a port: the data half of the port interface. The port
// object implements it; protocol tests use an in-memory channel. Every failure is raised as
// the port error (EComPort).
class PortChannel {
public:
    virtual ~PortChannel() = default;

    virtual bool Connected() const = 0;
    // Reads up to count queued bytes into text (exactly the bytes read); returns their number.
    // A count below 1 gives the empty text and 0 without touching the device.
    virtual int ReadText(std::string& text, int count) = 0;
    // Sends all bytes; returns the number written (smaller when the write timeout expired).
    virtual int WriteText(const std::string& text) = 0;
    // Discards what the driver holds in its receive and/or transmit queue.
    virtual void PurgeBuffers(bool input, bool output) = 0;
};

} // namespace serial
