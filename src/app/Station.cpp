/*
 * Station ties the window to the two serial ports and to the journal, link, screen, keypad and
 * intake objects built on them. The constructor wires the intake's record callback and the port
 * events. FormCreate then loads the settings, the categories and today's journals, and the open
 * button toggles both ports. Port events start and stop the link and the screen and set the lamps
 * and the keep-awake request. A device loss is gathered in lost_ and handled by one task posted to
 * the main thread, which closes the communication and reports it. The summary figures follow each
 * record and are rebuilt on each change of day.
 */
#include "app/Station.h"

#include "app/VersionText.h"
#include "framework/ErrorReport.h"
#include "framework/FormatSettings.h"
#include "framework/LineList.h"
#include "framework/Log.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"
#include "processing/ProcessingRun.h"
#include "serial/ProfileFile.h"
#include "serial/StationPorts.h"

#include <algorithm>

namespace app {

namespace {
void logPortState(const serial::TComPort& port, const char* state) {
    framework::log(framework::LogTopic::Port, framework::LogLevel::Info, [&] {
        return portRoleName(port) + " " + state + ": " + serial::devicePathOf(port.Port());
    });
}
} // namespace

using framework::MessageButton;
using framework::MessageKind;

// self_ points to this; tasks posted to the main thread keep only a weak copy of it, so a task
// that runs after the Station is destroyed finds nothing and does nothing.
Station::Station(const StationServices& services, StationWindow& window,
                 instrument::JournalView& gradingView, instrument::JournalView& weightView)
    : services_(services), window_(window),
      terminal_(serial::MakeTerminalPort(services.mainThread)),
      display_(serial::MakeDisplayPort(services.mainThread)),
      terminalChannel_(*terminal_,
                       [this](serial::TComPort& port, const serial::EComPort& error) {
                           // A failure either channel meets on its port is handled as a device
                           // loss.
                           noteDeviceGone(port, error);
                       }),
      displayChannel_(*display_,
                      [this](serial::TComPort& port, const serial::EComPort& error) {
                          noteDeviceGone(port, error);
                      }),
      self_(std::make_shared<Station*>(this)), journals_(fields_, gradingView, weightView),
      link_(fields_, terminalChannel_, services.timers, services.sleeper),
      blink_(displayChannel_, services.timers),
      screen_(fields_, displayChannel_, gradingView, weightView, blink_),
      keypad_(fields_, displayChannel_, blink_),
      intake_(fields_, link_, journals_, screen_, services.clock) {
    // Each handled record updates the record notice and, for a dropped record, the count kept per
    // grading journal.
    intake_.onRecordHandled = [this](const instrument::HandledRecord& record) {
        tellRecord(record);
    };
    connectPorts();
}

Station::~Station() {
    // Ports still open close first, display first as on closing the window, while their
    // handlers can still reach both ports; a failing close has nobody left to tell.
    for (serial::TComPort* port : {display_.get(), terminal_.get()}) {
        try {
            port->ClosePort();
        } catch (...) {
        }
    }
    display_.reset();
    terminal_.reset();
}

void Station::connectPorts() {
    terminal_->OnAfterOpen = [this](serial::TComPort&) { TerminalAfterOpen(); };
    terminal_->OnBeforeClose = [this](serial::TComPort&) { TerminalBeforeClose(); };
    terminal_->OnAfterClose = [this](serial::TComPort&) { TerminalAfterClose(); };
    terminal_->OnRxChar = [this](serial::TComPort&, int count) { link_.TerminalRxChar(count); };
    terminal_->OnRxFlag = [this](serial::TComPort&) { TerminalRxFlag(); };
    // A device failure on the port turns the event into a loss; without one, the line errors go to
    // the link.
    terminal_->OnError = [this](serial::TComPort& port, serial::TComErrors errors) {
        if (const serial::DeviceError failure = port.DeviceFailure())
            noteDeviceGone(port, serial::EComPort(serial::CE_ReadFailed, failure));
        else
            link_.TerminalError(errors);
    };

    display_->OnAfterOpen = [this](serial::TComPort&) { DisplayAfterOpen(); };
    display_->OnBeforeClose = [this](serial::TComPort&) { DisplayBeforeClose(); };
    display_->OnRxChar = [this](serial::TComPort&, int count) { keypad_.DisplayRxChar(count); };
    display_->OnRxFlag = [this](serial::TComPort&) { keypad_.DisplayRxFlag(); };
    // Line errors on the display line change nothing; a lost display closes the communication.
    display_->OnError = [this](serial::TComPort& port, serial::TComErrors) {
        if (const serial::DeviceError failure = port.DeviceFailure())
            noteDeviceGone(port, serial::EComPort(serial::CE_ReadFailed, failure));
    };
}

void Station::FormCreate() {
    // Looked up in the program directory. Without this file only the terminal's settings are read,
    // the display keeps its built-in ones and no day is opened.
    const std::string categoriesFile = "seuropk.txt";
    try {
        fields_.AppDir = services_.appDir;
        // What a crash in the middle of saving the settings left behind (the journals' folder
        // is put in order with each day's journals).
        framework::removeLeftoverTemporariesOf(iniPath());
        window_.showSiteValues(readSiteValues(iniPath()));
        fields_.VersionText = GetVersionText();
        terminal_->LoadFromIni(iniPath());
        fields_.ManualCategories.clear();
        if (framework::fileExists(fields_.AppDir + categoriesFile)) {
            fields_.ManualCategories = framework::loadLines(fields_.AppDir + categoriesFile);
            // Put in place before a date is set, so the summary built while loading the day uses
            // the station's decimal separator.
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
        // Any failure above, including loading the day's journals, gives this one general message;
        // the settings notice below still follows.
        services_.person.LocalizedMessageDlg("Hiba az inicializálás során!", MessageKind::Error,
                                             MessageButton::OK);
    }
    if (const std::string notice = portSettingsNotice(iniPath()); !notice.empty())
        services_.person.LocalizedMessageDlg(notice, MessageKind::Warning, MessageButton::OK);
}

void Station::FormClose() {
    portCall(*display_, [&] { display_->ClosePort(); });
    portCall(*terminal_, [&] { terminal_->ClosePort(); });
    if (closeDayFile)
        closeDayFile();
}

void Station::btn_OpenClick() {
    // A space in the date text is taken to mean that the date field is not completely filled in.
    if (window_.dateText().find(' ') != std::string::npos) {
        services_.person.LocalizedMessageDlg("A vágási dátum kitöltése kötelező!",
                                             MessageKind::Warning, MessageButton::OK);
        return;
    }
    // A day whose journals could not be loaded refuses opening and also closes any port still
    // open.
    if (refusesUnloadedDay("ezért a kommunikáció nem indítható!")) {
        closeCommunication();
        return;
    }
    // Toggles each port, display first: a closed port opens and an open one closes. A port error
    // on the display is thrown before the terminal is touched.
    for (serial::TComPort* port : {display_.get(), terminal_.get()})
        portCall(*port, [&] { port->SetConnected(!port->Connected()); });
}

bool Station::refusesUnloadedDay(const std::string& consequence) {
    if (journals_.dayState() != instrument::DailyJournals::DayState::CannotLoad)
        return false;
    services_.person.LocalizedMessageDlg("A " + window_.dateText() +
                                             " napi naplói nem tölthetők be, " + consequence +
                                             "\nHárítsa el a hibát, majd válassza ki újra a "
                                             "napot.",
                                         MessageKind::Warning, MessageButton::OK);
    return true;
}

// Stored before loading, so rebuildSummary reads the chosen day's file even when loading fails.
void Station::DateEdit1Change(std::chrono::year_month_day date) {
    // The views belong to the chosen day even when its journals cannot be loaded.
    journalDate_ = date;
    try {
        journals_.DateEdit1Change(date);
    } catch (...) {
        // The views are empty and no save has a day to go to: no record may come in.
        closeCommunication();
        rebuildSummary();
        throw;
    }
    rebuildSummary();
}

void Station::closeCommunication() {
    // Only connected ports are closed, display first, each inside its own runGuarded call.
    for (serial::TComPort* port : {display_.get(), terminal_.get()})
        if (port->Connected())
            framework::runGuarded([&] { portCall(*port, [&] { port->ClosePort(); }); });
}

void Station::TerminalRxFlag() {
    // A record that failed half-way may still have changed the views: the figures follow them
    // before the failure goes on to the error report.
    try {
        intake_.TerminalRxFlag();
    } catch (...) {
        followSummary();
        throw;
    }
    followSummary();
}

void Station::tellRecord(const instrument::HandledRecord& record) {
    // A record kept with its weight clears the notice. A dropped one is counted against the
    // grading journal now shown, and is also passed to the traffic listener as a note.
    if (!record.droppedWithoutWeight) {
        window_.showRecordNotice({});
        return;
    }
    // Counted per grading journal path, so each day keeps its own count: two drops on one day,
    // then a change of day, show 0 for the new day and 2 again on returning.
    ++droppedByJournal_[fields_.GradingJournalPath];
    const std::string notice = instrument::droppedRecordNotice(record);
    window_.showRecordNotice(notice);
    if (trafficListener_)
        trafficListener_(*terminal_, TrafficDirection::Note, notice);
}

int Station::droppedOfShownDay() const {
    const auto counted = droppedByJournal_.find(fields_.GradingJournalPath);
    return counted != droppedByJournal_.end() ? counted->second : 0;
}

// Updates the figures from the journals as they stand; rebuildSummary below also rereads the day
// file and starts over.
void Station::followSummary() {
    summary_.follow(journals_.grading(), journals_.weight(),
                    framework::formatSettings().decimalSeparator);
    summary_.setDroppedWithoutWeight(droppedOfShownDay());
    tellSummaryChanged();
}

void Station::rebuildSummary() {
    // Reads the day file of journalDate_; with no program directory set, the day-file bookings
    // stay empty.
    summary_.setDayFile(fields_.AppDir.empty()
                            ? summary::DayFileBookings{}
                            : summary::readDayFileBookings(
                                  processing::dayFilePathOf(fields_.AppDir, journalDate_)));
    summary_.rebuild(journals_.grading(), journals_.weight(),
                     framework::formatSettings().decimalSeparator);
    summary_.setDroppedWithoutWeight(droppedOfShownDay());
    tellSummaryChanged();
}

void Station::tellSummaryChanged() {
    if (onSummaryChanged)
        onSummaryChanged();
}

void Station::mnu_TermCSClick() {
    runPortSettings(*terminal_);
}

void Station::mnu_DispCSClick() {
    runPortSettings(*display_);
}

void Station::runPortSettings(serial::TComPort& port) {
    // Closes the port for the dialog, saves the settings and reads them back so the port runs on
    // what the file holds, then restores its earlier connected state. A port error stops the
    // sequence and goes on as a PortFailure.
    portCall(port, [&] {
        const bool wasConnected = port.Connected();
        port.ClosePort();
        if (runSetupDialog)
            runSetupDialog(port);
        port.SaveToIni(iniPath());
        port.LoadFromIni(iniPath());
        port.SetConnected(wasConnected);
    });
}

void Station::noteDeviceGone(serial::TComPort& port, const serial::EComPort& error) {
    // Losses on a closed port are ignored. Each port is listed once, with its first error, and
    // only one closing task is posted until that task has run.
    if (!port.Connected())
        return;
    const bool known = std::any_of(lost_.begin(), lost_.end(),
                                   [&](const LostDevice& device) { return device.port == &port; });
    if (!known)
        lost_.push_back({&port, error});
    if (lossPosted_)
        return;
    lossPosted_ = true;
    services_.mainThread.post([weak = std::weak_ptr<Station*>(self_)] {
        if (auto self = weak.lock())
            (*self)->closeLostCommunication();
    });
}

void Station::closeLostCommunication() {
    // Cleared first, so a loss noted from here on posts a new task.
    lossPosted_ = false;
    std::vector<LostDevice> lost;
    // In the window's order; a port closed or opened anew meanwhile is no longer lost, and one
    // whose loss is known but not yet delivered (one hub for both) is named with the other.
    for (const serial::TComPort* port : {display_.get(), terminal_.get()}) {
        if (!port->Connected())
            continue;
        const auto noted = std::find_if(lost_.begin(), lost_.end(), [&](const LostDevice& device) {
            return device.port == port;
        });
        // A port with no noted loss is still reported when it shows a device failure of its own,
        // so one hub lost under both ports gives one report.
        if (noted != lost_.end())
            lost.push_back(*noted);
        else if (const serial::DeviceError failure = port->DeviceFailure())
            lost.push_back({port, serial::EComPort(serial::CE_ReadFailed, failure)});
    }
    lost_.clear();
    if (lost.empty())
        return;
    const std::string message = devicesLostMessage(lost);
    for (const LostDevice& device : lost)
        framework::log(framework::LogTopic::Port, framework::LogLevel::Warning, [&] {
            return portRoleName(*device.port) +
                   " elveszett: " + serial::devicePathOf(device.port->Port()) + " (" +
                   device.error.what() + ")";
        });
    // Exactly as the communication button closes them: display first. A lost device fails
    // nothing while it closes, and a closed port reports no loss.
    closeCommunication();
    // Cleared again after closing, so nothing noted during the close is reported a second time.
    lost_.clear();
    framework::reportError(message);
}

void Station::setTrafficListener(const StationPortChannel::TrafficListener& listener) {
    // Kept here as well, for the dropped-record notes that tellRecord sends.
    trafficListener_ = listener;
    terminalChannel_.setTrafficListener(listener);
    displayChannel_.setTrafficListener(listener);
}

void Station::TerminalAfterOpen() {
    // A reopened port is no longer lost: a loss noted before the reopen is not reported after it.
    std::erase_if(lost_, [&](const LostDevice& device) { return device.port == terminal_.get(); });
    logPortState(*terminal_, "nyitva");
    // The keep-awake request follows the terminal only: busy while it is open, released before it
    // closes.
    services_.keepAwake.SetBusy(true);
    window_.setOpenButtonCaption(kCloseCaption);
    window_.setTerminalLed(true);
    link_.LinkStart();
}

void Station::TerminalBeforeClose() {
    logPortState(*terminal_, "zárul");
    window_.setTerminalLed(false);
    services_.keepAwake.SetBusy(false);
    link_.LinkStop();
}

void Station::TerminalAfterClose() {
    window_.setOpenButtonCaption(kOpenCaption);
}

void Station::DisplayAfterOpen() {
    // As for the terminal, reopening the display drops its pending loss.
    std::erase_if(lost_, [&](const LostDevice& device) { return device.port == display_.get(); });
    logPortState(*display_, "nyitva");
    window_.setDisplayLed(true);
    screen_.DisplayStart();
}

void Station::DisplayBeforeClose() {
    logPortState(*display_, "zárul");
    window_.setDisplayLed(false);
    screen_.DisplayStop();
}

// A missing key reads as an empty string; the values are returned in the order HoldingCode,
// SerialNumber, PermitNumber.
SiteValues readSiteValues(const std::string& iniPath) {
    const auto read = [&](const char* key) {
        return serial::ReadProfileString(iniPath, "Site", key, "");
    };
    return {read("HoldingCode"), read("SerialNumber"), read("PermitNumber")};
}

} // namespace app
