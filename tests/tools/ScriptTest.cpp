/*
 * Tests the headless script tools, from parsing single lines to whole runs. parseScriptLine is
 * checked alone against tables of good lines, skipped lines and refused lines. The ScriptRun
 * fixture then drives scripts through ScriptRunner against a DeviceSimulator, while two
 * StationSide objects play the station on its display and terminal lines. The last tests check
 * parseCommandLine. Bytes a script sends show up on the station's ends, and the runner's log lines
 * are gathered in one string for the assertions.
 */
#include "devicesim/Script.h"

#include "StationSide.h"
#include "devicesim/CommandLine.h"
#include "devicesim/ScriptRunner.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace devicesim;
using devicesim_test::StationSide;
using Kind = ScriptCommand::Kind;

namespace {

// One row of the parse table: the line as typed, plus the kind, text, number and optional
// measurements the parsed command must carry. number and values default to 0 and none for commands
// that take neither.
struct ParseCase {
    const char* line;
    Kind kind;
    std::string text;
    int number = 0;
    std::optional<Measurements> values = std::nullopt;
};

// Measurements hold tenths, so "12.5 55.0 58.3" becomes 125, 550 and 583, and a whole number such
// as "8" becomes 80. The rows also show that leading spaces and a trailing carriage return are
// dropped, while the text of wait-screen and expect-screen keeps its inner spacing.
const ParseCase kCommands[] = {
    {"type 95.5", Kind::Type, "95.5"},
    {"  key D", Kind::Key, "D"},
    {"key Enter", Kind::Key, "Enter"},
    {"grade", Kind::Grade, ""},
    {"grade 12.5 55.0 58.3", Kind::Grade, "", 0, Measurements{125, 550, 583}},
    {"grade 8 40 45\r", Kind::Grade, "", 0, Measurements{80, 400, 450}},
    {"repeat", Kind::Repeat, ""},
    {"repeat 30.0 75.0 65.0", Kind::Repeat, "", 0, Measurements{300, 750, 650}},
    {"out-of-order 7", Kind::OutOfOrder, "", 7},
    {"wait 250", Kind::Wait, "", 250},
    {"wait-screen VAG.SORSZAM:  00012", Kind::WaitScreen, "VAG.SORSZAM:  00012"},
    {"wait-screen 095.5\r", Kind::WaitScreen, "095.5"},
    {"wait-delivered", Kind::WaitDelivered, ""},
    {"expect-screen 2 HAS.SULY(KG): 095.5", Kind::ExpectScreen, "HAS.SULY(KG): 095.5", 2},
    {"expect-screen 4 SZINHUS %:     58.3", Kind::ExpectScreen, "SZINHUS %:     58.3", 4},
    {"expect-screen 3", Kind::ExpectScreen, "", 3},
    {"quit", Kind::Quit, ""},
};

TEST(ScriptLines, CommandsAndTheirArguments) {
    for (const ParseCase& c : kCommands) {
        // The line number passed in is copied onto the command; the refusal messages tested below
        // carry it the same way.
        const auto command = parseScriptLine(c.line, 4);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->text, c.text) << c.line;
        EXPECT_EQ(command->number, c.number) << c.line;
        EXPECT_EQ(command->line, 4);
        // Asserted rather than expected, because the comparisons below dereference the parsed
        // values.
        ASSERT_EQ(command->values.has_value(), c.values.has_value()) << c.line;
        if (c.values) {
            EXPECT_EQ(command->values->backfatTenths, c.values->backfatTenths) << c.line;
            EXPECT_EQ(command->values->loinTenths, c.values->loinTenths) << c.line;
            EXPECT_EQ(command->values->leanTenths, c.values->leanTenths) << c.line;
        }
    }
}

// Blank lines, a lone carriage return and lines whose first non-space character is # yield no
// command at all.
TEST(ScriptLines, BlankLinesAndCommentsAreSkipped) {
    for (const char* line : {"", "   ", "\r", "# a comment", "   # indented comment"})
        EXPECT_FALSE(parseScriptLine(line, 1)) << line;
}

// Each refusal must throw ScriptError naming the given line. Command names are exact and
// case-sensitive, and type takes one number. grade and repeat take none or exactly three, and wait
// takes a whole non-negative count. expect-screen refuses 0 and 5 (1 to 4 are accepted elsewhere),
// and commands without arguments refuse any.
TEST(ScriptLines, MistakesAreRefusedWithTheirLineNumber) {
    for (const char* line : {"typ 1",
                             "type",
                             "type 9x",
                             "type 1 2",
                             "key x",
                             "key",
                             "grade 1 2",
                             "grade 100 50 50",
                             "repeat 1 2 3 4",
                             "out-of-order -1",
                             "out-of-order 100000",
                             "out-of-order",
                             "wait abc",
                             "wait -5",
                             "wait 1.5",
                             "wait-screen",
                             "wait-screen ",
                             "expect-screen 5 X",
                             "expect-screen 0 X",
                             "expect-screen",
                             "quit now",
                             "wait-delivered 3",
                             "Grade"}) {
        try {
            parseScriptLine(line, 17);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find("line 17"), std::string::npos) << line;
        }
    }
}

