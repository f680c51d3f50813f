/*
 * The build without an archive client opens no archive and offers no period sources. When
 * di300.ini names an archive connection anyway, it shows one archive line, marked as a problem,
 * saying so.
 */
#include "app/DayArchive.h"
#include "serial/ProfileFile.h"

namespace app {

std::unique_ptr<DayArchive> openDayArchive(const std::string& appDir,
                                           std::function<void(const ArchiveLine&)> show) {
    if (!serial::ReadProfileString(appDir + "di300.ini", "Archive", "Connection", "").empty())
        show({"Archívum: ez a változat nem tud az archívumba küldeni; a napokat a "
              "di300-archive push küldheti el egy másik gépről.",
              true});
    return nullptr;
}

std::vector<PeriodSourceChoice> archivePeriodSources(const std::string&) {
    return {};
}

} // namespace app
