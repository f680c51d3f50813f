#pragma once

#include "app/KeepAwake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <optional>

namespace app {

// Keeps a Linux desktop awake: a logind "sleep:idle" inhibitor on the system bus (held as
// long as its file descriptor stays open) and the screen saver's inhibit on the session
// bus. Where a bus or a service is missing, that half is simply not requested.
class FreedesktopKeepAwake : public KeepAwake {
public:
    FreedesktopKeepAwake(QDBusConnection systemBus, QDBusConnection sessionBus,
                         QString who = QString());
    // The computer's own buses; needs the application object.
    FreedesktopKeepAwake();
    ~FreedesktopKeepAwake() override;

    void request(bool busy) override;

    bool holdsSleepInhibitor() const { return sleepInhibitor_.isValid(); }
    bool holdsScreenSaverInhibit() const { return screenSaverCookie_.has_value(); }

private:
    void acquire();
    void release();

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    QString who_;
    QDBusUnixFileDescriptor sleepInhibitor_;
    std::optional<uint> screenSaverCookie_;
};

} // namespace app
