/*
 * Linux side of the front request. The listener binds a Unix stream socket at the program
 * directory's front socket path, and a Qt socket notifier calls takeKnocks when connections are
 * waiting. A second start only connects and closes, so a knock carries no data. Each failure to
 * set up the socket is logged and leaves the station running without it.
 */
#include "app/qt/FrontRequest.h"
#include "framework/Log.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {

namespace {

// False when the path does not fit a socket address.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The address is zeroed first and the path must be strictly shorter than sun_path, so a
    // terminating zero always remains.
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    return true;
}

sockaddr* asGeneric(sockaddr_un& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

void logNoSocket(const std::string& path, const std::string& why) {
    framework::log(framework::LogTopic::Operator, framework::LogLevel::Warning,
                   [&] { return "no front request socket " + path + ": " + why; });
}

} // namespace

FrontRequestListener::FrontRequestListener(const std::string& appDir, QWidget& window)
    : appDir_(appDir), window_(window), path_(appDir + kFrontSocketName) {
    sockaddr_un address;
    if (!socketAddress(path_, address)) {
        logNoSocket(path_, "path too long");
        return;
    }
    // Non-blocking, so the accept loop in takeKnocks stops once the waiting connections are used
    // up, instead of stalling the window.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        logNoSocket(path_, std::strerror(errno));
        return;
    }
    ::unlink(path_.c_str());
    // Only the user's own programs may knock (connecting needs write permission on the file).
    if (::bind(fd, asGeneric(address), sizeof address) != 0 || ::chmod(path_.c_str(), 0600) != 0 ||
        ::listen(fd, 4) != 0) {
        logNoSocket(path_, std::strerror(errno));
        ::close(fd);
        return;
    }
    fd_ = fd;
    listening_ = true;
    // Made only after listen succeeds; the notifier fires on the main thread when the socket
    // becomes readable.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { takeKnocks(); });
}

FrontRequestListener::~FrontRequestListener() {
    if (fd_ < 0)
        return;
    // The notifier goes first so it never watches a closed descriptor; the socket file is then
    // removed, so later knocks find no one listening.
    notifier_.reset();
    ::close(fd_);
    ::unlink(path_.c_str());
}

void FrontRequestListener::takeKnocks() {
    bool knocked = false;
    // Several quick starts leave several waiting connections; all of them are taken and closed,
    // and the window is raised once.
    for (int knock; (knock = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(knock);
        knocked = true;
    }
    if (knocked)
        bringToFront();
}

void FrontRequestListener::bringToFront() {
    // Only the minimized flag is cleared, so a maximized or full-screen window stays that way, and
    // activation is asked for.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

bool askRunningStationToFront(const std::string& appDir) {
    sockaddr_un address;
    if (!socketAddress(appDir + kFrontSocketName, address))
        return false;
    // Blocking, unlike the listener's socket, so connect gives a final answer rather than a
    // pending one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket nobody listens on any more refuses at once.
    const bool heard = ::connect(fd, asGeneric(address), sizeof address) == 0;
    ::close(fd);
    return heard;
}

} // namespace app
