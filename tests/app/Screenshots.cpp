// Takes the pictures of the README: the main window, the about box, the port setup dialog, the
// report of a lost device, the day's summary, the period view with its control chart, the traffic
// view, each as the station shows them. Run
// under a real X server (xvfb-run) for real fonts:
//   xvfb-run -a build/tests/app/app_screenshots docs/
#include "ModalDriver.h"
#include "PtyPair.h"
#include "TempDir.h"
#include "TestLoop.h"
#include "app/SystemCritical.h"
#include "app/qt/AboutBox.h"
#include "app/qt/MainWindow.h"
#include "app/qt/MemoJournalView.h"
#include "app/qt/MessageDialog.h"
#include "app/qt/TrafficWindow.h"
#include "serial/StationPorts.h"
#include "serial/qt/ComSetupDialog.h"
#include "summary/qt/ControlChartView.h"
#include "summary/qt/PeriodWindow.h"
#include "summary/qt/SummaryWindow.h"
#include "widgets/qt/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

namespace {

// Runs pending events first so layout and painting are done before the grab; a failed write is
// only reported, and the remaining pictures are still taken.
void save(QWidget* widget, const QString& path) {
    QApplication::processEvents();
    if (!widget->grab().save(path))
        std::cerr << "cannot write " << path.toStdString() << "\n";
}

// Answers every question with yes, so the picture shows a processed day.
class AgreeingOperator : public framework::Operator {
public:
    // Answers Yes whenever Yes is offered, otherwise Ok.
    int LocalizedMessageDlg(const std::string&, framework::MessageKind,
                            framework::MessageButtons buttons) override {
        return (buttons & framework::Yes) ? framework::mrYes : framework::mrOk;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The first argument is the folder for the pictures, created if needed; without one they go to
    // the current folder.
    const QString target = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(target);

    testing_support::TempDir programDir;
    std::filesystem::create_directory(programDir.file("TERM"));
    testing_support::writeFile(programDir.file("seuropk.txt"), "S\r\nE\r\nU\r\n");
    testing_support::writeFile(programDir.file("di300.ini"),
                               "[Site]\r\nHoldingCode=1234561\r\nSerialNumber=A1-234\r\n"
                               "PermitNumber=042\r\n");
    std::string grading, weights;
    // Fourteen carcasses on one day, with every value derived from the carcass number: carcass 3
    // gets minute 14:03, values 13.3, 53.3 and 58.3, and weight 85 + 3 × 1.5 = 89.5, written as
    // 089.5.
    for (int carcass = 1; carcass <= 14; ++carcass) {
        char line[80];
        std::snprintf(line, sizeof line,
                      "\x02%s%5d 14:%02d:00  %02d.%d 01 %02d.%d 02 %02d.%d 1\x03\r\n", "24:03:15",
                      carcass, carcass, 10 + carcass % 9, carcass % 10, 50 + carcass % 13,
                      carcass % 7, 55 + carcass % 6, carcass % 10);
        grading += line;
        std::snprintf(line, sizeof line, "2024.03.15 14:%02d  %05.1f\r\n", carcass,
                      85.0 + carcass * 1.5);
        weights += line;
    }
    testing_support::writeFile(programDir.file("TERM/V240315.txt"), grading);
    testing_support::writeFile(programDir.file("TERM/S240315.txt"), weights);

    testing_support::TestLoop loop;
    testing_support::FakeSleeper sleeper;
    AgreeingOperator person;
    app::TSystemCritical guard;
    // The test loop is passed three times, together with its clock, a fake sleeper, the agreeing
    // operator and the guard, so nothing waits in real time.
    app::Tfrm_DI300 window({loop, loop, loop.clock(), sleeper, person, guard, programDir.path()});
    window.show();
    window.btn_FeldolgozasClick();
    save(&window, target + "/main-window.png");

    // The handler is registered before the call that opens the modal; it grabs the box and closes
    // it, so the blocking call returns.
    app_test::onNextModal([&](QWidget* box) {
        save(box, target + "/about-box.png");
        box->close();
    });
    app::ShowAboutBox(QStringLiteral("1.0"));

    app_test::onNextModal([&](QWidget* dialog) {
        save(dialog, target + "/setup-dialog.png");
        app_test::buttonCaptioned(dialog, QStringLiteral("Cancel"))->click();
    });
    // A fixed list of port choices makes the picture the same whatever ports the machine has.
    serial::RunSetupDialog(window.station().Terminal(), [] {
        return std::vector<serial::PortChoice>{
            {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
             "FTDI FT232R USB UART"},
            {"COM1", ""},
            {"COM2", ""},
            {"ttyUSB0", "FTDI FT232R USB UART"}};
    });

    app_test::onNextModal([&](QWidget* box) {
        save(box, target + "/device-lost.png");
        app_test::pressKey(box, Qt::Key_Return);
    });
    window.station().Terminal().SetPort("/dev/ttyUSB0");
    // An empty sound player keeps the error box silent.
    app::setSoundPlayer([](app::MessageSound) {});
    app::ShowStandardErrorBox(QString::fromStdString(app::devicesLostMessage(
        {{&window.station().Terminal(),
          serial::EComPort(serial::CE_WriteFailed, {serial::DeviceFault::Gone, 5})}})));

    // A busy day of 600 carcasses for the summary.
    std::mt19937 random(20240314);
    // A fixed seed makes every run draw the same values; each value is clamped to a plausible
    // range.
    std::normal_distribution<double> lean(57.5, 3.8), weight(93, 11), backfat(14, 3), loin(58, 5);
    grading.clear();
    weights.clear();
    for (int carcass = 1; carcass <= 600; ++carcass) {
        char line[80];
        // The minute is carcass % 60, so the 600 carcasses reuse the same 60 times within 06
        // o'clock.
        std::snprintf(line, sizeof line,
                      "\x02%s%5d 06:%02d:00  %04.1f 01 %04.1f 02 %04.1f 1\x03\r\n", "24:03:14",
                      carcass, carcass % 60, std::clamp(backfat(random), 5.0, 35.0),
                      std::clamp(loin(random), 35.0, 80.0), std::clamp(lean(random), 40.5, 68.0));
        grading += line;
        std::snprintf(line, sizeof line, "2024.03.14 06:%02d  %05.1f\r\n", carcass % 60,
                      std::clamp(weight(random), 44.0, 136.0));
        weights += line;
    }
    testing_support::writeFile(programDir.file("TERM/V240314.txt"), grading);
    testing_support::writeFile(programDir.file("TERM/S240314.txt"), weights);
    // The date is set before the summary menu is opened, so the summary shows that busy day.
    window.DateEdit1->setDate(std::chrono::year{2024} / 3 / 14);
    window.mnu_OsszesitoClick();
    window.frm_Osszesito->resize(1040, 660);
    save(window.frm_Osszesito, target + "/summary-window.png");

    // The first page of that day's report, drawn by poppler's pdftoppm.
    window.btn_JelentesClick();
    const std::string report = programDir.file("DATA/J240314.pdf");
    // pdftoppm renders only page 1, at 70 dpi, into one file named day-report.png; if it fails,
    // the message is printed and the run goes on.
    const std::string command = "pdftoppm -png -r 70 -f 1 -l 1 -singlefile '" + report + "' '" +
                                target.toStdString() + "/day-report'";
    if (std::system(command.c_str()) != 0)
        std::cerr << "cannot draw the report's first page (pdftoppm)\n";
    // When DI300_KEEP_REPORT is set, the PDF is copied to that path, replacing any file already
    // there.
    if (const char* keep = std::getenv("DI300_KEEP_REPORT"))
        std::filesystem::copy_file(report, keep, std::filesystem::copy_options::overwrite_existing);

    // Four weeks of day files whose lean walks up in the last days, as a drifting probe would
    // show, for the period view; its limits from the first three weeks.
    std::filesystem::create_directories(programDir.file("DATA"));
    for (int back = 27; back >= 0; --back) {
        const std::chrono::year_month_day date{
            std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} - std::chrono::days{back}};
        const auto weekday = std::chrono::weekday{std::chrono::sys_days{date}};
        if (weekday == std::chrono::Sunday)
            continue;
        // Drift is zero until four days before 15 March, then rises 0.9 a day: back 3 gives 0.9
        // and back 0 gives 3.6.
        const double drift = back < 4 ? (4 - back) * 0.9 : 0;
        std::normal_distribution<double> dayLean(57.4 + drift, 3.6);
        std::string rows;
        for (int carcass = 1; carcass <= 400; ++carcass) {
            const double kg = std::clamp(weight(random), 44.0, 136.0);
            const double percent = std::clamp(dayLean(random), 40.5, 68.0);
            // Weights outside 50–120 kg get SA or M1 and zero measures; otherwise the lean chooses
            // the letter, so 56.2 gives E and 49.9 gives O.
            const bool normal = kg >= 50 && kg <= 120;
            const char* letter = kg < 50         ? "SA"
                                 : kg > 120      ? "M1"
                                 : percent >= 60 ? "S"
                                 : percent >= 55 ? "E"
                                 : percent >= 50 ? "U"
                                 : percent >= 45 ? "R"
                                                 : "O";
            char line[160];
            std::snprintf(
                line, sizeof line,
                "%04d.%02u.%02u\t%d\t%.1f\t%.0f\t%.0f\t%.1f\t%s\t06:%02d\t042\tA1-234\t1234561\r\n",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), carcass, kg,
                normal ? std::clamp(backfat(random) - drift, 5.0, 35.0) : 0.0,
                normal ? std::clamp(loin(random), 35.0, 80.0) : 0.0, normal ? percent : 0.0, letter,
                carcass % 60);
            std::string text = line;
            // Starting at index 11 skips the ten-character date and its tab, so the date keeps its
            // dots while every later decimal point becomes a comma.
            for (std::size_t at = 11; at < text.size(); ++at) {
                if (text[at] == '.')
                    text[at] = ',';
            }
            rows += text;
        }
        char name[32];
        // Named M plus yymmdd, so 2024-03-15 becomes DATA/M240315.txt.
        std::snprintf(name, sizeof name, "DATA/M%02d%02u%02u.txt",
                      static_cast<int>(date.year()) % 100, static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()));
        testing_support::writeFile(programDir.file(name), rows);
    }
    window.mnu_IdoszakClick();
    summary::TPeriodWindow* period = window.frm_Idoszak;
    period->chk_Viszonyitas->setChecked(true);
    // 17 February is 27 days before 15 March, so the comparison period covers the undrifted weeks
    // up to 9 March.
    period->de_ViszTol->setDate(QDate(2024, 2, 17));
    period->de_ViszIg->setDate(QDate(2024, 3, 9));
    period->load();
    // Events are processed every 10 ms until loading ends, so the grab shows the loaded period.
    while (period->loading()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    period->resize(1400, 820);
    save(period, target + "/period-view.png");
    // A standalone chart view shows the period's lean chart at a size of its own.
    summary::ControlChartView chart;
    chart.setChart(period->leanChart());
    chart.resize(760, 340);
    save(&chart, target + "/period-chart.png");
    // The first page of that period's report.
    const std::string periodReport = programDir.file("DATA/period.pdf");
    // Replacing askSavePath makes savePdf write to a known path instead of asking.
    period->askSavePath = [&](const QString&, const QString&) {
        return QString::fromStdString(periodReport);
    };
    period->savePdf();
    const std::string draw = "pdftoppm -png -r 70 -f 1 -l 1 -singlefile '" + periodReport + "' '" +
                             target.toStdString() + "/period-report'";
    if (std::system(draw.c_str()) != 0)
        std::cerr << "cannot draw the period report's first page (pdftoppm)\n";

    // The traffic view while a carcass is weighed and graded, the devices on pseudo-terminals.
    testing_support::PtyPair instrument;
    testing_support::PtyPair display;
    window.station().Terminal().SetPort(instrument.slavePath());
    window.station().Display().SetPort(display.slavePath());
    window.mnu_ForgalomClick();
    auto* traffic = window.findChild<app::TrafficWindow*>();
    traffic->resize(760, 300);
    window.btn_OpenClick();
    loop.advance(std::chrono::milliseconds(2000));
    // The display's weight arrives in two pieces, "9" and then "5.5\r"; each wait makes sure the
    // station has taken in one piece before the next is sent.
    display.writeMaster("9");
    loop.runUntil([&] { return window.station().fields().WeightInput.size() >= 1; });
    display.writeMaster("5.5\r");
    loop.runUntil([&] { return window.station().fields().PendingWeight != "00000"; });
    // The instrument sends ENQ, and the frame follows only once the traffic view shows the
    // station's ACK.
    instrument.writeMaster("\x05");
    loop.runUntil([&] { return traffic->lines().join('\n').contains("<ACK>"); });
    instrument.writeMaster("\x02"
                           "24:03:14  601 14:07:00  12.3 01 45.6 02 58.1 1\x03");
    // PendingWeight going back to "00000" marks the weight as used for the graded carcass, so the
    // traffic view then holds the whole exchange.
    loop.runUntil([&] { return window.station().fields().PendingWeight == "00000"; });
    loop.advance(std::chrono::milliseconds(2000));
    save(traffic, target + "/traffic-view.png");
    window.btn_OpenClick();
    return 0;
}
