#pragma once

#include "app/DataFolder.h"

#include <memory>
#include <string>

class QSocketNotifier;
class QWidget;

namespace app {

// A second start on a program directory brings the running station's window to the front, as
// single-instance desktop programs do. On Linux the station listens on a local socket in its
// program directory, and the second start knocks there before it ends (a socket of the
// system's own; Qt's network library would bring TLS and proxy libraries along for it). On
// Windows the station writes down its window there instead (FrontWindow.h), and the second
// start raises it itself, as only the program the user just started may. Either way the file
// is kFrontSocketName.

// Listens (or has its window written down) while it lives; each knock shows the window,
// restores it when minimized and raises it. Only the station that holds the program
// directory's lock may listen: a socket a crashed station left behind is replaced. Where no
// socket can be made (a path too long for one, a file system without them) the station runs
// without it.
class FrontRequestListener {
public:
    FrontRequestListener(const std::string& appDir, QWidget& window);
    ~FrontRequestListener();
    FrontRequestListener(const FrontRequestListener&) = delete;
    FrontRequestListener& operator=(const FrontRequestListener&) = delete;

    bool listening() const { return listening_; }

private:
    std::string appDir_;
    bool listening_ = false;
#ifndef _WIN32
    void takeKnocks();
    void bringToFront();

    QWidget& window_;
    std::string path_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
#endif
};

// Knocks at the station running on appDir; true when it was heard.
bool askRunningStationToFront(const std::string& appDir);

} // namespace app
