/*
 * Drives the instrument terminal's poll dialogue with the station. Graded carcasses wait in a
 * queue, an ENQ poll is answered with the first waiting frame, and two ACKs count it as delivered.
 * Each dialogue runs through a Driver, once calling the instrument's receive directly and once
 * writing over the simulator's terminal line. The frame numbers the station got and the delivered
 * and undelivered counts are then compared with the case.
 */
#include "devicesim/InstrumentTerminal.h"

#include "StationSide.h"
#include "devicesim/DeviceSimulator.h"
#include "framework/Exception.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace devicesim;
using devicesim_test::StationSide;

namespace {

const std::string kEnq = "\x05";
const std::string kAck = "\x06";

// One step of a dialogue: an operator action at the instrument or bytes from the station.
struct Step {
    // kind decides which field matters: bytes only for Station, number only for OutOfOrder.
    enum Kind { Grade, Repeat, OutOfOrder, Station } kind;
    std::string bytes; // Station
    int number = 0;    // OutOfOrder
};

Step grade() {
    return {Step::Grade, {}};
}
Step repeat() {
    return {Step::Repeat, {}};
}
Step outOfOrder(int number) {
    return {Step::OutOfOrder, {}, number};
}
Step station(const std::string& bytes) {
    return {Step::Station, bytes};
}

struct DialogueCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> framesSent; // the numbers of the frames the instrument sent, in order
    std::size_t delivered;
    std::size_t undelivered;
    bool needsOneRead = false; // several control bytes that must arrive in the same read
};

// Finds each STX, filters the text from there, and reads the sequence number at kept offset 9,
// length 5 (columns 10–14). std::stoi skips the leading blanks, so "    1" gives 1.
std::vector<int> frameNumbers(const std::string& bytes) {
    std::vector<int> numbers;
    for (std::size_t start = bytes.find('\x02'); start != std::string::npos;
         start = bytes.find('\x02', start + 1)) {
        const std::string kept = frameCharacters(bytes.substr(start, bytes.find('\x03', start)));
        numbers.push_back(std::stoi(kept.substr(9, 5)));
    }
    return numbers;
}

// The same dialogues, once straight into the instrument's logic and once over a real
// pseudo-terminal with the test as the station.
class Driver {
public:
    virtual ~Driver() = default;
    virtual InstrumentTerminal& instrument() = 0;
    virtual void fromStation(const std::string& bytes) = 0;
    virtual std::string sentToStation() = 0;
};

class DirectDriver : public Driver {
public:
    InstrumentTerminal& instrument() override { return instrument_; }
    // Every reply of receive is appended, so all the output of the dialogue is parsed once at the
    // end.
    void fromStation(const std::string& bytes) override { sent_ += instrument_.receive(bytes); }
    std::string sentToStation() override { return sent_; }

private:
    // Numbering starts at 1, matching the expected frame numbers, and the clock returns a fixed
    // default time so frames do not depend on the real time.
    InstrumentTerminal instrument_{1, 1, [] { return FrameTime{}; }};
    std::string sent_;
};

class LineDriver : public Driver {
public:
    InstrumentTerminal& instrument() override { return simulator_.instrument(); }
    // Counts only the bytes of this write and waits until the simulator has taken them in, so the
    // next step sees their effect. On timeout ASSERT_TRUE returns from this function and the test
    // fails.
    void fromStation(const std::string& bytes) override {
        const std::size_t before = simulator_.terminalBytesReceived();
        station_.write(bytes);
        ASSERT_TRUE(simulator_.serviceFor(std::chrono::seconds(5), [&] {
            return simulator_.terminalBytesReceived() >= before + bytes.size();
        }));
    }
    std::string sentToStation() override { return station_.drain(); }

private:
    DeviceSimulator simulator_{SimulatorSettings{}};
    StationSide station_{simulator_.terminalPath()};
};

// In OutOfOrderLeavesTheRunningNumber, grades 1 and 2 are followed by a resend of 1, and the next
// grade still gets 3. Four polls send 1, 2, 1, 3; the first three are acknowledged and 3 stays
// undelivered. In AcksWithNoFrameOutstandingCountForNothing, the early ACKs are ignored, so the
// later single ACK is not enough and frame 1 goes out twice.
const DialogueCase kDialogues[] = {
    {"PollWithNothingGradedIsNotAnswered", {station(kEnq)}, {}, 0, 0},
    {"GradedCarcassWaitsForThePoll", {grade()}, {}, 0, 1},
    {"PollIsAnsweredWithTheFrame", {grade(), station(kEnq)}, {1}, 0, 1},
    {"TwoAcksDeliverTheFrame",
     {grade(), station(kEnq), station(kAck), station(kAck), station(kEnq)},
     {1},
     1,
     0},
    {"OneAckIsNotEnoughAndThePollGetsTheFrameAgain",
     {grade(), station(kEnq), station(kAck), station(kEnq)},
     {1, 1},
     0,
     1},
    {"UnacknowledgedFrameIsRepeatedOnEveryPoll",
     {grade(), station(kEnq), station(kEnq), station(kEnq), station(kAck), station(kAck)},
     {1, 1, 1},
     1,
     0},
    {"QueuedCarcassesGoOutOnePerPollInOrder",
     {grade(), grade(), station(kEnq), station(kAck), station(kAck), station(kEnq), station(kAck),
      station(kAck), station(kEnq)},
     {1, 2},
     2,
     0},
    {"AcksWithNoFrameOutstandingCountForNothing",
     {station(kAck), station(kAck), grade(), station(kEnq), station(kAck), station(kEnq)},
     {1, 1},
     0,
     1},
    {"RepeatSendsTheLastNumberAgain",
     {grade(), station(kEnq), station(kAck), station(kAck), repeat(), station(kEnq)},
     {1, 1},
     1,
     1},
    {"OutOfOrderLeavesTheRunningNumber",
     {grade(), grade(), outOfOrder(1), grade(), station(kEnq), station(kAck), station(kAck),
      station(kEnq), station(kAck), station(kAck), station(kEnq), station(kAck), station(kAck),
      station(kEnq)},
     {1, 2, 1, 3},
     3,
     1},
    {"SeveralPollsInOneReadAreOnePoll", {grade(), station(kEnq + kEnq + kEnq)}, {1}, 0, 1, true},
    {"AcknowledgementAndPollInOneRead",
     {grade(), grade(), station(kEnq), station(kAck + kAck + kEnq)},
     {1, 2},
     1,
     1,
     true},
};

