/*
 * Tests FreedesktopKeepAwake, and the TSystemCritical guard that drives it, against a private
 * dbus-daemon on which fake logind and screen-saver objects answer. The guard's first
 * SetBusy(true) should take a logind sleep:idle block inhibitor and a screen-saver cookie, and
 * SetBusy(false) should release both. The logind release is seen when the fake's pipe read end
 * reaches end-of-file. The screen-saver release is seen in the fake's recorded calls. With no bus
 * at all, requests must return and hold nothing.
 */
#include "app/SystemCritical.h"
#include "app/qt/FreedesktopKeepAwake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

// logind's manager as far as the inhibitor goes: each Inhibit hands out the write end of a
// pipe and keeps the read end, which sees end-of-file once every copy of the handed-out
// descriptor is closed.
class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogin() override {
        // readEnd stays -1 when Inhibit never ran or pipe failed, and then nothing is closed.
        if (readEnd >= 0)
            ::close(readEnd);
    }
    // Inhibit runs on the services thread while the test reads whats on its own thread, so both
    // sides take this lock. readEnd is atomic for the same reason.
    std::mutex mutex;
    QStringList whats;
    std::atomic<int> readEnd{-1};

public Q_SLOTS:
    // Has the shape of logind's Inhibit(what, who, why, mode). Who and why are ignored, and what
    // and mode are recorded as one string such as sleep:idle/block.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString&, const QString&,
                                    const QString& mode) {
        std::lock_guard lock(mutex);
        whats << what + "/" + mode;
        int fds[2];
        if (::pipe(fds) != 0)
            return {};
        readEnd = fds[0];
        // After fds[1] is closed here, the duplicate held by handedOut is the only write end left.
        // Once the station closes the copy it received, the read end sees end-of-file.
        QDBusUnixFileDescriptor handedOut(fds[1]); // keeps a copy of its own
        ::close(fds[1]);
        return handedOut;
    }
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    std::mutex mutex;
    QStringList calls;

public Q_SLOTS:
    // Always answers with cookie 42, so the test can check that UnInhibit gets the same cookie
    // back.
    uint Inhibit(const QString& application, const QString&) {
        std::lock_guard lock(mutex);
        calls << "Inhibit " + application;
        return 42;
    }
    void UnInhibit(uint cookie) {
        std::lock_guard lock(mutex);
        calls << "UnInhibit " + QString::number(cookie);
    }
};

// Whether the far end of the pipe is gone (every copy of the inhibitor descriptor closed).
bool inhibitorReleased(int readEnd, int waitMs) {
    pollfd fd{readEnd, POLLIN, 0};
    // On a pipe with no writer left, the read end is readable at end-of-file, so poll returns 1.
    // It returns 0 on timeout, and a zero wait checks without blocking.
    return ::poll(&fd, 1, waitMs) == 1;
}

// A private message bus with fake logind and screen-saver services answering on a thread of
// their own, so the station's blocking calls from this thread get their replies.
class KeepAwakeBusTest : public ::testing::Test {
protected:
    // Skips rather than fails where no dbus-daemon exists. Because of --print-address=1, the
    // daemon prints its address as its first stdout line.
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        // The fakes are moved onto a running thread of their own before being exported. Their
        // slots then answer there while the test thread blocks in synchronous D-Bus calls.
        services.start();
        login.moveToThread(&services);
        screenSaver.moveToThread(&services);
        QDBusConnection serviceBus = QDBusConnection::connectToBus(address, "services");
        ASSERT_TRUE(serviceBus.registerService("org.freedesktop.login1"));
        ASSERT_TRUE(serviceBus.registerService("org.freedesktop.ScreenSaver"));
        ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/login1", &login,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/ScreenSaver", &screenSaver,
                                              QDBusConnection::ExportAllSlots));
    }
    // Both named connections are dropped first, then the services thread stops, and only then is
    // the daemon ended.
    void TearDown() override {
        QDBusConnection::disconnectFromBus("services");
        QDBusConnection::disconnectFromBus("station");
        services.quit();
        services.wait();
        // After a skip in SetUp the daemon was never started, so there is nothing to terminate.
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
    }

    QProcess bus;
    QString address;
    QThread services;
    FakeLogin login;
    FakeScreenSaver screenSaver;
};

TEST_F(KeepAwakeBusTest, GuardHoldsBothInhibitorsExactlyWhileOn) {
    QDBusConnection station = QDBusConnection::connectToBus(address, "station");
    ASSERT_TRUE(station.isConnected());
    app::FreedesktopKeepAwake request(station, station, "TAMLOR UF-300 adatgyűjtő");
    app::TSystemCritical guard(&request);

    guard.SetBusy(true);
    // A second busy must not ask again, so whats holds exactly one entry.
    guard.SetBusy(true);
    EXPECT_TRUE(request.holdsSleepInhibitor());
    EXPECT_TRUE(request.holdsScreenSaverInhibit());
    {
        std::lock_guard lock(login.mutex);
        EXPECT_EQ(login.whats, QStringList{"sleep:idle/block"}) << "asked once";
    }
    ASSERT_GE(login.readEnd.load(), 0);
    // With a zero wait the write end is still held, so nothing may be readable yet.
    EXPECT_FALSE(inhibitorReleased(login.readEnd, 0));

    guard.SetBusy(false);
    EXPECT_FALSE(request.holdsSleepInhibitor());
    EXPECT_FALSE(request.holdsScreenSaverInhibit());
    // Gives the station up to five seconds to close its copy of the descriptor after release.
    EXPECT_TRUE(inhibitorReleased(login.readEnd, 5000));
    std::lock_guard lock(screenSaver.mutex);
    EXPECT_EQ(screenSaver.calls, (QStringList{"Inhibit TAMLOR UF-300 adatgyűjtő", "UnInhibit 42"}));
}

TEST(KeepAwakeTest, WithoutBusesNothingFails) {
    // A name that was never connected yields an unconnected QDBusConnection, so every call through
    // it fails.
    QDBusConnection none("no-such-connection");
    app::FreedesktopKeepAwake request(none, none, "x");
    // Both requests only have to return, and neither inhibitor is held afterwards.
    request.request(true);
    EXPECT_FALSE(request.holdsSleepInhibitor());
    EXPECT_FALSE(request.holdsScreenSaverInhibit());
    request.request(false);
}

} // namespace

#include "KeepAwakeTest.moc"
