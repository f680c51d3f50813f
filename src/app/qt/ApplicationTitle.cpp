#include "app/qt/ApplicationTitle.h"

#include <QGuiApplication>

namespace app {

namespace {
QString& storedTitle() {
    static QString title = kStationTitle;
    return title;
}
} // namespace

void setApplicationTitle(const QString& title) {
    storedTitle() = title;
    // The desktop groups and names the program's windows by this.
    QGuiApplication::setApplicationName(title);
}

QString applicationTitle() {
    return storedTitle();
}

} // namespace app
