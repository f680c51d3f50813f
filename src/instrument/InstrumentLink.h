#pragma once

#include "framework/Clock.h"
#include "framework/Timer.h"
#include "instrument/WorkingFields.h"
#include "serial/ComTypes.h"
#include "serial/PortChannel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace instrument {

// The polled dialogue with the grading instrument's terminal: ENQ every 2000 ms, ACK to the
// terminal's ENQ and STX, frame characters collected in TermBuffer, each STX starting it anew.
// Each ETX completes the frame in TermBuffer: it waits, with any others of the same read, in
// the order of arrival until record intake takes them.
// Every handler runs on the main thread; port failures escape to the caller's guard.
class InstrumentLink {
public:
    static constexpr int kPollIntervalMs = 2000;
    static constexpr int kEnqReplyDelayMs = 50;
    // Noise on the line never grows TermBuffer past this: a frame is about fifty characters,
    // so a buffer this long without an ETX holds nothing worth keeping and starts afresh.
    static constexpr std::size_t kTermBufferCap = 4096;

    InstrumentLink(WorkingFields& fields, serial::PortChannel& terminal,
                   framework::TimerFactory& timers, framework::Sleeper& sleeper);

    // Port handlers.
    void TerminalRxChar(int count);
    // A line error: the partial frame goes and polling resumes; which errors does not matter.
    // Frames that came whole before it still wait for record intake.
    void TerminalError(serial::TComErrors errors);
    // Timer1's tick: one poll.
    void Timer1Timer();
    // After the terminal port opened, before it closes.
    void LinkStart();
    void LinkStop();

    // For record intake: the complete frames received since it last took them, oldest first.
    std::vector<std::string> takeCompleteFrames();
    // The frame is being handled, its ACK, and the return to polling.
    void stopPolling();
    void acknowledge();
    // Clears TermBuffer (a frame not yet complete), purges the port and enables Timer1; polling
    // resumes even when the purge fails (its error is raised afterwards). After a record only the
    // receive queue is purged: the port's writes return once the bytes are queued in the driver, so
    // purging the transmit queue could drop the ACK just written.
    enum class Purge { ReceiveQueue, BothQueues };
    void resumePolling(Purge purge = Purge::ReceiveQueue);

    bool polling() const { return timer1_->enabled(); }

    // The frame character set: digits, point, colon, blank, ETX and STX.
    static bool isFrameCharacter(char byte);

private:
    void collect(std::string_view chunk);

    WorkingFields& fields_;
    serial::PortChannel& terminal_;
    framework::Sleeper& sleeper_;
    std::unique_ptr<framework::Timer> timer1_;
    std::vector<std::string> completeFrames_;
};

} // namespace instrument
