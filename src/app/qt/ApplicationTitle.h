#pragma once

#include <QString>

namespace app {

// The application's title: the caption of the standard error box and the name the station
// gives the desktop. Kept apart from Qt's display name, which Qt would append to every
// window caption.
inline const QString kStationTitle = QStringLiteral("TAMLOR UF-300 adatgyűjtő");

void setApplicationTitle(const QString& title);

// The name of the station's desktop entry (di300.desktop): the window system matches the
// windows to the entry by it.
inline const QString kDesktopEntryName = QStringLiteral("di300");
// The station's icon on every window, and its windows tied to its desktop entry.
void applyDesktopIdentity();
QString applicationTitle();

} // namespace app
