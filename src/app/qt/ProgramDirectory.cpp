#include "app/qt/ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace app {

namespace {
std::string fileSystemBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
} // namespace

DataFolderChoice chooseProgramDirectory() {
    return chooseDataFolder({
        qgetenv("DI300_APPDIR").toStdString(),
        fileSystemBytes(QCoreApplication::applicationDirPath()),
        qgetenv("XDG_DATA_HOME").toStdString(),
        fileSystemBytes(QDir::homePath()),
    });
}

std::string installedCategoryTemplate() {
    // bin/di300 beside share/di300/, wherever the package or `cmake --install` put them.
    return fileSystemBytes(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/di300/seuropk.txt"));
}

} // namespace app
