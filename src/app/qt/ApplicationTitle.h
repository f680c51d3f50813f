#pragma once

#include <QString>

namespace app {

// The application's title: the caption of the standard error box and the name the station
// gives the desktop. Kept apart from Qt's display name, which Qt would append to every
// window caption.
inline const QString kStationTitle = QStringLiteral("TAMLOR UF-300 adatgyűjtő");

void setApplicationTitle(const QString& title);
QString applicationTitle();

} // namespace app
