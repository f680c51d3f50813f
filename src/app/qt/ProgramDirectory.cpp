#include "app/qt/ProgramDirectory.h"

#include <QCoreApplication>
#include <QFile>

namespace app {

std::string programDirectory() {
    QByteArray directory = qgetenv("DI300_APPDIR");
    if (directory.isEmpty())
        directory = QFile::encodeName(QCoreApplication::applicationDirPath());
    if (!directory.endsWith('/'))
        directory += '/';
    return directory.toStdString();
}

} // namespace app
