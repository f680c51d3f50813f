#pragma once

namespace framework {

// Loads the fonts the program carries (Liberation Sans and Liberation Mono, the metric twins of
// Arial and Courier New) and lets them stand in for those names where the system has none, as
// under Wine or on a bare desktop, so windows and PDFs are laid out alike everywhere. Needs a
// QGuiApplication.
void installStationFonts();

} // namespace framework