// A headless run against a station the test plays on the display and terminal lines.
class ScriptRun : public testing::Test {
protected:
    // Each call builds a fresh ScriptRunner on the fixture's simulator and appends every logged
    // line to log, so the run's messages can be searched afterwards. The return value is the
    // runner's exit code.
    int run(const std::string& script) {
        ScriptRunner runner(simulator, settings,
                            [this](const std::string& line) { log += line + "\n"; });
        return runner.runText(script);
    }

    // Declared before the two StationSide members, so the simulator and its device paths exist
    // when they open, and it outlives them on destruction.
    DeviceSimulator simulator{SimulatorSettings{}};
    StationSide display{simulator.displayPath()};
    StationSide terminal{simulator.terminalPath()};
    // GradedCarcassReachesAPollingStation raises waitLimit above this for its slower station.
    RunnerSettings settings{std::chrono::milliseconds(300), std::chrono::milliseconds(0)};
    std::string log;
};

// A zeroed screen the test writes as the station. Its text runs on without line breaks; the
// expectations below read it as rows of 20 characters, so row 1 is "VAG.SORSZAM:  00000 " and row
// 4 ends with "SZINHUS %:     00.0".
const std::string kInitialScreen =
    "\x1b[?7h\x1b[2J\x1b[HVAG.SORSZAM:  00000 "
    "HAS.SULY(KG): 000.0 SZAL:00mm  KAR:00mm SZINHUS %:     00.0\x1b[2;15H";

TEST_F(ScriptRun, KeysGoToTheStationInOrder) {
    // Seven bytes are expected: type sends "95.5" followed by a carriage return, key D sends "D",
    // and key Enter another carriage return. The comment line between them sends nothing.
    EXPECT_EQ(run("type 95.5\nkey D\n# done\nkey Enter\n"), kExitDone) << log;
    EXPECT_EQ(display.read(7), "95.5\rD\r");
}

TEST_F(ScriptRun, AMistakeAnywhereStopsTheRunBeforeItStarts) {
    EXPECT_EQ(run("key 5\ngrade\nwait-screen\n"), kExitScriptNotUnderstood);
    EXPECT_NE(log.find("line 3"), std::string::npos) << log;
    EXPECT_EQ(display.drain(std::chrono::milliseconds(50)), "");
    EXPECT_EQ(simulator.instrument().undelivered(), 0u);
}

TEST_F(ScriptRun, ScreenExpectationsThatHoldLetTheRunGoOn) {
    display.write(kInitialScreen);
    // Trailing spaces after row 2's text still match. The failure cases below show that the
    // leading part of a row alone does not.
    EXPECT_EQ(run("wait-screen SZINHUS %:     00.0\n"
                  "expect-screen 1 VAG.SORSZAM:  00000\n"
                  "expect-screen 2 HAS.SULY(KG): 000.0   \n"
                  "key 1\n"),
              kExitDone)
        << log;
    // Key 1 reaches the display only because every expectation before it held.
    EXPECT_EQ(display.read(1), "1");
}

TEST_F(ScriptRun, AFailedExpectationEndsTheRunWithAFailure) {
    const struct {
        const char* script;
        const char* logged;
    } cases[] = {
        {"repeat\nkey 1\n", "nothing to repeat"},
        {"wait-screen 00012\nkey 1\n", "did not show"},
        {"expect-screen 1 VAG.SORSZAM:  00012\nkey 1\n", "should read"},
        {"expect-screen 1 VAG.SORSZAM:\nkey 1\n", "should read"},
        {"grade\nwait-delivered\nkey 1\n", "unacknowledged"}, // the station never polls
    };
    // Written once, so every case runs against the same screen and the same simulator.
    display.write(kInitialScreen);
    for (const auto& c : cases) {
        // Cleared so each search sees only the messages of its own run.
        log.clear();
        EXPECT_EQ(run(c.script), kExitFailed) << c.script;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    // Each script ends with key 1, and none of them got that far.
    EXPECT_EQ(display.drain(std::chrono::milliseconds(50)), "") << "nothing after the failure";
}

TEST_F(ScriptRun, ThePollThatCameMeanwhileIsAnsweredAfterTheCommand) {
    // The poll arrives before the script runs. Waiting on the simulator's terminal descriptor
    // makes sure the byte is there to read, so the run must answer a poll that came while no
    // carcass was ready.
    terminal.write("\x05");
    pollfd arrived{simulator.terminalFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 5000), 1);
    EXPECT_EQ(run("grade 12.5 55.0 58.3\n"), kExitDone) << log;
    // Characters 25 to 28 of the frame hold the first measurement as written in the grade line.
    EXPECT_EQ(frameCharacters(terminal.drain()).substr(25, 4), "12.5");
}

