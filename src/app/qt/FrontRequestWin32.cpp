/*
 * Windows side: the listener records the window's native handle under the program directory, and a
 * second start brings that recorded window forward itself.
 */
#include "app/FrontWindow.h"
#include "app/qt/FrontRequest.h"

#include <QWidget>

namespace app {

FrontRequestListener::FrontRequestListener(const std::string& appDir, QWidget& window)
    : appDir_(appDir),
      listening_(publishFrontWindow(appDir, reinterpret_cast<void*>(window.winId()))) {}

FrontRequestListener::~FrontRequestListener() {
    // Withdrawn only when publishing succeeded.
    if (listening_)
        withdrawFrontWindow(appDir_);
}

bool askRunningStationToFront(const std::string& appDir) {
    return bringPublishedWindowToFront(appDir);
}

} // namespace app
