#pragma once

#include <QString>

namespace framework {

// The fonts the program carries (Liberation Sans and Liberation Mono, the metric twins of Arial
// and Courier New, which the windows and the day report were laid out with), so windows and
// PDFs look the same on Linux, on Windows and under Wine, whatever fonts the PC has.
inline const QString kStationSans = QStringLiteral("Liberation Sans");
inline const QString kStationMono = QStringLiteral("Liberation Mono");

// Loads the carried fonts and makes the sans one the application's font, at the size the
// platform gives. Needs a QGuiApplication.
void installStationFonts();

} // namespace framework
