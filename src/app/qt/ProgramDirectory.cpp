#include "app/qt/ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace app {

namespace {
std::string fileSystemBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Where a user's program data goes: XDG_DATA_HOME as set (the choice applies its rules), or
// the local application data folder on Windows.
std::string userDataHome() {
#ifdef _WIN32
    return fileSystemBytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#else
    return qgetenv("XDG_DATA_HOME").toStdString();
#endif
}
} // namespace

DataFolderChoice chooseProgramDirectory() {
    return chooseDataFolder({
        qgetenv("DI300_APPDIR").toStdString(),
        fileSystemBytes(QCoreApplication::applicationDirPath()),
        userDataHome(),
        fileSystemBytes(QDir::homePath()),
    });
}

std::string installedCategoryTemplate() {
#ifdef _WIN32
    // The Windows program folder holds di300.exe with share\seuropk.txt below it.
    return fileSystemBytes(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/share/seuropk.txt"));
#else
    // bin/di300 beside share/di300/, wherever the package or `cmake --install` put them.
    return fileSystemBytes(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/di300/seuropk.txt"));
#endif
}

} // namespace app
