/*
 * The build with an archive client. A di300.ini that names a connection gets a PostgresDayArchive,
 * which wraps an archive::ArchiveSender started in its constructor and hands each processed day to
 * it, turning the sender's states into archive lines for the main window. archivePeriodSources
 * reads the same connection and offers the whole archive, plus this station's part when a serial
 * number is configured.
 */
#include "app/DayArchive.h"
#include "archive/ArchivePeriodSource.h"
#include "archive/ArchiveSender.h"
#include "archive/ArchiveSettings.h"
#include "framework/Cp1250.h"

namespace app {

namespace {

class PostgresDayArchive : public DayArchive {
public:
    PostgresDayArchive(const std::string& appDir, const std::string& connection,
                       std::function<void(const ArchiveLine&)> show)
        : sender_(appDir, connection, [show = std::move(show)](const archive::ArchiveState& state) {
              using Kind = archive::ArchiveState::Kind;
              // Only an unreachable or refusing archive marks the line as a problem; every other
              // state is shown as plain text.
              show({state.text, state.kind == Kind::Unreachable || state.kind == Kind::Refused});
          }) {
        sender_.start();
    }

    void sendDay(std::chrono::year_month_day date) override { sender_.sendDay(date); }

private:
    archive::ArchiveSender sender_;
};

} // namespace

std::unique_ptr<DayArchive> openDayArchive(const std::string& appDir,
                                           std::function<void(const ArchiveLine&)> show) {
    const std::string connection = archive::archiveConnectionOf(appDir + "di300.ini");
    if (connection.empty())
        return nullptr;
    return std::make_unique<PostgresDayArchive>(appDir, connection, std::move(show));
}

std::vector<PeriodSourceChoice> archivePeriodSources(const std::string& appDir) {
    const std::string connection = archive::archiveConnectionOf(appDir + "di300.ini");
    if (connection.empty())
        return {};
    std::vector<PeriodSourceChoice> choices{
        {"az archívum: minden állomás", archive::archivePeriodSource(connection)}};
    const std::string serial = archive::configuredSerialOf(appDir + "di300.ini");
    // The serial is converted from CP1250 to UTF-8 only for the choice's name; the period source
    // receives it as read.
    if (!serial.empty())
        choices.push_back({"az archívum: ez az állomás (" + framework::cp1250ToUtf8(serial) + ")",
                           archive::archivePeriodSource(connection, serial)});
    return choices;
}

} // namespace app
