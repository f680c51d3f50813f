// The station program: one main window and its message loop. It takes no arguments of its own.
#include "app/ProgramDirectoryLock.h"
#include "app/SystemCritical.h"
#include "app/qt/ApplicationTitle.h"
#include "app/qt/MainWindow.h"
#include "app/qt/MessageDialog.h"
#include "app/qt/ProgramDirectory.h"
#include "app/qt/QtOperator.h"
#include "framework/Clock.h"
#include "framework/qt/QtMainThread.h"
#include "framework/qt/QtTimer.h"

#include <QApplication>
#include <iostream>

// The platform's own keep-awake request, chosen by the build.
#ifdef _WIN32
#include "app/WindowsKeepAwake.h"
using SystemKeepAwake = app::WindowsKeepAwake;
#else
#include "app/qt/FreedesktopKeepAwake.h"
using SystemKeepAwake = app::FreedesktopKeepAwake;
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    app::setApplicationTitle(app::kStationTitle);

    // Before anything in the program directory is read or written.
    const std::string programDirectory = app::programDirectory();
    const app::ProgramDirectoryLock oneStation(programDirectory);
    if (oneStation.state() == app::ProgramDirectoryLock::State::HeldElsewhere) {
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
        exitCode = application.exec();
        // What the closing reported has no loop left to show it.
        app::showHeldErrorBoxes();
    }
    SystemCritical.SetBusy(false);
    return exitCode;
}
