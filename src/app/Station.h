#pragma once

#include "app/PortMessages.h"
#include "app/StationPortChannel.h"
#include "app/StationWindow.h"
#include "app/SystemCritical.h"
#include "display/CursorBlink.h"
#include "display/DisplayScreen.h"
#include "display/WeightKeypad.h"
#include "framework/Clock.h"
#include "framework/MainThread.h"
#include "framework/Operator.h"
#include "framework/Timer.h"
#include "instrument/DailyJournals.h"
#include "instrument/InstrumentLink.h"
#include "instrument/JournalView.h"
#include "instrument/RecordIntake.h"
#include "instrument/WorkingFields.h"
#include "serial/ComPort.h"
#include "summary/DaySummary.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace app {

// What the station runs on; the shell passes the real ones, tests a TestLoop and fakes.
struct StationServices {
    framework::MainThread& mainThread;
    framework::TimerFactory& timers;
    const framework::Clock& clock;
    framework::Sleeper& sleeper;
    framework::Operator& person;
    TSystemCritical& keepAwake;
    // The program directory with a trailing separator, in the file system's own bytes.
    std::string appDir;
};

inline const std::string kOpenCaption = "Kommunikáció indítása";
inline const std::string kCloseCaption = "Kommunikáció lezárása";

// The station's working state and the wiring between its ports, timers, journals, instrument
// link, record intake and display terminal. The main window owns one and hands each of its
// events here; everything runs on the main thread.
class Station {
public:
    Station(const StationServices& services, StationWindow& window,
            instrument::JournalView& gradingView, instrument::JournalView& weightView);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // The window is being created: program directory, site values, version, port settings,
    // manual categories, regional settings and today's journals. Failures are told to the
    // operator; the window opens in any case.
    void FormCreate();
    // The window closes: both ports close (display first) and the day file is closed.
    void FormClose();

    // The communication button: switches each port by its own state, display first.
    void btn_OpenClick();
    // The date field changed to the date it now reads. When that day cannot be loaded, the
    // communication closes (nothing could keep its records) before the failure goes on.
    void DateEdit1Change(std::chrono::year_month_day date);
    // When the date field's day could not be loaded: tells the operator that the day's
    // journals cannot be loaded and the consequence ("ezért ... nem indítható!"), and says yes.
    bool refusesUnloadedDay(const std::string& consequence);
    // The settings commands: close the port, run its setup dialog, save and reload its
    // settings, and give it back the open state it had.
    void mnu_TermCSClick();
    void mnu_DispCSClick();

    // The port setup dialog; the shell's runs the real one.
    std::function<void(serial::TComPort&)> runSetupDialog;
    // Closing the day file; the window's dataset answers it.
    std::function<void()> closeDayFile;
    // The day's figures changed: after every handled record and every change of the date.
    std::function<void()> onSummaryChanged;

    // The day's figures, read from the journal views as the processing run would read them.
    const summary::DaySummary& summary() const { return summary_; }
    // Reads the whole of both views anew (they may have been edited by hand) and the day's day
    // file (a processing run may have written it), and tells it.
    void rebuildSummary();

    serial::TComPort& Terminal() { return *terminal_; }
    serial::TComPort& Display() { return *display_; }
    instrument::WorkingFields& fields() { return fields_; }
    instrument::DailyJournals& journals() { return journals_; }
    const framework::Clock& clock() const { return services_.clock; }
    framework::Operator& person() { return services_.person; }
    std::string iniPath() const { return fields_.AppDir + "di300.ini"; }

    // Hears the bytes on both lines (the traffic view); an empty listener stops it.
    void setTrafficListener(const StationPortChannel::TrafficListener& listener);

    // The port handlers, as the ports raise them.
    void TerminalAfterOpen();
    void TerminalBeforeClose();
    void TerminalAfterClose();
    void DisplayAfterOpen();
    void DisplayBeforeClose();

private:
    void connectPorts();
    void runPortSettings(serial::TComPort& port);
    // An open port's device went away (or failed for good): the communication closes from the
    // main loop, after the handler that noticed it has finished.
    void noteDeviceGone(serial::TComPort& port, const serial::EComPort& error);
    // Closes both ports as the communication button does, then tells the operator once.
    void closeLostCommunication();
    // Closes the ports that are open, display first; a failing close is reported on its own.
    void closeCommunication();
    void TerminalRxFlag();
    // After each record: a carcass dropped for want of a weight is told in the window, the
    // traffic view and the day's figures; any other record takes the line away.
    void tellRecord(const instrument::HandledRecord& record);
    void followSummary();
    void tellSummaryChanged();
    int droppedOfShownDay() const;

    StationServices services_;
    StationWindow& window_;
    instrument::WorkingFields fields_;
    std::unique_ptr<serial::TComPort> terminal_;
    std::unique_ptr<serial::TComPort> display_;
    // What the protocol handlers use: the ports with their failures told for the operator.
    StationPortChannel terminalChannel_;
    StationPortChannel displayChannel_;
    std::vector<LostDevice> lost_;
    bool lossPosted_ = false;
    // Tasks posted to the main loop hold it weakly, so none outlives the station.
    std::shared_ptr<Station*> self_;
    instrument::DailyJournals journals_;
    instrument::InstrumentLink link_;
    display::CursorBlink blink_;
    display::DisplayScreen screen_;
    display::WeightKeypad keypad_;
    instrument::RecordIntake intake_;
    summary::DaySummary summary_;
    // The day whose journals the views hold, for its day file.
    std::chrono::year_month_day journalDate_{};
    StationPortChannel::TrafficListener trafficListener_;
    // Carcasses dropped for want of a weight, by the grading journal they did not reach: they
    // are in no file, so the day's figures count them from what this run of the station saw.
    std::map<std::string, int> droppedByJournal_;
};

// The site values from the [Site] section of the settings file; missing keys, a missing
// section or a file that cannot be read leave them empty.
SiteValues readSiteValues(const std::string& iniPath);

} // namespace app
