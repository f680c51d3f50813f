// The station program: one main window and its message loop. Its only options are --version
// and --help; the window system's standard options pass on to Qt.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ProgramDirectoryLock.h"
#include "app/SystemCritical.h"
#include "app/VersionText.h"
#include "app/qt/ApplicationTitle.h"
#include "app/qt/FrontRequest.h"
#include "app/qt/MainWindow.h"
#include "app/qt/MessageDialog.h"
#include "app/qt/ProgramDirectory.h"
#include "app/qt/QtOperator.h"
#include "app/qt/WindowSystemStart.h"
#include "framework/Clock.h"
#include "framework/qt/QtLog.h"
#include "framework/qt/QtMainThread.h"
#include "framework/qt/QtTimer.h"
#include "framework/qt/StationFonts.h"

#include <QApplication>
#include <iostream>
#include <optional>

// The platform's own keep-awake request, chosen by the build.
#ifdef _WIN32
#include "app/WindowsKeepAwake.h"
using SystemKeepAwake = app::WindowsKeepAwake;
#else
#include "app/qt/FreedesktopKeepAwake.h"
using SystemKeepAwake = app::FreedesktopKeepAwake;
#endif

namespace {

// Answers --version, --help and a refused command line without a display.
int answerCommandLine(const app::CommandLineRequest& request, int argc, char** argv) {
    using Action = app::CommandLineRequest::Action;
    QCoreApplication core(argc, argv);
    switch (request.action) {
    case Action::ShowVersion:
        std::cout << app::versionLine(app::GetVersionText());
        return 0;
    case Action::ShowHelp:
        std::cout << app::helpText(app::describeDataFolder(app::chooseProgramDirectory()));
        return 0;
    case Action::Refuse:
    case Action::Run:
        break;
    }
    std::cerr << app::refusalText(request.problem);
    return app::kUsageExitCode;
}

// A new folder is prepared at its first start; the operator is told once where it is.
void prepareProgramDirectory(const app::DataFolderChoice& choice) {
    const app::PreparedDataFolder prepared =
        app::prepareChosenDataFolder(choice, app::installedCategoryTemplate());
    if (!prepared.problem.empty())
        app::LocalizedMessageDlg(
            QString::fromStdString(app::dataFolderFailedText(choice.folder, prepared.problem)),
            framework::MessageKind::Error, framework::OK);
    else if (prepared.created)
        app::LocalizedMessageDlg(QString::fromStdString(app::dataFolderCreatedText(choice.folder)),
                                 framework::MessageKind::Information, framework::OK);
}

} // namespace

int main(int argc, char** argv) {
    const app::CommandLineRequest request =
        app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (request.action != app::CommandLineRequest::Action::Run)
        return answerCommandLine(request, argc, argv);

    app::WindowSystemStartGuard windowSystemStart;
    QApplication application(argc, argv);
    windowSystemStart.started();
    framework::installStationFonts();
    app::setApplicationTitle(app::kStationTitle);
    app::applyDesktopIdentity();
    framework::installQtLog();

    // The folder must stand before its lock file can; then the lock comes before anything in
    // it is read or written by the station.
    const app::DataFolderChoice chosen = app::chooseProgramDirectory();
    prepareProgramDirectory(chosen);
    const std::string& programDirectory = chosen.folder;
    const app::ProgramDirectoryLock oneStation(programDirectory);
    if (oneStation.state() == app::ProgramDirectoryLock::State::HeldElsewhere) {
        app::askRunningStationToFront(programDirectory);
        app::QtOperator().LocalizedMessageDlg(app::stationAlreadyRunsMessage(programDirectory),
                                              framework::MessageKind::Error,
                                              framework::MessageButton::OK);
        return 1;
    }
    if (oneStation.state() == app::ProgramDirectoryLock::State::Unavailable)
        std::cerr << "di300: no lock file in " << programDirectory
                  << "; a second station on this folder would not be noticed" << std::endl;

    // The keep-awake guard lives longer than the window and is off when the program ends.
    SystemKeepAwake keepAwakeRequest;
    app::TSystemCritical SystemCritical(&keepAwakeRequest);

    framework::QtMainThread mainThread;
    app::installStandardErrorBox(mainThread);
    framework::QtTimerFactory timers;
    framework::SystemClock clock;
    framework::SystemSleeper sleeper;
    app::QtOperator person;
    int exitCode = 0;
    {
        app::Tfrm_DI300 frm_DI300(
            {mainThread, timers, clock, sleeper, person, SystemCritical, programDirectory});
        frm_DI300.show();
        // Only the holder of the lock may replace a socket a crashed station left behind.
        std::optional<app::FrontRequestListener> frontRequests;
        if (oneStation.state() == app::ProgramDirectoryLock::State::Held)
            frontRequests.emplace(programDirectory, frm_DI300);
        exitCode = application.exec();
        // What the closing reported has no loop left to show it.
        app::showHeldErrorBoxes();
    }
    SystemCritical.SetBusy(false);
    return exitCode;
}
