#include "framework/qt/StationFonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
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
    // The names the windows and the day report ask for, and the setup dialog's old system font.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace framework
