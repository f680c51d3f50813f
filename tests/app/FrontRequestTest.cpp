/*
 * Tests the knock that brings a running station forward. FrontRequestListener listens on a Unix
 * socket named kFrontSocketName in the given folder and restores and raises its window when
 * askRunningStationToFront connects. The asker returns false when nobody listens. The socket file
 * must be readable and writable by its owner only, a stale file is taken over, and the file is
 * removed when the listener is destroyed.
 */
#include "app/qt/FrontRequest.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;

// Runs the event loop until the condition holds, or gives up after many rounds.
template <typename Condition> bool processEventsUntil(Condition condition) {
    // Up to 500 rounds, each processing events for at most 10 ms. The final check tells the caller
    // whether the condition was met.
    for (int round = 0; round < 500 && !condition(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// What a station killed on the spot leaves: a socket file nobody listens on.
void leaveDeadSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps the last byte as the terminator, and a longer path is cut.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // Bind creates the socket file. Closing without listen leaves the file with no listener behind
    // it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(FrontRequestTest, AKnockRestoresAndRaisesTheMinimizedWindow) {
    TempDir dir;
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(processEventsUntil([&] { return window.isMinimized(); }));
    app::FrontRequestListener listener(dir.path(), window);
    ASSERT_TRUE(listener.listening());
    EXPECT_EQ(std::filesystem::status(dir.path() + app::kFrontSocketName).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EXPECT_TRUE(app::askRunningStationToFront(dir.path()));
    EXPECT_TRUE(processEventsUntil([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
}

TEST(FrontRequestTest, NobodyListensWithoutARunningStation) {
    TempDir dir;
    EXPECT_FALSE(app::askRunningStationToFront(dir.path()));
    // A leftover socket file with no listener must also give false.
    leaveDeadSocket(dir.path() + app::kFrontSocketName);
    EXPECT_FALSE(app::askRunningStationToFront(dir.path()));
}

TEST(FrontRequestTest, ASocketACrashedStationLeftIsTakenOverAndRemovedAtTheEnd) {
    TempDir dir;
    const std::string socket = dir.path() + app::kFrontSocketName;
    leaveDeadSocket(socket);
    QWidget window;
    {
        app::FrontRequestListener listener(dir.path(), window);
        EXPECT_TRUE(listener.listening());
        EXPECT_TRUE(app::askRunningStationToFront(dir.path()));
        EXPECT_TRUE(processEventsUntil([&] { return window.isVisible(); }));
    }
    // The listener's scope has ended, so its socket file must be gone.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

} // namespace
