/*
 * Registers every font file under the ":/di300/fonts" resource folder with Qt's font database and
 * makes the carried sans family the application's font. A file that fails to load is only logged,
 * and the remaining files are still tried.
 */
#include "framework/qt/StationFonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace framework {

namespace {
Q_LOGGING_CATEGORY(fontLog, "di300.font")
} // namespace

void installStationFonts() {
    QDirIterator fonts(QStringLiteral(":/di300/fonts"));
    while (fonts.hasNext()) {
        const QString file = fonts.next();
        if (QFontDatabase::addApplicationFont(file) < 0)
            qCWarning(fontLog) << "cannot load" << file;
    }
    QFont font = QGuiApplication::font();
    // Only the family list is replaced; the platform font's size, read just above, is kept.
    font.setFamilies({kStationSans});
    QGuiApplication::setFont(font);
}

} // namespace framework
