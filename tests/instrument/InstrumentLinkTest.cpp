/*
 * Tests for InstrumentLink. Each test queues device bytes on a MemoryChannel and hands their count
 * to TerminalRxChar. It then checks the ACKs written back, the protocol waits counted by
 * FakeSleeper before each write, what gathers in WorkingFields::TermBuffer and which frames
 * takeCompleteFrames hands out. The link shares the fixture's loop, sleeper, channel and fields
 * with the test, so timers fire only when the test advances the TestLoop. Other tests cover the
 * ENQ poll that LinkStart begins and LinkStop ends, line errors reported through TerminalError,
 * and the cap that keeps TermBuffer bounded.
 */
#include "instrument/InstrumentLink.h"

#include "MemoryChannel.h"
#include "TestLoop.h"

#include <gtest/gtest.h>

using namespace instrument;
using namespace std::chrono_literals;
using testing_support::FakeSleeper;
using testing_support::MemoryChannel;
using testing_support::TestLoop;

namespace {

// The single byte expected in the channel's writes each time the link answers.
const std::string kAck = "\x06";

// Members are built in declaration order, so the link comes last and its references to fields,
// terminal, loop and sleeper point at objects that already exist.
class InstrumentLinkTest : public ::testing::Test {
protected:
    TestLoop loop;
    FakeSleeper sleeper;
    // Given the sleeper, the channel stores with each write how many sleeps had been recorded
    // before it.
    MemoryChannel terminal{&sleeper};
    WorkingFields fields;
    InstrumentLink link{fields, terminal, loop, sleeper};

    // Hands over the whole pending count at once, as one port wake-up reporting every waiting
    // byte.
    void deliver(const std::string& bytes) {
        terminal.receive(bytes);
        link.TerminalRxChar(terminal.pending());
    }
};

} // namespace

// Each case builds its own loop, sleeper, channel, fields and link, so the once-per-chunk answers
// of one case cannot hide those of the next.
TEST_F(InstrumentLinkTest, ChunksAreAnsweredOncePerKindAndFilteredIntoTermBuffer) {
    // Worked cases: three ENQs in one chunk get one ACK. STX then ENQ gets two ACKs but only one
    // 50 ms wait, so both writes see one sleep before them. Noise before an STX is dropped ("12 "
    // then STX "3" leaves STX "3"). Without an STX, digits stay and letters go ("ABC12" leaves
    // "12"). A full frame keeps digits, blanks, points and colons, loses CR, LF and letters, and
    // leaves TermBuffer empty once its ETX arrives.
    const struct {
        std::string chunk;
        std::vector<std::string> writes;
        // Waits that came before each write (the ACK to ENQ follows the 50 ms).
        std::vector<std::size_t> sleepsBefore;
        std::vector<int> sleeps;
        std::string termBuffer;
        // Defaults to empty, so only the case with a whole frame spells it out.
        std::vector<std::string> completeFrames = {};
    } cases[] = {
        {"\x05", {kAck}, {1}, {50}, ""},
        {"\x05\x02", {kAck, kAck}, {1, 1}, {50}, "\x02"},
        {"\x02\x05", {kAck, kAck}, {1, 1}, {50}, "\x02"},
        {"\x05\x05\x05", {kAck}, {1}, {50}, ""},
        {"\x02\x02", {kAck}, {0}, {}, "\x02"},
        {"12 \x02"
         "3",
         {kAck},
         {0},
         {},
         "\x02"
         "3"},
        {"ABC12", {}, {}, {}, "12"},
        {"\x02"
         "1\r\n2a.b:c d\x03",
         {kAck},
         {0},
         {},
         "",
         {"\x02"
          "12.: \x03"}},
        {"\x06\x01\x7f\x80\xff\x1b", {}, {}, {}, ""},
        {"", {}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chunk));
        TestLoop caseLoop;
        FakeSleeper caseSleeper;
        MemoryChannel channel{&caseSleeper};
        WorkingFields caseFields;
        InstrumentLink caseLink{caseFields, channel, caseLoop, caseSleeper};
        // The whole chunk goes in one read, which is what makes the answers once per kind rather
        // than once per byte.
        channel.receive(c.chunk);
        caseLink.TerminalRxChar(channel.pending());
        EXPECT_EQ(channel.writes, c.writes);
        EXPECT_EQ(channel.sleepsBeforeWrite, c.sleepsBefore);
        EXPECT_EQ(caseSleeper.sleeps, c.sleeps);
        EXPECT_EQ(caseFields.TermBuffer, c.termBuffer);
        EXPECT_EQ(caseLink.takeCompleteFrames(), c.completeFrames);
    }
}

