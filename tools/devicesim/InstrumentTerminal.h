#pragma once

#include "devicesim/GradingFrame.h"
#include "devicesim/GradingSource.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devicesim {

// The grading instrument's terminal as the station sees it on its line.
//
// Graded carcasses wait in a queue. The instrument speaks only when polled: an ENQ from the
// station is answered with the next frame. A frame counts as delivered once the station has
// acknowledged both its start and its end (the station ACKs the STX as soon as it reads it and
// the ETX when it takes the record), that is two ACKs after the frame went out; a poll that
// finds the frame still unacknowledged gets the same frame again. Several ENQs in one read
// are one poll. ACKs with no frame outstanding (for instance the second pair after a repeat
// that crossed the first acknowledgement) are ignored.
class InstrumentTerminal {
public:
    using TimeSource = std::function<FrameTime()>;
    using Log = std::function<void(const std::string&)>;

    explicit InstrumentTerminal(std::uint32_t seed, int firstSequence = 1,
                                TimeSource now = localFrameTime);

    void setLog(Log log) { log_ = std::move(log); }

    // Operator actions; each queues one frame and returns what it will carry.
    Grading gradeNext();
    Grading gradeNext(const Measurements& values);
    // The last carcass again under its number, with its values or new ones. Throws
    // framework::Exception before the first carcass.
    Grading repeatLast();
    Grading repeatLast(const Measurements& values);
    // A carcass under an arbitrary number, for instance one below the last; the running
    // number does not move.
    Grading outOfOrder(int sequence);

    // Bytes from the station in; bytes for the station out.
    std::string receive(std::string_view bytes);

    int nextSequence() const { return nextSequence_; }
    // Frames queued or sent and not yet acknowledged.
    std::size_t undelivered() const { return queue_.size() + (outstanding_ ? 1 : 0); }
    std::size_t delivered() const { return delivered_; }

private:
    struct Outstanding {
        Grading grading;
        std::string bytes;
        int acks = 0;
    };

    Grading queue(const Grading& grading, const char* what);
    std::string answerPoll();
    void acknowledge();
    void log(const std::string& line) const;

    GradingSource source_;
    TimeSource now_;
    Log log_;
    int nextSequence_;
    std::optional<Grading> last_;
    std::deque<Grading> queue_;
    std::optional<Outstanding> outstanding_;
    std::size_t delivered_ = 0;
};

std::string describe(const Grading& grading);

} // namespace devicesim
