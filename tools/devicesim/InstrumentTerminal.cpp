/*
 * Plays the grading instrument on the station's line. Operator actions (gradeNext, repeatLast,
 * outOfOrder) pass a Grading to queue, which first checks that it fits a frame and then appends it
 * to queue_. Station bytes enter through receive. An ENQ moves the front grading into outstanding_
 * as a frame stamped with the current time, and ACKs count toward that frame's delivery. last_ and
 * nextSequence_ change only through gradeNext; repeatLast reads last_ and may overwrite its
 * values.
 */
#include "devicesim/InstrumentTerminal.h"

#include "framework/Exception.h"

namespace devicesim {

namespace {
constexpr char kEnq = '\x05';
constexpr char kAck = '\x06';
// One ACK for the frame's STX and one for its ETX.
constexpr int kAcksPerFrame = 2;
} // namespace

std::string describe(const Grading& grading) {
    return "number " + std::to_string(grading.sequence) + ", backfat " +
           tenthsText(grading.values.backfatTenths) + " mm, loin " +
           tenthsText(grading.values.loinTenths) + " mm, lean " +
           tenthsText(grading.values.leanTenths) + " %";
}

InstrumentTerminal::InstrumentTerminal(std::uint32_t seed, int firstSequence, TimeSource now)
    : source_(seed), now_(std::move(now)), nextSequence_(firstSequence) {
    if (firstSequence < 0 || firstSequence > kMaxSequence)
        throw framework::Exception("The first sequence number must lie between 0 and " +
                                   std::to_string(kMaxSequence) + ".");
}

Grading InstrumentTerminal::gradeNext() {
    return gradeNext(source_.next());
}

Grading InstrumentTerminal::gradeNext(const Measurements& values) {
    // After kMaxSequence itself has been used, nextSequence_ is kMaxSequence + 1 and the next call
    // throws here.
    if (nextSequence_ > kMaxSequence)
        throw framework::Exception("The sequence number has run past " +
                                   std::to_string(kMaxSequence) + ".");
    // queue throws before the counter moves if the values do not fit a frame, so a refused carcass
    // uses up no number and leaves last_ as it was.
    const Grading grading = queue({nextSequence_, values}, "graded");
    ++nextSequence_;
    last_ = grading;
    return grading;
}

Grading InstrumentTerminal::repeatLast() {
    if (!last_)
        throw framework::Exception("No carcass has been graded yet; there is nothing to repeat.");
    return queue(*last_, "graded again");
}

Grading InstrumentTerminal::repeatLast(const Measurements& values) {
    if (!last_)
        throw framework::Exception("No carcass has been graded yet; there is nothing to repeat.");
    // The new values replace the stored ones, so a later repeat without values sends these again
    // under the same number.
    last_->values = values;
    return queue(*last_, "graded again");
}

Grading InstrumentTerminal::outOfOrder(int sequence) {
    // Neither nextSequence_ nor last_ changes, so a later repeat still repeats the last regularly
    // graded carcass.
    return queue({sequence, source_.next()}, "graded out of order");
}

Grading InstrumentTerminal::queue(const Grading& grading, const char* what) {
    // Builds the frame once to refuse values that do not fit before anything is queued.
    gradingFrameBytes(grading, FrameTime{});
    queue_.push_back(grading);
    log(std::string(what) + " " + describe(grading) + " (" + std::to_string(undelivered()) +
        " waiting)");
    return grading;
}

std::string InstrumentTerminal::receive(std::string_view bytes) {
    std::string answer;
    bool polled = false;
    // Bytes are handled in order, so in ENQ ACK ACK the poll sends a frame and both ACKs then
    // complete it. In ENQ ENQ only one frame goes out.
    for (const char c : bytes) {
        if (c == kAck) {
            acknowledge();
        } else if (c == kEnq && !polled) {
            polled = true;
            answer += answerPoll();
        }
    }
    return answer;
}

std::string InstrumentTerminal::answerPoll() {
    if (outstanding_) {
        log("poll: frame " + std::to_string(outstanding_->grading.sequence) +
            " not acknowledged, sending it again");
        // A resent frame needs two fresh ACKs; any ACK counted before the resend is forgotten. The
        // bytes, and their timestamp, are sent unchanged.
        outstanding_->acks = 0;
        return outstanding_->bytes;
    }
    if (queue_.empty())
        return {};
    const Grading grading = queue_.front();
    queue_.pop_front();
    outstanding_ = Outstanding{grading, gradingFrameBytes(grading, now_()), 0};
    log("poll: sending frame " + std::to_string(grading.sequence));
    return outstanding_->bytes;
}

void InstrumentTerminal::acknowledge() {
    if (!outstanding_)
        return;
    // The first ACK leaves acks at 1 and returns; the second reaches 2 and delivers the frame.
    if (++outstanding_->acks < kAcksPerFrame)
        return;
    ++delivered_;
    log("frame " + std::to_string(outstanding_->grading.sequence) + " acknowledged");
    outstanding_.reset();
}

void InstrumentTerminal::log(const std::string& line) const {
    if (log_)
        log_("instrument: " + line);
}

} // namespace devicesim
