#include "app/DayArchive.h"
#include "archive/ArchiveSender.h"
#include "archive/ArchiveSettings.h"

namespace app {

namespace {

class PostgresDayArchive : public DayArchive {
public:
    PostgresDayArchive(const std::string& appDir, const std::string& connection,
                       std::function<void(const ArchiveLine&)> show)
        : sender_(appDir, connection, [show = std::move(show)](const archive::ArchiveState& state) {
              using Kind = archive::ArchiveState::Kind;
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

} // namespace app