// The CR LF pair in the second chunk is dropped, so "24:0" and "3:15   11" join into one unbroken
// record.
TEST_F(InstrumentLinkTest, FrameCharactersCollectAcrossChunksAndAnStxStartsAFrameAnew) {
    deliver("\x02"
            "24:0");
    deliver("3:15\r\n   11");
    EXPECT_EQ(fields.TermBuffer, "\x02"
                                 "24:03:15   11");
    // The link keeps no copy of its own: clearing the field is enough to start the next gathering
    // from nothing.
    fields.TermBuffer.clear(); // the record was handled
    // Noise between two frames, then a frame whose end was lost, then the next frame.
    deliver(" 7 ");
    // Without an STX the noise is kept as it came, blanks included.
    EXPECT_EQ(fields.TermBuffer, " 7 ");
    // This frame gets no ETX, so the STX in the next chunk throws it away and only the third frame
    // comes out complete.
    deliver("\x02"
            "24:03:15   12");
    deliver("\x02"
            "24:03:16   13\x03");
    EXPECT_EQ(link.takeCompleteFrames(), std::vector<std::string>{"\x02"
                                                                  "24:03:16   13\x03"});
    EXPECT_EQ(fields.TermBuffer, "");
}

// Each ETX completes a frame; frames wait in the order they came until intake takes them, and
// only the noise in front of each STX is dropped.
TEST_F(InstrumentLinkTest, EveryCompleteFrameOfAReadWaitsInOrder) {
    const std::string frame1 = "\x02"
                               "24:03:15    1\x03";
    const std::string frame2 = "\x02"
                               "24:03:15    2\x03";
    const std::string frame3 = "\x02"
                               "24:03:15    3\x03";
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        std::string termBuffer;
    } cases[] = {
        {"two frames in one read", {frame1 + frame2}, {frame1, frame2}, ""},
        {"noise between them", {frame1 + "7 1:2 \x15 ." + frame2}, {frame1, frame2}, ""},
        {"three frames and the start of a fourth",
         {frame1 + frame2 + frame3 +
          "\x02"
          "24:0"},
         {frame1, frame2, frame3},
         "\x02"
         "24:0"},
        {"a frame cut by the next STX", {"\x02 24:03" + frame2}, {frame2}, ""},
        {"frames across reads",
         {frame1.substr(0, 5), frame1.substr(5) + frame2},
         {frame1, frame2},
         ""},
        {"an ETX without an STX ends what came before it",
         {"12 \x03" + frame1},
         {"12 \x03", frame1},
         ""},
    };
    // All cases share the fixture's link, so each case must leave nothing behind.
    // takeCompleteFrames empties the queue, and clearing TermBuffer drops the unfinished fourth
    // frame of the third case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& chunk : c.chunks)
            deliver(chunk);
        EXPECT_EQ(link.takeCompleteFrames(), c.frames);
        EXPECT_EQ(link.takeCompleteFrames(), std::vector<std::string>{}) << "taken once";
        EXPECT_EQ(fields.TermBuffer, c.termBuffer);
        fields.TermBuffer.clear();
    }
}

// A line error or a new opening: what a line error ends is the frame under way; frames that
// came whole stay. Opening the port anew starts with nothing.
TEST_F(InstrumentLinkTest, LineErrorKeepsCompleteFramesAndOpeningForgetsThem) {
    const std::string frame = "\x02"
                              "24:03:15    1\x03";
    // One whole frame followed by the start of another, so the error lands in the middle of a
    // frame.
    deliver(frame + "\x02"
                    "24:0");
    // Only the unfinished second frame goes: TermBuffer is emptied, while the whole frame before
    // it is still handed out.
    link.TerminalError({serial::ceFrame});
    EXPECT_EQ(fields.TermBuffer, "");
    EXPECT_EQ(link.takeCompleteFrames(), std::vector<std::string>{frame});

    deliver(frame);
    // A stop and a new start discard the frame that was waiting untaken.
    link.LinkStop();
    link.LinkStart();
    EXPECT_EQ(link.takeCompleteFrames(), std::vector<std::string>{});
}

TEST_F(InstrumentLinkTest, ReadsExactlyTheCountItIsGiven) {
    terminal.receive("12345");
    // Only 3 of the 5 queued bytes are read, and "45" stays queued for a later read.
    link.TerminalRxChar(3);
    EXPECT_EQ(fields.TermBuffer, "123");
    EXPECT_EQ(terminal.received, "45");
}