class Dialogue : public testing::TestWithParam<std::tuple<DialogueCase, bool>> {};

TEST_P(Dialogue, FramesAndAcknowledgements) {
    // The second tuple element chooses the line driver over the direct one.
    const auto& [dialogue, overLine] = GetParam();
    std::unique_ptr<Driver> driver;
    if (overLine)
        driver = std::make_unique<LineDriver>();
    else
        driver = std::make_unique<DirectDriver>();
    for (const Step& step : dialogue.steps) {
        switch (step.kind) {
        case Step::Grade:
            driver->instrument().gradeNext();
            break;
        case Step::Repeat:
            driver->instrument().repeatLast();
            break;
        case Step::OutOfOrder:
            driver->instrument().outOfOrder(step.number);
            break;
        case Step::Station:
            driver->fromStation(step.bytes);
            break;
        }
    }
    EXPECT_EQ(frameNumbers(driver->sentToStation()), dialogue.framesSent);
    EXPECT_EQ(driver->instrument().delivered(), dialogue.delivered);
    EXPECT_EQ(driver->instrument().undelivered(), dialogue.undelivered);
}

// Every dialogue straight into the logic; over the line all but those that need several bytes
// in one read, since a pseudo-terminal may split a write.
std::vector<std::tuple<DialogueCase, bool>> dialoguesAndDrivers() {
    std::vector<std::tuple<DialogueCase, bool>> combinations;
    for (const DialogueCase& dialogue : kDialogues) {
        combinations.emplace_back(dialogue, false);
        if (!dialogue.needsOneRead)
            combinations.emplace_back(dialogue, true);
    }
    return combinations;
}

INSTANTIATE_TEST_SUITE_P(Cases, Dialogue, testing::ValuesIn(dialoguesAndDrivers()),
                         [](const auto& info) {
                             // Names read, for example, PollIsAnsweredWithTheFrame_Direct or
                             // PollIsAnsweredWithTheFrame_OverTheLine.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_OverTheLine" : "_Direct");
                         });

// Numbering starts at 41 with a fixed clock. The repeat sends number 41 again with new values, and
// since it takes no new number, nextSequence is still 42.
TEST(InstrumentFrames, TheFrameCarriesTheGradedValues) {
    InstrumentTerminal instrument(1, 41, [] { return FrameTime{2024, 3, 15, 14, 7, 0}; });
    instrument.gradeNext({155, 550, 583});
    EXPECT_EQ(instrument.receive(kEnq),
              gradingFrameBytes({41, {155, 550, 583}}, {2024, 3, 15, 14, 7, 0}));
    instrument.receive(kAck + kAck);
    // A repeat with new values: the operator graded the same carcass again.
    instrument.repeatLast({160, 560, 570});
    EXPECT_EQ(instrument.receive(kEnq),
              gradingFrameBytes({41, {160, 560, 570}}, {2024, 3, 15, 14, 7, 0}));
    EXPECT_EQ(instrument.nextSequence(), 42);
}

// Starting at 99999: a repeat with nothing graded, an out-of-order number of six digits, and a
// 1000-tenth measurement are all refused. The first grade takes 99999; the next would need 100000
// and is refused, leaving one frame undelivered. A negative start number is refused as well.
TEST(InstrumentFrames, ActionsThatCannotMakeAFrameAreRefused) {
    InstrumentTerminal instrument(1, 99999);
    EXPECT_THROW(instrument.repeatLast(), framework::Exception);
    EXPECT_THROW(instrument.outOfOrder(100000), framework::Exception);
    EXPECT_THROW(instrument.gradeNext({1000, 500, 500}), framework::Exception);
    instrument.gradeNext();
    EXPECT_THROW(instrument.gradeNext(), framework::Exception) << "past the five columns";
    EXPECT_EQ(instrument.undelivered(), 1u);
    EXPECT_THROW(InstrumentTerminal(1, -1), framework::Exception);
}

// The first open closes at the end of its block. The carcass graded before it must still be
// answered on the new open, ending with ETX.
TEST(InstrumentLine, TheStationCanCloseAndReopenTheDevice) {
    DeviceSimulator simulator{SimulatorSettings{}};
    simulator.instrument().gradeNext();
    { StationSide first(simulator.terminalPath()); }
    StationSide again(simulator.terminalPath());
    again.write(kEnq);
    ASSERT_TRUE(simulator.serviceFor(std::chrono::seconds(5),
                                     [&] { return simulator.terminalBytesReceived() == 1; }));
    const std::string frame = again.drain();
    EXPECT_EQ(frameNumbers(frame), std::vector<int>{1});
    EXPECT_EQ(frame.back(), '\x03');
}

} // namespace
