// The station program: one main window and its message loop. Its only options are --version
// and --help; the window system's standard options pass on to Qt.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/SystemCritical.h"
#include "app/VersionText.h"
#include "app/qt/ApplicationTitle.h"
#include "app/qt/FreedesktopKeepAwake.h"
#include "app/qt/MainWindow.h"
#include "app/qt/MessageDialog.h"
#include "app/qt/ProgramDirectory.h"
#include "app/qt/QtOperator.h"
#include "framework/Clock.h"
#include "framework/qt/QtLog.h"
#include "framework/qt/QtMainThread.h"
#include "framework/qt/QtTimer.h"

#include <QApplication>
#include <iostream>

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

// A per-user folder is prepared at its first start; the operator is told once where it is.
void prepareProgramDirectory(const app::DataFolderChoice& choice) {
    if (choice.kind != app::DataFolderKind::PerUser)
        return;
    const app::PreparedDataFolder prepared =
        app::prepareDataFolder(choice.folder, app::installedCategoryTemplate());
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

    QApplication application(argc, argv);
    app::setApplicationTitle(app::kStationTitle);
    app::applyDesktopIdentity();
    framework::installQtLog();

    // The keep-awake guard lives longer than the window and is off when the program ends.
    app::FreedesktopKeepAwake keepAwakeRequest;
    app::TSystemCritical SystemCritical(&keepAwakeRequest);

    framework::QtMainThread mainThread;
    app::installStandardErrorBox(mainThread);
    framework::QtTimerFactory timers;
    framework::SystemClock clock;
    framework::SystemSleeper sleeper;
    app::QtOperator person;
    const app::DataFolderChoice programDirectory = app::chooseProgramDirectory();
    prepareProgramDirectory(programDirectory);
    int exitCode = 0;
    {
        app::Tfrm_DI300 frm_DI300(
            {mainThread, timers, clock, sleeper, person, SystemCritical, programDirectory.folder});
        frm_DI300.show();
        exitCode = application.exec();
        // What the closing reported has no loop left to show it.
        app::showHeldErrorBoxes();
    }
    SystemCritical.SetBusy(false);
    return exitCode;
}
