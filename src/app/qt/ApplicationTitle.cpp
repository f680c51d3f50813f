#include "app/qt/ApplicationTitle.h"

#include <QGuiApplication>
#include <QIcon>

// The resources of a static library are brought in by name, outside any namespace.
static void loadStationIcons() {
    Q_INIT_RESOURCE(StationIcons);
}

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

void applyDesktopIdentity() {
    loadStationIcons();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/di300/di300-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(kDesktopEntryName);
}

} // namespace app
