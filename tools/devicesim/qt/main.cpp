// di300-sim: the station's two outside devices on pseudo-terminals, in a window or headless.
#include "devicesim/CommandLine.h"
#include "devicesim/Headless.h"
#include "devicesim/StationFolder.h"
#include "devicesim/qt/SimulatorWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

using namespace devicesim;

// Usage errors exit with kExitScriptNotUnderstood after printing the usage text; --help exits with
// kExitDone; headless runs return before any QApplication is created.
int main(int argc, char** argv) {
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "di300-sim: " << error.what() << "\n\n" << usageText();
        return kExitScriptNotUnderstood;
    }
    if (commandLine.help) {
        std::cout << usageText();
        return kExitDone;
    }
    if (commandLine.headless)
        return runHeadless(commandLine);

    QApplication application(argc, argv);
    const auto toStandardError = standardErrorLog();
    SimulatorWindow* window = nullptr;
    // Lines always go to standard error, and to the window only while window points at it.
    auto log = [&](const std::string& line) {
        toStandardError(line);
        if (window)
            window->appendLog(QString::fromStdString(line));
    };
    try {
        // Runs before the simulator is built, because it may fill in the link paths in
        // commandLine.simulator.
        const std::string stationFolder =
            prepareStationFolderOf(commandLine.stationFolder, commandLine.simulator);
        DeviceSimulator simulator(commandLine.simulator, log);
        removeLinksOnSignal(commandLine.simulator, simulator);
        SimulatorWindow shown(simulator);
        // Set only after the window exists, so earlier log lines reach standard error alone.
        window = &shown;
        shown.show();
        announceDevices(simulator);
        std::cout << stationFolder << std::flush;
        const int result = application.exec();
        // Cleared once the event loop ends, so no line is sent to the window as it is destroyed.
        window = nullptr;
        return result;
    } catch (const std::exception& error) {
        toStandardError(error.what());
        QMessageBox::critical(nullptr, QStringLiteral("di300-sim"),
                              QString::fromStdString(error.what()));
        return kExitFailed;
    }
}
