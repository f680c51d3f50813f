/*
 * Builds the version text "major.minor" from the build's two macros, for example 3 and 12 give
 * "3.12", or the empty text when either macro is undefined.
 */
#include "app/VersionText.h"

namespace app {

std::string formatVersionText(std::optional<ProgramVersion> version) {
    if (!version)
        return {};
    return std::to_string(version->major) + "." + std::to_string(version->minor);
}

std::string GetVersionText() {
#if defined(STATION_VERSION_MAJOR) && defined(STATION_VERSION_MINOR)
    return formatVersionText(ProgramVersion{STATION_VERSION_MAJOR, STATION_VERSION_MINOR});
#else
    return formatVersionText(std::nullopt);
#endif
}

} // namespace app
