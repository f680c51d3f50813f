#pragma once

#include <QObject>

class QWidget;

namespace app {

// Moves and, where it must, shrinks a window so that it lies inside the available area of its
// screen (the screen without its panels and docks); never below the window's minimum size.
void fitIntoAvailableArea(QWidget& window);

// Installed on the application, fits every window as it opens: on a small screen or with a large
// font no window reaches past the screen's edges.
class WindowsInsideScreen : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace app
