#include "app/qt/WindowsInsideScreen.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace app {

namespace {

// The frame's width on each side as far as the platform knows it before the window is on screen.
QMargins frameOf(const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The start of a length placed inside [first, first + room), kept at first when it is longer.
int placedWithin(int start, int length, int first, int room) {
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

void fitIntoAvailableArea(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    const QSize fitted = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (fitted != window.size())
        window.resize(fitted);
    const QSize outer = fitted.grownBy(frame);
    // A window nobody placed opens over the middle of its parent's window, or of the screen.
    QPoint corner = window.frameGeometry().topLeft();
    if (!window.testAttribute(Qt::WA_Moved)) {
        const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        const QRect over = parent && parent->isVisible() ? parent->frameGeometry() : area;
        corner = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    window.move(placedWithin(corner.x(), outer.width(), area.left(), area.width()),
                placedWithin(corner.y(), outer.height(), area.top(), area.height()));
}

bool WindowsInsideScreen::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped, so it opens where it fits.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::SplashScreen)
            fitIntoAvailableArea(*widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
