/*
 * Checks the program-directory lock: one holder per folder at a time, release when the holder ends
 * or its process dies, Unavailable for a folder that does not exist, and the wording of the
 * "already running" message. On Windows, the holder that gets killed is this same test binary,
 * started again with a gtest filter and an environment variable naming the folder. Elsewhere, a
 * forked child holds the lock and reports over a pipe before it is killed with SIGKILL.
 */
#include "app/ProgramDirectoryLock.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <cstdlib>
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using State = app::ProgramDirectoryLock::State;

// Inside the block, a second lock on the same folder reports HeldElsewhere even though it comes
// from the same process, while a different folder locks on its own; leaving the block destroys
// first, so the lock at the end is Held again.
TEST(ProgramDirectoryLock, OneStationPerDirectoryUntilItEnds) {
    testing_support::TempDir dir;
    testing_support::TempDir other;
    {
        const app::ProgramDirectoryLock first(dir.path());
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::HeldElsewhere);
        EXPECT_EQ(app::ProgramDirectoryLock(other.path()).state(), State::Held);
    }
    // The file stays behind; only the lock on it counts.
    EXPECT_TRUE(std::filesystem::exists(dir.file(app::ProgramDirectoryLock::kFileName)));
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::Held);
    // A folder that does not exist gives Unavailable, a state kept apart from HeldElsewhere.
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path() + "missing/").state(), State::Unavailable);
}

#ifdef _WIN32

// The variable is set only around CreateProcessA, so when the parent runs HolderUntilKilled
// itself, that test finds it unset and skips.
constexpr const char* kHolderVariable = "STATION_LOCK_HOLDER_DIR";

// Not a test of its own: the station the next test starts as a second process of this program
// and kills on the spot. Without the variable it has nothing to hold.
TEST(ProgramDirectoryLock, HolderUntilKilled) {
    const char* directory = std::getenv(kHolderVariable);
    if (!directory)
        GTEST_SKIP() << "runs only as the killed station of the next test";
    // The test may be looking at the same moment; the lock goes to whoever asks last.
    for (;;) {
        const app::ProgramDirectoryLock held(directory);
        // Once it holds the lock, the child sleeps forever, so only TerminateProcess ends it;
        // otherwise it tries again every 10 ms.
        if (held.state() == State::Held)
            ::Sleep(INFINITE);
        ::Sleep(10);
    }
}

TEST(ProgramDirectoryLock, AStationKilledOnTheSpotDoesNotBlockTheNextStart) {
    testing_support::TempDir dir;
    char self[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string command =
        "\"" + std::string(self) + "\" --gtest_filter=ProgramDirectoryLock.HolderUntilKilled";
    ::SetEnvironmentVariableA(kHolderVariable, dir.path().c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION station{};
    // The child inherits the variable set just before this call; clearing it right after keeps it
    // out of the parent's later tests.
    const bool started = ::CreateProcessA(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &startup, &station);
    ::SetEnvironmentVariableA(kHolderVariable, nullptr);
    ASSERT_TRUE(started);
    State seen = State::Held;
    // Polls at most 2000 times, 10 ms apart (about 20 s), until the child holds the lock; seen
    // starts as Held, so a child that never takes the lock fails the check below.
    for (int attempt = 0; attempt < 2000 && seen != State::HeldElsewhere; ++attempt) {
        ::Sleep(10);
        seen = app::ProgramDirectoryLock(dir.path()).state();
    }
    EXPECT_EQ(seen, State::HeldElsewhere);
    ::TerminateProcess(station.hProcess, 9);
    ::WaitForSingleObject(station.hProcess, INFINITE);
    ::CloseHandle(station.hProcess);
    ::CloseHandle(station.hThread);
    // The process was killed rather than left to run its destructor, so Held here shows that the
    // lock goes away with the process.
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::Held);
}

#else

TEST(ProgramDirectoryLock, AStationKilledOnTheSpotDoesNotBlockTheNextStart) {
    testing_support::TempDir dir;
    // The pipe lets the parent wait until the child has tried the lock, so the HeldElsewhere check
    // cannot run before the child holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t station = ::fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
        const app::ProgramDirectoryLock held(dir.path());
        // 'H' means the child holds the lock; anything else sends 'x', which the parent's check
        // turns into a failure.
        const char state = held.state() == State::Held ? 'H' : 'x';
        (void)!::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(state, 'H');
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::HeldElsewhere);
    ::kill(station, SIGKILL);
    ::waitpid(station, nullptr, 0);
    // SIGKILL skips the child's destructor, so a fresh lock succeeding shows that the lock ended
    // with the process.
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::Held);
}

#endif

TEST(ProgramDirectoryLock, TheMessageNamesTheFolder) {
    // The message must carry the phrase "már fut" and the folder exactly as it was passed in.
    const std::string text = app::stationAlreadyRunsMessage("/srv/vagohid/");
    EXPECT_NE(text.find("már fut"), std::string::npos) << text;
    EXPECT_NE(text.find("/srv/vagohid/"), std::string::npos) << text;
}

} // namespace
