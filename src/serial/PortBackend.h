#pragma once

#include "serial/ComTypes.h"
#include "serial/DeviceError.h"
#include "serial/WakeSignal.h"

#include <cstddef>
#include <memory>
#include <string>

namespace serial {

// What the device produced since the last look: received bytes (error marks already taken
// out, a character with a parity error already replaced when the settings say so), the line
// errors met, the line events seen, and whether the device stopped working.
struct DeviceInput {
    std::string data;
    TComErrors errors;
    // Line events besides received data: evBreak, evRing, evCTS, evDSR, evRLSD, evTxEmpty.
    TComEvents events;
    // Set once the device cannot be read any more (the far side hung up, the adapter was
    // pulled, a read failed): what went wrong.
    DeviceError failure;
};

// The device under a port. Every call returns no error on success, or what went wrong: the
// system's error number and its portable kind, which the backend decides by its own platform's
// rules (see SystemDeviceErrors.h). The port calls open/close and the apply calls from one
// thread at a time; takeInput only from one thread at a time (the port serialises it); writes,
// purges and queries from any thread.
class PortBackend {
public:
    virtual ~PortBackend() = default;

    virtual DeviceError open(const std::string& path) = 0;
    // Restores what open changed and releases the device, discarding unread input and any
    // output still queued; never waits for output to drain (the port lets it drain first).
    virtual void close() = 0;

    virtual DeviceError applyQueueSizes(const BufferSettings& buffer) = 0;
    // The whole line format, flow control and error handling of the settings.
    virtual DeviceError applyLineSettings(const PortSettings& settings) = 0;
    virtual DeviceError applyTimeouts(const TimeoutSettings& timeouts) = 0;

    // What ended a wait for input.
    enum class WaitEnd {
        Timeout,   // nothing happened (also a wait cut short by the system): look again
        Signalled, // wake was raised
        Device,    // takeInput has something to give
        Failed,    // the device hung up or failed, or the wait itself failed: see failure
    };
    struct WaitResult {
        WaitResult(WaitEnd end = WaitEnd::Timeout, DeviceError failure = {})
            : end(end), failure(failure) {}
        WaitEnd end;
        DeviceError failure;
    };
    // Waits until takeInput has something to give, the device or the wait fails, wake is
    // raised, or timeoutMs passes (-1: no limit).
    virtual WaitResult waitInput(int timeoutMs, const WakeSignal& wake) = 0;
    // Takes what the device holds, without waiting.
    virtual DeviceError takeInput(DeviceInput& input) = 0;

    // Writes all bytes, waiting as the device takes them, until timeoutMs passes (-1: no limit)
    // or cancel is raised; written receives the count, smaller than count only then.
    virtual DeviceError write(const char* data, std::size_t count, int timeoutMs,
                              const WakeSignal& cancel, std::size_t& written) = 0;
    // Bytes written but not yet sent on the line.
    virtual DeviceError outputQueued(int& count) = 0;

    virtual DeviceError purge(bool input, bool output) = 0;
    // A device without modem lines reports every line off.
    virtual DeviceError modemSignals(TComSignals& signals) = 0;
};

// The backend of the serial devices of the platform the station is built for: Linux ttys (and
// pseudo-terminals) or Windows COM ports.
std::unique_ptr<PortBackend> makeDeviceBackend();

// The device path of a port name. Linux: "COMn" is /dev/ttyS(n-1), a name beginning with "/" is
// a path, any other name is taken under /dev/. Windows: the name after "\\.\" (COMn).
std::string devicePathOf(const std::string& portName);

// The name of the group that owns the device at path, where the system gives devices to
// groups (Linux: usually "dialout"); empty where it has none or it cannot be told.
std::string deviceGroupOf(const std::string& path);

} // namespace serial
