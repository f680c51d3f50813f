// The station without a window system: its composition on a plain main-thread loop, for a
// day's run on a machine where the windowed program cannot be built or shown (the Windows
// build under Wine). It opens the communication, runs until the weight journal holds the
// given number of lines, closes the communication and ends; messages go to standard error.
//
// Usage: di300-console <program-directory> <weight-journal-lines> [limit-seconds]; arguments
// that do not fit end it with exit code 2 and the usage.

#include "app/ProgramDirectoryLock.h"
#include "app/Station.h"
#include "app/SystemCritical.h"
#include "app/console/ConsoleArguments.h"
#include "app/console/ConsoleLoop.h"
#include "framework/Clock.h"
#include "framework/ErrorReport.h"
#include "instrument/JournalView.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Answers every question with No and every notice with OK, and writes the text down.
class ConsoleOperator : public framework::Operator {
public:
    int LocalizedMessageDlg(const std::string& text, framework::MessageKind,
                            framework::MessageButtons buttons) override {
        std::cerr << "di300-console: message: " << text << std::endl;
        return (buttons & framework::MessageButton::No) ? framework::mrNo : framework::mrOk;
    }
};

class ConsoleWindow : public app::StationWindow {
public:
    void setTerminalLed(bool on) override { log("Terminal", on); }
    void setDisplayLed(bool on) override { log("Display", on); }
    void setOpenButtonCaption(const std::string&) override {}
    void showSiteValues(const app::SiteValues&) override {}
    void showRecordNotice(const std::string& text) override {
        if (!text.empty())
            std::cerr << "di300-console: notice: " << text << std::endl;
    }
    std::string dateText() const override {
        if (date_ == framework::kNullDate)
            return "    .  .  ";
        char text[16];
        std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(date_.year()),
                      static_cast<unsigned>(date_.month()), static_cast<unsigned>(date_.day()));
        return text;
    }
    year_month_day clearDate() override { return date_ = framework::kNullDate; }
    year_month_day setDate(year_month_day date) override { return date_ = date; }

private:
    static void log(const char* port, bool on) {
        std::cerr << "di300-console: " << port << (on ? " open" : " closed") << std::endl;
    }
    year_month_day date_ = framework::kNullDate;
};

} // namespace

int main(int argc, char** argv) {
    const std::optional<app::ConsoleArguments> arguments =
        app::parseConsoleArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) {
        std::cerr << app::consoleUsage();
        return app::kConsoleUsageExitCode;
    }
    const std::string& appDir = arguments->appDir;

    // Two stations on one program directory would save over each other's journals.
    const app::ProgramDirectoryLock oneStation(appDir);
    if (oneStation.state() == app::ProgramDirectoryLock::State::HeldElsewhere) {
        std::cerr << "di300-console: " << app::stationAlreadyRunsMessage(appDir) << std::endl;
        return 1;
    }

    framework::setErrorReporter([](const std::string& message) {
        std::cerr << "di300-console: error: " << message << std::endl;
    });
    app::ConsoleLoop loop;
    framework::SystemClock clock;
    framework::SystemSleeper sleeper;
    ConsoleOperator person;
    app::TSystemCritical keepAwake;
    ConsoleWindow window;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weights;
    const app::StationServices services{loop, loop, clock, sleeper, person, keepAwake, appDir};
    bool reached = false;
    {
        app::Station station(services, window, grading, weights);
        station.closeDayFile = [] {};
        station.FormCreate();
        framework::runGuarded([&] { station.btn_OpenClick(); });
        reached = loop.runUntil([&] { return weights.count() >= arguments->wantedLines; },
                                arguments->limit);
        // What the last record posted (the journal save, the display) finishes first.
        loop.runUntil([] { return false; }, milliseconds(500));
        // Closed as the window closes them: a port a lost device closed stays closed.
        framework::runGuarded([&] { station.FormClose(); });
    }
    std::cerr << "di300-console: " << weights.count() << " weight lines, " << grading.count()
              << " grading lines" << std::endl;
    return reached ? 0 : 1;
}