TEST_F(ScriptRun, QuitEndsTheRunAndSkipsTheRest) {
    EXPECT_EQ(run("quit\nkey 5\n"), kExitDone);
    EXPECT_EQ(display.drain(std::chrono::milliseconds(50)), "");
}

TEST_F(ScriptRun, GradedCarcassReachesAPollingStation) {
    // Up to 50 polls of 200 ms each take about 10 s, so wait-delivered can outlast all of the
    // station's attempts.
    settings.waitLimit = std::chrono::seconds(10);
    std::string frame;
    // frame is filled by this thread and read by the test only after join, so the two never touch
    // it at once.
    std::thread station([&] {
        // The station's side of the link: poll until a frame comes, then acknowledge its STX
        // and its ETX.
        for (int poll = 0; poll < 50 && frame.find('\x03') == std::string::npos; ++poll) {
            terminal.write("\x05");
            frame += terminal.read(200, std::chrono::milliseconds(200));
        }
        terminal.write("\x06");
        terminal.write("\x06");
    });
    const int result = run("grade 12.5 55.0 58.3\nwait-delivered\n");
    station.join();
    EXPECT_EQ(result, kExitDone) << log;
    // The frame is checked at fixed offsets: the sequence number right-aligned in five characters
    // at 9, then the three measurements at 25, 33 and 41. 45 characters reach the end of the last
    // one.
    const std::string kept = frameCharacters(frame);
    ASSERT_GE(kept.size(), 45u) << kept;
    EXPECT_EQ(kept.substr(9, 5), "    1");
    EXPECT_EQ(kept.substr(25, 4), "12.5");
    EXPECT_EQ(kept.substr(33, 4), "55.0");
    EXPECT_EQ(kept.substr(41, 4), "58.3");
}

TEST_F(ScriptRun, LinesFromAStreamRunAsTheyComeUntilItEnds) {
    const struct {
        std::string input;
        int exitCode;
        std::string keys;
    } cases[] = {
        {"key 5\nkey Enter", kExitDone, "5\r"}, // the last line needs no line break
        {"key 7\nkey 8\r\nbogus\nkey 9\n", kExitScriptNotUnderstood, "78"},
        {"key 1\nquit\nkey 2\n", kExitDone, "1"},
    };
    for (const auto& c : cases) {
        // Each case writes its whole input into a pipe and closes the write end before running, so
        // runStream reads the lines and then sees the stream end. The inputs are a few dozen
        // bytes, which the pipe holds without a reader.
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::write(pipeEnds[1], c.input.data(), c.input.size()),
                  static_cast<ssize_t>(c.input.size()));
        ::close(pipeEnds[1]);
        ScriptRunner runner(simulator, settings,
                            [this](const std::string& line) { log += line + "\n"; });
        EXPECT_EQ(runner.runStream(pipeEnds[0]), c.exitCode) << c.input;
        ::close(pipeEnds[0]);
        EXPECT_EQ(display.drain(std::chrono::milliseconds(50)), c.keys) << c.input;
    }
}

TEST(CommandLineOptions, ValuesLandInTheSettings) {
    // Giving --script makes the run headless without --headless, while an empty command line
    // leaves it off.
    const CommandLine line =
        parseCommandLine({"--script", "run.txt", "--seed", "42", "--first-sequence", "100",
                          "--terminal-link", "/tmp/t", "--display-link", "/tmp/d", "--wait-limit",
                          "500", "--key-delay", "20", "--log-bytes"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.scriptPath, "run.txt");
    EXPECT_EQ(line.simulator.seed, 42u);
    EXPECT_EQ(line.simulator.firstSequence, 100);
    EXPECT_EQ(line.simulator.terminalLink, "/tmp/t");
    EXPECT_EQ(line.simulator.displayLink, "/tmp/d");
    EXPECT_EQ(line.runner.waitLimit, std::chrono::milliseconds(500));
    EXPECT_EQ(line.runner.keyDelay, std::chrono::milliseconds(20));
    EXPECT_TRUE(line.simulator.logBytes);
    EXPECT_FALSE(parseCommandLine({}).headless);
    EXPECT_TRUE(parseCommandLine({"--headless"}).headless);
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
}

TEST(CommandLineOptions, WrongOptionsAreRefused) {
    // Each is refused with UsageError: an unknown option, an option missing its value, a value
    // that is not a whole number or lies out of range, and a bare word without the leading dashes.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "x"},
        {"--seed", "-1"},
        {"--first-sequence", "100000"},
        {"--wait-limit", "1.5"},
        {"--script"},
        {"headless"},
    };
    for (const auto& arguments : cases)
        EXPECT_THROW(parseCommandLine(arguments), UsageError) << arguments[0];
}

} // namespace
