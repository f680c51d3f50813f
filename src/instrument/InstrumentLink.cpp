#include "instrument/InstrumentLink.h"

#include "instrument/LinkBytes.h"

#include <utility>

namespace instrument {

InstrumentLink::InstrumentLink(WorkingFields& fields, serial::PortChannel& terminal,
                               framework::TimerFactory& timers, framework::Sleeper& sleeper)
    : fields_(fields), terminal_(terminal), sleeper_(sleeper), timer1_(timers.createTimer()) {
    timer1_->setInterval(kPollIntervalMs);
    timer1_->setEnabled(false);
    timer1_->setOnTick([this] { Timer1Timer(); });
}

bool InstrumentLink::isFrameCharacter(char byte) {
    static constexpr std::string_view kFrameCharacters = "0123456789.: \x03\x02";
    return kFrameCharacters.find(byte) != std::string_view::npos;
}

void InstrumentLink::Timer1Timer() {
    terminal_.WriteText(std::string(1, ENQ));
}

void InstrumentLink::TerminalRxChar(int count) {
    std::string chunk;
    terminal_.ReadText(chunk, count);
    // One reply per kind and chunk, the one to ENQ first.
    if (chunk.find(ENQ) != std::string::npos) {
        sleeper_.sleep(kEnqReplyDelayMs);
        acknowledge();
    }
    if (chunk.find(STX) != std::string::npos)
        acknowledge();
    collect(chunk);
}

void InstrumentLink::collect(std::string_view chunk) {
    for (const char byte : chunk) {
        if (!isFrameCharacter(byte))
            continue;
        // Every frame begins with its STX: what came before it is noise between frames and
        // would shift the columns of the carcass that follows.
        if (byte == STX || fields_.TermBuffer.size() >= kTermBufferCap)
            fields_.TermBuffer.clear();
        fields_.TermBuffer += byte;
        // A read may hold several frames; each is a carcass of its own.
        if (byte == ETX)
            completeFrames_.push_back(std::exchange(fields_.TermBuffer, {}));
    }
}

std::vector<std::string> InstrumentLink::takeCompleteFrames() {
    return std::exchange(completeFrames_, {});
}

void InstrumentLink::TerminalError(serial::TComErrors) {
    resumePolling(Purge::BothQueues);
}

void InstrumentLink::LinkStart() {
    fields_.TermBuffer.clear();
    // Frames of an earlier opening are not handled once the port has closed.
    completeFrames_.clear();
    fields_.LastSerial = 0;
    timer1_->setEnabled(true);
}

void InstrumentLink::LinkStop() {
    stopPolling();
}

void InstrumentLink::stopPolling() {
    timer1_->setEnabled(false);
}

void InstrumentLink::acknowledge() {
    terminal_.WriteText(std::string(1, ACK));
}

void InstrumentLink::resumePolling(Purge purge) {
    fields_.TermBuffer.clear();
    try {
        terminal_.PurgeBuffers(true, purge == Purge::BothQueues);
    } catch (...) {
        timer1_->setEnabled(true);
        throw;
    }
    timer1_->setEnabled(true);
}

} // namespace instrument
