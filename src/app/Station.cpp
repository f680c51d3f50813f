#include "app/Station.h"

#include "app/VersionText.h"
#include "framework/FormatSettings.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "serial/ProfileFile.h"
#include "serial/StationPorts.h"

namespace app {

using framework::MessageButton;
using framework::MessageKind;

Station::Station(const StationServices& services, StationWindow& window,
                 instrument::JournalView& gradingView, instrument::JournalView& weightView)
    : services_(services), window_(window),
      terminal_(serial::MakeTerminalPort(services.mainThread)),
      display_(serial::MakeDisplayPort(services.mainThread)),
      journals_(fields_, gradingView, weightView),
      link_(fields_, *terminal_, services.timers, services.sleeper),
      blink_(*display_, services.timers),
      screen_(fields_, *display_, gradingView, weightView, blink_),
      keypad_(fields_, *display_, blink_),
      intake_(fields_, link_, journals_, screen_, services.clock) {
    connectPorts();
}

Station::~Station() {
    // The display port goes first, as on closing the window; closing twice does nothing.
    display_.reset();
    terminal_.reset();
}

void Station::connectPorts() {
    terminal_->OnAfterOpen = [this](serial::TComPort&) { TerminalAfterOpen(); };
    terminal_->OnBeforeClose = [this](serial::TComPort&) { TerminalBeforeClose(); };
    terminal_->OnAfterClose = [this](serial::TComPort&) { TerminalAfterClose(); };
    terminal_->OnRxChar = [this](serial::TComPort&, int count) { link_.TerminalRxChar(count); };
    terminal_->OnRxFlag = [this](serial::TComPort&) { intake_.TerminalRxFlag(); };
    terminal_->OnError = [this](serial::TComPort&, serial::TComErrors errors) {
        link_.TerminalError(errors);
    };

    display_->OnAfterOpen = [this](serial::TComPort&) { DisplayAfterOpen(); };
    display_->OnBeforeClose = [this](serial::TComPort&) { DisplayBeforeClose(); };
    display_->OnRxChar = [this](serial::TComPort&, int count) { keypad_.DisplayRxChar(count); };
    display_->OnRxFlag = [this](serial::TComPort&) { keypad_.DisplayRxFlag(); };
}

void Station::FormCreate() {
    const std::string categoriesFile = "seuropk.txt";
    try {
        fields_.AppDir = services_.appDir;
        window_.showSiteValues(readSiteValues(iniPath()));
        fields_.VersionText = GetVersionText();
        terminal_->LoadFromIni(iniPath());
        fields_.ManualCategories.clear();
        if (framework::fileExists(fields_.AppDir + categoriesFile)) {
            fields_.ManualCategories = framework::loadLines(fields_.AppDir + categoriesFile);
            framework::formatSettings() =
                framework::FormatSettings::station(framework::formatSettings());
            terminal_->LoadFromIni(iniPath());
            display_->LoadFromIni(iniPath());
            DateEdit1Change(window_.clearDate());
            DateEdit1Change(window_.setDate(services_.clock.today()));
        } else {
            services_.person.LocalizedMessageDlg("A " + fields_.AppDir + categoriesFile +
                                                     " file nem található!",
                                                 MessageKind::Error, MessageButton::OK);
        }
    } catch (...) {
        services_.person.LocalizedMessageDlg("Hiba az inicializálás során!", MessageKind::Error,
                                             MessageButton::OK);
    }
}

void Station::FormClose() {
    display_->ClosePort();
    terminal_->ClosePort();
    if (closeDayFile)
        closeDayFile();
}

void Station::btn_OpenClick() {
    if (window_.dateText().find(' ') != std::string::npos) {
        services_.person.LocalizedMessageDlg("A vágási dátum kitöltése kötelező!",
                                             MessageKind::Warning, MessageButton::OK);
        return;
    }
    if (display_->Connected())
        display_->ClosePort();
    else
        display_->OpenPort();
    if (terminal_->Connected())
        terminal_->ClosePort();
    else
        terminal_->OpenPort();
}

void Station::DateEdit1Change(std::chrono::year_month_day date) {
    journals_.DateEdit1Change(date);
}

void Station::mnu_TermCSClick() {
    runPortSettings(*terminal_);
}

void Station::mnu_DispCSClick() {
    runPortSettings(*display_);
}

void Station::runPortSettings(serial::TComPort& port) {
    const bool wasConnected = port.Connected();
    port.ClosePort();
    if (runSetupDialog)
        runSetupDialog(port);
    port.SaveToIni(iniPath());
    port.LoadFromIni(iniPath());
    port.SetConnected(wasConnected);
}

void Station::TerminalAfterOpen() {
    services_.keepAwake.SetBusy(true);
    window_.setOpenButtonCaption(kCloseCaption);
    window_.setTerminalLed(true);
    link_.LinkStart();
}

void Station::TerminalBeforeClose() {
    window_.setTerminalLed(false);
    services_.keepAwake.SetBusy(false);
    link_.LinkStop();
}

void Station::TerminalAfterClose() {
    window_.setOpenButtonCaption(kOpenCaption);
}

void Station::DisplayAfterOpen() {
    window_.setDisplayLed(true);
    screen_.DisplayStart();
}

void Station::DisplayBeforeClose() {
    window_.setDisplayLed(false);
    screen_.DisplayStop();
}

SiteValues readSiteValues(const std::string& iniPath) {
    const auto read = [&](const char* key) {
        return serial::ReadProfileString(iniPath, "Site", key, "");
    };
    return {read("HoldingCode"), read("SerialNumber"), read("PermitNumber")};
}

} // namespace app
