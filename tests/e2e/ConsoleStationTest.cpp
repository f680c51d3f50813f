// The console station as a program: what it does with arguments that do not fit, and how it
// ends after a device was lost.
#include "ChildProcess.h"
#include "PtyPair.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Each search resumes one character past the previous hit, so overlapping matches count: "aa" in
// "aaa" gives 2.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ConsoleStation, ArgumentsThatDoNotFitEndWithTheUsage) {
    TempDir dir;
    const std::string folder = dir.path() + "station";
    std::filesystem::create_directory(folder);
    // Remembers whether a lock already sat at the root, so the cleanup below removes only one this
    // test made.
    const bool rootHadLock = std::filesystem::exists("/di300.lock");
    // Each case should be refused with the usage text and exit code 2.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {folder},
        {"", "3"},
        {folder, "three"},
        {folder, "3x"},
        {folder, "-1"},
        {folder, "3", "soon"},
        {folder, "3", "0"},
        {folder, "3", "10", "extra"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> command{CONSOLE_PROGRAM};
        command.insert(command.end(), args.begin(), args.end());
        const std::string log = dir.path() + "console.log";
        e2e::ChildProcess console(command, {}, log);
        const std::string shown = testing::PrintToString(args);
        // The arguments and the log are printed with the failure, so a broken case names itself.
        EXPECT_EQ(console.waitFor(30s), 2) << shown << "\n" << readFile(log);
        EXPECT_NE(readFile(log).find("usage: di300-console <program-directory>"), std::string::npos)
            << shown << "\n"
            << readFile(log);
    }
    // Checked after all cases: no refused start may have created anything in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a refused start touched the folder";
    // A root lock that appeared only now means some start worked on "/". It is removed so later
    // runs do not find it and take it for a running station.
    if (!rootHadLock && std::filesystem::exists("/di300.lock")) {
        std::filesystem::remove("/di300.lock");
        ADD_FAILURE() << "an empty folder argument ran the station on /";
    }
}

// The instrument goes away mid-run: the station closes both ports and says so; its end closes
// them again, and must not open the display anew.
TEST(ConsoleStation, PortsALostDeviceClosedStayClosedAtTheEnd) {
    TempDir dir;
    testing_support::PtyPair instrument;
    testing_support::PtyPair display;
    std::filesystem::create_directory(dir.path() + "TERM");
    // The category list and the settings naming the slave ends of the two pseudo-terminals as the
    // ports.
    writeFile(dir.file("seuropk.txt"), "SA\r\nM1\r\n");
    writeFile(dir.file("di300.ini"), "[Terminal]\r\nPort=" + instrument.slavePath() +
                                         "\r\n[Display]\r\nPort=" + display.slavePath() +
                                         "\r\n[Site]\r\nHoldingCode=1234561\r\n");
    const std::string log = dir.file("console.log");
    e2e::ChildProcess console({CONSOLE_PROGRAM, dir.path(), "1", "3"}, {}, log);
    bool open = false;
    // Polls every 20 ms, at most 1500 times (about 30 s). It stops early once waitFor with no wait
    // returns a non-negative exit code, that is, once the station has already ended.
    for (int i = 0; i < 1500 && !open && console.waitFor(0ms) < 0; ++i) {
        std::this_thread::sleep_for(20ms);
        open = readFile(log).find("Terminal open") != std::string::npos;
    }
    ASSERT_TRUE(open) << readFile(log);
    // Closing the master end takes the instrument away from the station.
    instrument.closeMaster();
    bool closed = false;
    for (int i = 0; i < 1500 && !closed && console.waitFor(0ms) < 0; ++i) {
        std::this_thread::sleep_for(20ms);
        closed = readFile(log).find("Terminal closed") != std::string::npos;
    }
    ASSERT_TRUE(closed) << readFile(log);
    // No weight comes: it ends at its limit.
    EXPECT_EQ(console.waitFor(60s), 1) << readFile(log);
    const std::string said = readFile(log);
    // One "open" each shows that the end closed the ports again without reopening either of them.
    EXPECT_EQ(countOf(said, "Display open"), 1u) << said;
    EXPECT_EQ(countOf(said, "Terminal open"), 1u) << said;
}

} // namespace
