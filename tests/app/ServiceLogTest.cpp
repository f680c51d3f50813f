/*
 * Checks the service log that a technician reads. SetUp installs a log sink whose filter accepts
 * every topic and level, while its writer keeps only Port and Record lines, each prefixed "W " for
 * a warning and "I " otherwise. It then lays out the program directory, writes the settings file
 * and starts the station. The first test opens the ports, sends four frames through grade and
 * closes the ports again, expecting one line per port change and per record, in order. The second
 * test installs a sink that passes only warnings, and checks that framework::log never builds the
 * text of a message its filter refuses.
 */
#include "StationFixture.h"
#include "framework/Log.h"

#include <gmock/gmock.h>

using framework::LogLevel;
using framework::LogTopic;
using testing::ElementsAre;

namespace {

// The service log as a technician would read it: one line per port change and per record.
class ServiceLogTest : public app_test::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        // The first callable is asked before a line is built and the second receives the finished
        // line. The filter lets everything through, so the writer alone decides what lands in
        // lines.
        framework::setLogSink({[](LogTopic, LogLevel) { return true; },
                               [this](LogTopic topic, LogLevel level, const std::string& line) {
                                   if (topic == LogTopic::Port || topic == LogTopic::Record)
                                       lines.push_back((level == LogLevel::Warning ? "W " : "I ") +
                                                       line);
                               }});
        layOut();
        writeIni();
        start();
    }
    void TearDown() override {
        // The empty sink goes in before the base teardown frees the station, so lines written
        // while the station closes no longer reach a lambda that captured this.
        framework::setLogSink({});
        StationFixture::TearDown();
    }

    static std::string frame(int number) {
        std::string field = std::to_string(number);
        // Pads the number on the left to five columns: 7 becomes four spaces followed by 7, and
        // 1234 becomes one space followed by 1234.
        field.insert(0, 5 - field.size(), ' ');
        return "\x02"
               "24:03:15" +
               field + " 14:07:00  12.3 01 45.6 02 58.1 1\x03";
    }
    void grade(int number, const char* keys) {
        const std::size_t before = lines.size();
        // An empty key string types no weight, so the frame meets a pending weight still at its
        // zero value, and the log line then shows 00000.
        if (*keys) {
            displayPty.writeMaster(keys);
            ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight != "00000"; }));
        }
        terminalPty.writeMaster(frame(number));
        // Counting lines from before the call means each grade returns only once its own record
        // line, or a port line, has arrived.
        ASSERT_TRUE(loop.runUntil([&] { return lines.size() > before; }));
    }

    std::vector<std::string> lines;
};

TEST_F(ServiceLogTest, PortsAndEveryKindOfRecordOnOneLineEach) {
    station->btn_OpenClick();
    // The four frames give four different outcomes: a new number 7 with a typed weight, the same 7
    // again, a lower 5, and 8 with no weight, which is the only one logged as a warning.
    grade(7, "95.5\r");
    grade(7, "");
    grade(5, "");
    grade(8, "");
    station->btn_OpenClick();

    const std::string terminal = terminalPty.slavePath();
    const std::string display = displayPty.slavePath();
    // The display port opens before the terminal and also closes before it, and each port line
    // ends with the pseudo-terminal's slave path.
    EXPECT_THAT(lines, ElementsAre("I Kijelző nyitva: " + display, "I UF-300 nyitva: " + terminal,
                                   "I rekord 7, súly 095.5: új hasított test",
                                   "I rekord 7, súly 00000: ismételt, az utolsó sort cseréli",
                                   "I rekord 5, súly 00000: sorrenden kívüli, nem kerül a naplóba",
                                   "W rekord 8, súly 00000: súly nélkül, eldobva (14:07), "
                                   "nincs a naplóban",
                                   "I Kijelző zárul: " + display, "I UF-300 zárul: " + terminal));
}

TEST_F(ServiceLogTest, QuietLogBuildsNoLine) {
    framework::setLogSink(
        {[](LogTopic, LogLevel level) { return level == LogLevel::Warning; },
         [this](LogTopic, LogLevel, const std::string& line) { lines.push_back(line); }});
    bool built = false;
    // The lambda would set built only if the message were formatted; the filter refuses Info, so
    // it is never called.
    framework::log(LogTopic::Record, LogLevel::Info, [&] {
        built = true;
        return std::string("x");
    });
    EXPECT_FALSE(built);
    framework::log(LogTopic::Port, LogLevel::Warning, [] { return std::string("lost"); });
    // Only the warning reaches the writer, and it arrives with no "W " or "I " prefix because this
    // sink adds none.
    EXPECT_THAT(lines, ElementsAre("lost"));
}

} // namespace