TEST_F(InstrumentLinkTest, NoiseWithoutEndNeverGrowsTermBufferPastItsCap) {
    // 50 rounds of 1000 digits with no STX or ETX add up to 50000 bytes, far past the cap, and
    // digits are kept characters.
    const std::string noise(1000, '7');
    for (int i = 0; i < 50; ++i) {
        deliver(noise);
        EXPECT_LE(fields.TermBuffer.size(), InstrumentLink::kTermBufferCap);
    }
    // The cap trims the buffer rather than emptying it.
    EXPECT_FALSE(fields.TermBuffer.empty());
    // A frame after the noise still ends with its ETX.
    deliver("\x02 frame \x03");
    // After 50000 bytes of noise the ETX still closes the frame: the letters are filtered out and
    // the two blanks stay.
    EXPECT_EQ(link.takeCompleteFrames(), std::vector<std::string>{"\x02  \x03"});
}

TEST_F(InstrumentLinkTest, PollsWithEnqEveryTwoSecondsOnlyWhileStarted) {
    // Before LinkStart no poll timer runs, however much time passes.
    loop.advance(10s);
    EXPECT_TRUE(terminal.writes.empty());

    fields.TermBuffer = "stale";
    fields.LastSerial = 42;
    // Starting the link clears stale state: TermBuffer becomes empty and LastSerial becomes 0.
    link.LinkStart();
    EXPECT_EQ(fields.TermBuffer, "");
    EXPECT_EQ(fields.LastSerial, 0);
    loop.advance(1999ms);
    EXPECT_TRUE(terminal.writes.empty());
    loop.advance(1ms);
    EXPECT_EQ(terminal.writes, std::vector<std::string>{"\x05"});
    // Polls fall at 2, 4 and 6 s after the start, so 4000 ms more brings the count to three.
    loop.advance(4000ms);
    EXPECT_EQ(terminal.writes.size(), 3u);

    link.LinkStop();
    loop.advance(10s);
    EXPECT_EQ(terminal.writes.size(), 3u);
}

TEST_F(InstrumentLinkTest, FailingPollIsReportedAndPollingGoesOn) {
    link.LinkStart();
    terminal.failWrites = true;
    // The write at 2 s throws and is reported to the loop, not raised, and leaves no write behind.
    loop.advance(2000ms);
    ASSERT_EQ(loop.errors.size(), 1u);
    terminal.failWrites = false;
    loop.advance(2000ms);
    // The poll at 4 s gets through, so the single recorded write is that one.
    EXPECT_EQ(terminal.writes, std::vector<std::string>{"\x05"});
}

// LinkStart is never called here, yet the line error leaves polling on.
TEST_F(InstrumentLinkTest, LineErrorDropsThePartialFrameAndResumesPolling) {
    deliver("\x02"
            "24:03:15   1");
    terminal.receive("rest");
    // The bytes still queued ("rest") go with the purge of both queues, so only the start of the
    // frame is lost.
    link.TerminalError({serial::ceFrame});
    EXPECT_EQ(fields.TermBuffer, "");
    EXPECT_EQ(terminal.purges, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(terminal.received, "");
    EXPECT_TRUE(link.polling());
    loop.advance(2000ms);
    EXPECT_EQ(terminal.writes.back(), "\x05");
}

// Errors come at 1.5, 3, 4.5 and 6 s. If each error restarted the 2 s timer, no poll would ever
// fire, because the errors are only 1.5 s apart.
TEST_F(InstrumentLinkTest, LineErrorsFasterThanThePollIntervalDoNotHoldThePollsOff) {
    link.LinkStart();
    for (int i = 0; i < 4; ++i) {
        loop.advance(1500ms);
        link.TerminalError({serial::ceFrame});
    }
    // Six seconds of errors every 1.5 s: the polls still went out every two seconds.
    EXPECT_EQ(terminal.writes, (std::vector<std::string>(3, "\x05")));
}

TEST_F(InstrumentLinkTest, FailingPurgeAfterLineErrorStillResumesPolling) {
    fields.TermBuffer = "\x02 12";
    terminal.failPurge = true;
    // The purge throws, and the exception reaches the caller.
    EXPECT_THROW(link.TerminalError({serial::ceOverrun}), framework::Exception);
    // The partial frame is dropped and polling resumes even though the purge threw.
    EXPECT_EQ(fields.TermBuffer, "");
    EXPECT_TRUE(link.polling());
}
