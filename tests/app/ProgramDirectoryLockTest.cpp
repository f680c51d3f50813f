#include "app/ProgramDirectoryLock.h"

#include "TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using State = app::ProgramDirectoryLock::State;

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
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path() + "missing/").state(), State::Unavailable);
}

TEST(ProgramDirectoryLock, AStationKilledOnTheSpotDoesNotBlockTheNextStart) {
    testing_support::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t station = ::fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
        const app::ProgramDirectoryLock held(dir.path());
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
    EXPECT_EQ(app::ProgramDirectoryLock(dir.path()).state(), State::Held);
}

TEST(ProgramDirectoryLock, TheMessageNamesTheFolder) {
    const std::string text = app::stationAlreadyRunsMessage("/srv/vagohid/");
    EXPECT_NE(text.find("már fut"), std::string::npos) << text;
    EXPECT_NE(text.find("/srv/vagohid/"), std::string::npos) << text;
}

} // namespace
