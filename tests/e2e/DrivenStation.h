#pragma once

// How the tests and benchmarks start di300 worked by the preloaded window driver.

#include <cstdlib>
#include <map>
#include <string>

namespace e2e {

// The offscreen station on appDir, its window worked by the driver library playing script and
// writing what it did to log.
inline std::map<std::string, std::string> drivenStationEnvironment(const std::string& appDir,
                                                                   const std::string& driverLibrary,
                                                                   const std::string& script,
                                                                   const std::string& log) {
    return {{"DI300_APPDIR", appDir},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"LD_PRELOAD", driverLibrary},
            {"DI300_DRIVER_SCRIPT", script},
            {"DI300_DRIVER_LOG", log}};
}

// An address-sanitized station refuses a preloaded library ahead of its runtime unless told to
// let it be; the caller's own options are kept.
inline std::string asanOptionsAllowingPreload() {
    std::string options = "verify_asan_link_order=0";
    if (const char* inherited = std::getenv("ASAN_OPTIONS"))
        options = std::string(inherited) + ":" + options;
    return options;
}

} // namespace e2e
