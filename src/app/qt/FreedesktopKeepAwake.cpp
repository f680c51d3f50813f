/*
 * Holds the two desktop inhibits while the station is busy: request(true) takes whichever one is
 * missing, and request(false) and the destructor drop both. Each bus call blocks for at most
 * kCallTimeoutMs. A failed or refused call leaves that half unheld, and it is tried again on the
 * next request(true).
 */
#include "app/qt/FreedesktopKeepAwake.h"

#include "app/qt/ApplicationTitle.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace app {

namespace {

// A bus that does not answer must not freeze the window for long.
constexpr int kCallTimeoutMs = 2000;
const QString kReason = QStringLiteral("Kommunikáció a minősítő műszerrel");

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

} // namespace

// An empty who falls back to the application title, which is the name given with each inhibit
// request.
FreedesktopKeepAwake::FreedesktopKeepAwake(QDBusConnection systemBus, QDBusConnection sessionBus,
                                           QString who)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)),
      who_(who.isEmpty() ? applicationTitle() : std::move(who)) {}

FreedesktopKeepAwake::FreedesktopKeepAwake()
    : FreedesktopKeepAwake(QDBusConnection::systemBus(), QDBusConnection::sessionBus()) {}

FreedesktopKeepAwake::~FreedesktopKeepAwake() {
    release();
}

void FreedesktopKeepAwake::request(bool busy) {
    if (busy)
        acquire();
    else
        release();
}

void FreedesktopKeepAwake::acquire() {
    // A valid descriptor means the inhibitor is already held, so repeated busy requests do not
    // stack inhibitors.
    if (systemBus_.isConnected() && !sleepInhibitor_.isValid()) {
        QDBusReply<QDBusUnixFileDescriptor> reply =
            call(systemBus_, QStringLiteral("org.freedesktop.login1"),
                 QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"),
                 {QStringLiteral("sleep:idle"), who_, kReason, QStringLiteral("block")});
        if (reply.isValid())
            sleepInhibitor_ = reply.value();
    }
    // Likewise, a stored cookie means the screen saver is already inhibited.
    if (sessionBus_.isConnected() && !screenSaverCookie_) {
        QDBusReply<uint> reply = call(sessionBus_, QStringLiteral("org.freedesktop.ScreenSaver"),
                                      QStringLiteral("/org/freedesktop/ScreenSaver"),
                                      QStringLiteral("org.freedesktop.ScreenSaver"),
                                      QStringLiteral("Inhibit"), {who_, kReason});
        if (reply.isValid())
            screenSaverCookie_ = reply.value();
    }
}

void FreedesktopKeepAwake::release() {
    // Closing our copy of the descriptor ends the logind inhibitor at once.
    sleepInhibitor_ = QDBusUnixFileDescriptor();
    // UnInhibit needs the cookie that Inhibit returned. The cookie is forgotten afterwards even
    // when the call fails or the bus is gone.
    if (screenSaverCookie_ && sessionBus_.isConnected())
        call(sessionBus_, QStringLiteral("org.freedesktop.ScreenSaver"),
             QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"),
             {QVariant::fromValue(*screenSaverCookie_)});
    screenSaverCookie_.reset();
}

} // namespace app
