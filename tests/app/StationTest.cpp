/*
 * Exercises the Station on pseudo-terminal ports through StationFixture. It covers start-up with
 * full, partial and broken program directories, and opening and closing the two ports through the
 * button, the window close and freeing the station. It covers the settings commands, which close a
 * port, run a replaceable setup dialog, save di300.ini and restore the open state; the operator
 * texts for ports that fail to open and for devices lost mid-run; and days whose journal cannot be
 * saved or loaded. The fixtures stack: StationPortsTest starts the station and clears the log,
 * StationReportsTest also collects framework error reports, and StationStuckDayTest adds helpers
 * to grade carcasses and choose days.
 */
#include "StationFixture.h"
#include "framework/ErrorReport.h"
#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "serial/ComPortError.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <set>
#include <thread>

using namespace app_test;
using framework::MessageKind;
using testing::ElementsAre;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Each test here builds its own program directory before calling start.
class StationStartTest : public StationFixture {};

TEST_F(StationStartTest, FullProgramDirectoryOpensOnTodayWithoutMessage) {
    layOut();
    // The Site section supplies the three values the window shows after start-up.
    writeIni("[Site]\r\nHoldingCode=1234567\r\nSerialNumber=AB-12/3\r\nPermitNumber=042\r\n");
    app::Station& s = start();

    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(s.fields().AppDir, dir());
    EXPECT_EQ(s.fields().VersionText, "1.0");
    EXPECT_THAT(s.fields().ManualCategories, ElementsAre("E1", "U2"));
    // The site values are passed to the window exactly as written, including the slash and the
    // leading zero.
    EXPECT_EQ(window.site, (app::SiteValues{"1234567", "AB-12/3", "042"}));
    // The date field holds today's date as given by the loop's clock.
    EXPECT_EQ(window.text, "2024.03.15");
    EXPECT_EQ(framework::formatSettings().decimalSeparator, ',');
    EXPECT_EQ(framework::formatSettings().shortDateFormat, "yyyy.mm.dd");
    // The cleared field switches to the null date's journals first, then to today's.
    EXPECT_THAT(log, ElementsAre("date cleared", "date set 2024.03.15"));
    // Journals are created on disk for every day the station switches to, even when they are
    // empty.
    for (const char* journal :
         {"TERM/V991230.txt", "TERM/S991230.txt", "TERM/V240315.txt", "TERM/S240315.txt"})
        EXPECT_TRUE(framework::fileExists(dir() + journal)) << journal;
    EXPECT_EQ(s.fields().GradingJournalPath, dir() + "TERM/V240315.txt");
    EXPECT_EQ(s.Terminal().Port(), terminalPty.slavePath());
    EXPECT_EQ(s.Display().Port(), displayPty.slavePath());
}

// A crash in the middle of saving the settings left a temporary file: the next start removes
// it, and nothing else.
TEST_F(StationStartTest, StartRemovesTheSettingsFilesLeftoverTemporaries) {
    layOut();
    writeIni();
    // Only a name ending in the di300-tmp- marker after di300.ini is removed. The .bak file, the
    // bare random suffix, and the marker on another file all stay.
    for (const char* name : {"di300.ini.di300-tmp-Ab12cd", "di300.ini.bak", "di300.ini.Ab12cd",
                             "seuropk.txt.di300-tmp-Ab12cd"})
        writeFile(dir() + name, "x");
    start();
    EXPECT_FALSE(framework::fileExists(dir() + "di300.ini.di300-tmp-Ab12cd"));
    EXPECT_TRUE(framework::fileExists(dir() + "di300.ini.bak"));
    EXPECT_TRUE(framework::fileExists(dir() + "di300.ini.Ab12cd"));
    EXPECT_TRUE(framework::fileExists(dir() + "seuropk.txt.di300-tmp-Ab12cd"));
}

// Another day's save that cannot be finished (a folder where its weight journal should be) is
// told, and the start goes on with today's journals.
TEST_F(StationStartTest, AnotherDaysStuckSaveDoesNotStopTheStart) {
    std::vector<std::string> reports;
    framework::setErrorReporter([&](const std::string& text) { reports.push_back(text); });
    layOut();
    writeIni();
    const auto day = std::chrono::year{2024} / 3 / 14;
    // Builds an unfinished paired save for the day before: an existing grading journal, a
    // temporary beside each journal, and a marker file naming both temporaries.
    const std::string gradingPath = instrument::DailyJournals::gradingJournalPath(dir(), day);
    const std::string weightPath = instrument::DailyJournals::weightJournalPath(dir(), day);
    writeFile(gradingPath, "");
    const std::string g = framework::writeTemporaryBeside(gradingPath, "x\r\n");
    const std::string w = framework::writeTemporaryBeside(weightPath, "y\r\n");
    framework::saveLines(instrument::DailyJournals::pairMarkerPath(dir(), day),
                         {std::filesystem::path(g).filename().string(),
                          std::filesystem::path(w).filename().string()});
    std::filesystem::create_directory(weightPath);

    start();
    framework::setErrorReporter(nullptr);
    EXPECT_TRUE(person.messages.empty()) << person.messages.front().text;
    EXPECT_EQ(window.text, "2024.03.15");
    EXPECT_EQ(station->fields().GradingJournalPath, dir() + "TERM/V240315.txt");
    ASSERT_EQ(reports.size(), 1u);
    // The single report names that day's weight journal, the one whose place is taken by the
    // folder.
    EXPECT_THAT(reports[0], testing::HasSubstr("S240314.txt"));
    // The weight temporary keeps its content, so the unfinished save can still be completed later.
    EXPECT_EQ(readFile(w), "y\r\n");
}

TEST_F(StationStartTest, TodaysJournalsAreLoadedWhenTheyExist) {
    layOut();
    // The grading file uses CRLF endings and the weight file uses LF; both load as lines without
    // their endings.
    writeFile(dir() + "TERM/V240315.txt", "\x02 1\x03\r\n\x02 2\x03\r\n");
    writeFile(dir() + "TERM/S240315.txt", "2024.03.15 14:07  095.5\n2024.03.15 14:08  101.0\n");
    start();
    EXPECT_THAT(grading.lines, ElementsAre("\x02 1\x03", "\x02 2\x03"));
    EXPECT_THAT(weight.lines, ElementsAre("2024.03.15 14:07  095.5", "2024.03.15 14:08  101.0"));
    EXPECT_EQ(readFile(dir() + "TERM/S240315.txt"),
              "2024.03.15 14:07  095.5\n2024.03.15 14:08  101.0\n")
        << "loading never rewrites a journal";
}

TEST_F(StationStartTest, MissingOrBrokenFilesStillOpenTheWindow) {
    const struct {
        const char* name;
        bool categories;
        bool term;
        const char* ini;                   // nullptr: no di300.ini
        std::vector<std::string> messages; // errors, then at most one warning ("!" in front)
        bool dateSet;
        bool stationSettings;
        // Defaults to a plain two-category file; only the binary case replaces it with bytes that
        // include NUL characters.
        std::string categoriesBytes = "E1\r\nU2\r\n";
    } cases[] = {
        {"no seuropk.txt", false, true, "", {"A @seuropk.txt file nem található!"}, false, false},
        {"no TERM folder", true, false, "", {"Hiba az inicializálás során!"}, false, true},
        {"no di300.ini",
         true,
         true,
         nullptr,
         {"!A port beállításait tartalmazó fájl nem található: @di300.ini."},
         true,
         true},
        {"garbage di300.ini",
         true,
         true,
         "\x01\xff[[Terminal\r\n=x=\r\n[Site\r\nPort\r\n",
         {},
         true,
         true},
        {"binary seuropk.txt", true, true, "", {}, true, true, std::string("\0\xff\x1b[2J\r\0", 7)},
    };
    for (const auto& startCase : cases) {
        SCOPED_TRACE(startCase.name);
        // Each case starts from an empty directory, an empty message list and log, the blank date
        // text and default format settings, so nothing carries over from the case before.
        station.reset();
        std::filesystem::remove_all(dir() + "TERM");
        std::filesystem::remove(dir() + "seuropk.txt");
        std::filesystem::remove(dir() + "di300.ini");
        person.messages.clear();
        log.clear();
        window.text = "    .  .  ";
        framework::formatSettings() = framework::FormatSettings{};

        // Creates the category file and the TERM folder only when the case calls for them, after
        // which the case's own bytes replace the category file.
        layOut(startCase.categories, startCase.term);
        if (startCase.categories)
            writeFile(dir() + "seuropk.txt", startCase.categoriesBytes);
        if (startCase.ini)
            writeFile(dir() + "di300.ini", startCase.ini);
        app::Station& s = start();
        // Start-up only reads these.
        if (startCase.categories) {
            EXPECT_EQ(readFile(dir() + "seuropk.txt"), startCase.categoriesBytes);
        }
        if (startCase.ini) {
            EXPECT_EQ(readFile(dir() + "di300.ini"), startCase.ini);
        }

        std::vector<std::string> texts;
        for (const Message& message : person.messages) {
            // A warning's first line is enough here; its whole text is checked on its own.
            texts.push_back(message.kind == MessageKind::Warning
                                ? "!" + message.text.substr(0, message.text.find('\n'))
                                : message.text);
            EXPECT_TRUE(message.kind == MessageKind::Error || message.kind == MessageKind::Warning);
            // Every start-up message offers only the OK button.
            EXPECT_EQ(message.buttons, framework::OK);
        }
        std::vector<std::string> expected;
        // @ stands for the program directory and is replaced at its first occurrence.
        for (std::string text : startCase.messages) {
            if (auto at = text.find('@'); at != std::string::npos)
                text.replace(at, 1, dir());
            expected.push_back(text);
        }
        EXPECT_EQ(texts, expected);
        // A date is set only where start-up went far enough: a missing category file or TERM
        // folder leaves the field blank.
        EXPECT_EQ(window.text != "    .  .  ", startCase.dateSet);
        // A comma decimal separator shows that the station applied its own format settings, since
        // each case begins from the defaults.
        EXPECT_EQ(framework::formatSettings().decimalSeparator == ',', startCase.stationSettings);
        // The ports keep the settings the station gives them.
        EXPECT_EQ(s.Terminal().Port(), "COM1");
        EXPECT_EQ(s.Display().EventChar(), '\r');
        // No case shows site values, and no case creates a DATA folder.
        EXPECT_EQ(window.site, app::SiteValues{});
        EXPECT_FALSE(framework::directoryExists(dir() + "DATA"));
    }
}

TEST_F(StationStartTest, SettingsFileMissingOrUnreadableIsToldOnceWithTheMenuCommands) {
    const struct {
        const char* name;
        bool folder; // di300.ini is a folder: there, but not readable as a file
        const char* firstLine;
    } cases[] = {
        {"missing", false, "A port beállításait tartalmazó fájl nem található: @di300.ini."},
        {"unreadable", true, "A port beállításait tartalmazó fájl nem olvasható: @di300.ini."},
    };
    // Both cases use the same laid-out directory; only di300.ini differs between them.
    layOut();
    for (const auto& settingsCase : cases) {
        SCOPED_TRACE(settingsCase.name);
        station.reset();
        person.messages.clear();
        // remove_all removes a file or a folder alike, so it also clears the folder left by the
        // previous case.
        std::filesystem::remove_all(dir() + "di300.ini");
        if (settingsCase.folder)
            std::filesystem::create_directory(dir() + "di300.ini");
        start();
        // A single warning is shown: its first line depends on the case, and the remaining two
        // lines are identical for both.
        ASSERT_EQ(person.messages.size(), 1u);
        EXPECT_EQ(person.messages[0].kind, MessageKind::Warning);
        std::string firstLine = settingsCase.firstLine;
        firstLine.replace(firstLine.find('@'), 1, dir());
        EXPECT_EQ(person.messages[0].text,
                  firstLine +
                      "\nA Kijelző és az UF-300 a beépített beállításokkal indul (COM1, 9600 "
                      "baud), ami nem biztos, hogy a helyes port.\nÁllítsa be a portokat a "
                      "„Kommunikációs beállítások” menü „Terminál” és „Kijelző” pontjában.");
    }
}

TEST_F(StationStartTest, SiteValuesAreTakenAsTheyStand) {
    layOut();
    // Lower-case section and key names, spaces around the equals sign, and quotes are all
    // accepted. The quotes and surrounding spaces are dropped, a byte above 127 is kept as it is,
    // and an empty SerialNumber stays empty.
    writeIni("[site]\r\nholdingcode = \"12AB\xe1\" \r\nSerialNumber=\r\n");
    start();
    EXPECT_EQ(window.site, (app::SiteValues{"12AB\xe1", "", ""}));
}

class StationPortsTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        layOut();
        writeIni();
        start();
        // The start-up log is cleared, so each test sees only the entries its own actions produce.
        log.clear();
    }
};

TEST_F(StationPortsTest, ButtonOpensDisplayThenTerminalAndClosesBoth) {
    station->btn_OpenClick();
    // Opening order: the display LED first, then the guard wakes and the caption changes, with the
    // terminal LED last.
    EXPECT_THAT(log, ElementsAre("LED2 on", "awake", "caption: Kommunikáció lezárása", "LED1 on"));
    EXPECT_TRUE(station->Display().Connected());
    EXPECT_TRUE(station->Terminal().Connected());
    // The display got its first screen, and the link polls on its timer.
    EXPECT_FALSE(displayPty.drainMaster().empty());
    // After two seconds of loop time, the terminal has sent exactly one poll byte to the
    // instrument.
    loop.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(terminalPty.readMaster(1), "\x05");

    log.clear();
    station->btn_OpenClick();
    // On closing, both LEDs go off before the guard releases and the caption returns to the open
    // command.
    EXPECT_THAT(log,
                ElementsAre("LED2 off", "LED1 off", "may sleep", "caption: Kommunikáció indítása"));
    EXPECT_FALSE(station->Display().Connected());
    EXPECT_FALSE(station->Terminal().Connected());
    // Four more seconds of loop time send nothing, because the poll timer stopped together with
    // the port.
    loop.advance(std::chrono::milliseconds(4000));
    EXPECT_EQ(terminalPty.drainMaster(), "") << "no polling once closed";
}

TEST_F(StationPortsTest, BlankDateRefusesToStart) {
    // Both the blank mask and a text with one digit missing count as no date: one warning appears
    // and neither port opens.
    for (const char* text : {"    .  .  ", "2024.03.1 "}) {
        SCOPED_TRACE(text);
        person.messages.clear();
        window.text = text;
        station->btn_OpenClick();
        ASSERT_EQ(person.messages.size(), 1u);
        EXPECT_EQ(person.messages[0].text, "A vágási dátum kitöltése kötelező!");
        EXPECT_EQ(person.messages[0].kind, MessageKind::Warning);
        EXPECT_FALSE(station->Display().Connected());
        EXPECT_FALSE(station->Terminal().Connected());
    }
}

TEST_F(StationPortsTest, TerminalThatFailsToOpenLeavesOnlyTheDisplayOpen) {
    // A path that does not exist in the program directory makes the terminal's open throw after
    // the display has already opened.
    station->Terminal().SetPort(dir() + "no-such-device");
    EXPECT_THROW(station->btn_OpenClick(), serial::EComPort);
    EXPECT_TRUE(station->Display().Connected());
    EXPECT_TRUE(window.displayLed);
    EXPECT_FALSE(window.terminalLed);
    // The caption and the guard stay in their closed state, because only the terminal's open would
    // change them.
    EXPECT_EQ(window.caption, app::kOpenCaption);
    EXPECT_FALSE(guard.IsBusy());

    // Next press closes the display and tries the terminal again.
    EXPECT_THROW(station->btn_OpenClick(), serial::EComPort);
    EXPECT_FALSE(station->Display().Connected());
    EXPECT_FALSE(window.displayLed);
}

// A station freed with its ports open (a test's end, a failed start) closes them as the
// window would, its handlers still finding both ports.
TEST_F(StationPortsTest, FreeingTheStationClosesOpenPortsDisplayFirst) {
    station->btn_OpenClick();
    log.clear();
    // Freeing the station logs the same close sequence as the button, display first.
    station.reset();
    EXPECT_THAT(log,
                ElementsAre("LED2 off", "LED1 off", "may sleep", "caption: Kommunikáció indítása"));
    EXPECT_FALSE(guard.IsBusy());
}

TEST_F(StationPortsTest, ClosingTheWindowClosesDisplayThenTerminal) {
    bool dayFileClosed = false;
    // closeDayFile runs after both ports have closed, as the last entry in the log.
    station->closeDayFile = [&] {
        dayFileClosed = true;
        log.push_back("day file closed");
    };
    station->btn_OpenClick();
    log.clear();
    station->FormClose();
    EXPECT_THAT(log, ElementsAre("LED2 off", "LED1 off", "may sleep",
                                 "caption: Kommunikáció indítása", "day file closed"));
    EXPECT_TRUE(dayFileClosed);
    EXPECT_FALSE(guard.IsBusy());
}

TEST_F(StationPortsTest, WeightAndFrameEndInBothJournals) {
    station->btn_OpenClick();
    // Drains the display's first screen, so it does not mix with what follows.
    displayPty.drainMaster();
    displayPty.writeMaster("95.5\r");
    ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight != "00000"; }));
    // Carcass 7 occupies five right-aligned columns after the instrument's date part.
    const std::string frame =
        std::string("\x02") + "24:03:15    7 14:07:00  12.3 01 45.6 02 58.1 1\x03";
    terminalPty.writeMaster(frame);
    ASSERT_TRUE(loop.runUntil([&] { return grading.count() == 1; }));
    EXPECT_EQ(weight.count(), 1);
    // The grading journal holds the frame bytes exactly as received, control characters included,
    // followed by CRLF.
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), frame + "\r\n");
}

class StationSettingsTest : public StationPortsTest {};

TEST_F(StationSettingsTest, SettingsCommandClosesSavesReloadsAndReopens) {
    const struct {
        const char* name;
        bool confirm;
        const char* baudInFile;
    } cases[] = {{"OK with 19200", true, "BaudRate=19200"}, {"Cancel", false, "BaudRate=9600"}};
    // Each case starts with both ports open, so the command has to close the terminal and restore
    // its open state afterwards.
    for (const auto& settingsCase : cases) {
        SCOPED_TRACE(settingsCase.name);
        station->btn_OpenClick();
        bool closedWhileShown = false;
        // The replaced dialog records whether the port was already closed when it was shown, and
        // on confirm changes the baud rate.
        station->runSetupDialog = [&](serial::TComPort& port) {
            closedWhileShown = !port.Connected();
            if (settingsCase.confirm)
                port.SetBaudRate(serial::br19200);
        };
        log.clear();
        // Only the terminal closes and reopens, so the log shows no display entries.
        station->mnu_TermCSClick();
        EXPECT_TRUE(closedWhileShown);
        EXPECT_TRUE(station->Terminal().Connected()) << "given back its open state";
        EXPECT_THAT(log, ElementsAre("LED1 off", "may sleep", "caption: Kommunikáció indítása",
                                     "awake", "caption: Kommunikáció lezárása", "LED1 on"));
        const std::string ini = readFile(dir() + "di300.ini");
        // writeIni wrote only port names, so finding BaudRate at all shows that the file is
        // rewritten even when the dialog changed nothing.
        EXPECT_NE(ini.find(settingsCase.baudInFile), std::string::npos) << ini;
        EXPECT_NE(ini.find("[Display]\r\nPort=" + displayPty.slavePath()), std::string::npos)
            << "the other port's section stays";
        // Closes both ports and puts the baud rate back, so the next case starts from the same
        // state.
        station->btn_OpenClick();
        station->Terminal().SetBaudRate(serial::br9600);
    }
}

TEST_F(StationSettingsTest, ClosedPortStaysClosedAndUnwritableFileIsReported) {
    // The display is closed here, so the command saves its settings and leaves it closed.
    station->runSetupDialog = [](serial::TComPort&) {};
    station->mnu_DispCSClick();
    EXPECT_FALSE(station->Display().Connected());
    // The saved display section includes its event character.
    EXPECT_NE(readFile(dir() + "di300.ini").find("EventChar=#13"), std::string::npos);

    std::filesystem::remove(dir() + "di300.ini");
    // A folder in place of the settings file makes the save throw EComPort.
    std::filesystem::create_directory(dir() + "di300.ini");
    station->btn_OpenClick();
    // The button opened both ports, so the command closes the display and the failed save keeps it
    // closed, while the terminal is not touched.
    EXPECT_THROW(station->mnu_DispCSClick(), serial::EComPort);
    EXPECT_FALSE(station->Display().Connected()) << "the command ends with the port closed";
    EXPECT_TRUE(station->Terminal().Connected());
}

} // namespace

namespace {

class StationPortMessagesTest : public StationPortsTest {};

// What the operator reads when a port does not open: which device, where, what it means and
// what to do, with the serial layer's own text last.
TEST_F(StationPortMessagesTest, APortThatDoesNotOpenIsNamedWithWhatToDo) {
    // A second port object opened on the same device is what makes the station's port busy in the
    // last case.
    serial::TComPort holder("Holder", loop);
    const struct {
        const char* name;
        bool terminal;
        std::string port;
        std::string expected; // @: the device path
    } cases[] = {
        {"no such device", true, dir() + "ttyUSB9",
         "Az UF-300 eszköz nem található: @.\nEllenőrizze, hogy az eszköz, illetve az USB-soros "
         "átalakító csatlakoztatva van-e, és hogy a „Kommunikációs beállítások” menü „Terminál” "
         "pontjában a megfelelő port van-e kiválasztva.\nUnable to open com port (Error: 2)"},
        {"no port set", false, "",
         "A Kijelző portja nincs beállítva.\nÁllítsa be a „Kommunikációs beállítások” menü "
         "„Kijelző” pontjában, majd indítsa újra a kommunikációt a „Kommunikáció indítása” "
         "gombbal.\nUnable to open com port (Error: 21)"},
        {"busy", true, terminalPty.slavePath(),
         "Az UF-300 portját egy másik program használja: @.\nZárja be azt a programot (vagy ha a "
         "Kijelző és az UF-300 ugyanarra a portra van állítva, javítsa a „Kommunikációs "
         "beállítások” menüben), majd indítsa újra a kommunikációt a „Kommunikáció indítása” "
         "gombbal.\nUnable to open com port (Error: #)"},
    };
    for (const auto& openCase : cases) {
        SCOPED_TRACE(openCase.name);
        // Each case sets one port only; the other keeps its working pseudo-terminal.
        serial::TComPort& port = openCase.terminal ? station->Terminal() : station->Display();
        port.SetPort(openCase.port);
        // Only the busy case holds the device open before the button is pressed.
        if (openCase.name == std::string("busy")) {
            holder.SetPort(openCase.port);
            holder.OpenPort();
        }
        std::string shown;
        int systemError = 0;
        try {
            // The display opens first; a failing terminal leaves it open for the next press.
            station->btn_OpenClick();
            if (station->Display().Connected())
                station->btn_OpenClick();
        } catch (const serial::EComPort& error) {
            shown = error.what();
            // The system error number is kept for the busy case, where it stands in for the # in
            // the expected text.
            systemError = error.SystemError();
            EXPECT_EQ(error.ErrorCode(), serial::CE_OpenFailed) << "the port error it stands for";
        }
        std::string expected = openCase.expected;
        if (auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, openCase.port);
        // The exclusive open refuses with EBUSY, the lock beside it with EWOULDBLOCK.
        if (auto at = expected.find('#'); at != std::string::npos) {
            EXPECT_TRUE(systemError == EBUSY || systemError == EWOULDBLOCK) << systemError;
            expected.replace(at, 1, std::to_string(systemError));
        }
        EXPECT_EQ(shown, expected);
        // Each case releases the holder, closes the station's ports and restores the device path,
        // so the next case starts with both ports closed.
        holder.ClosePort();
        station->FormClose();
        port.SetPort(openCase.terminal ? terminalPty.slavePath() : displayPty.slavePath());
    }
}

// The station on its ports, with what it reports (error boxes of the framework) kept.
class StationReportsTest : public StationPortsTest {
protected:
    void SetUp() override {
        StationPortsTest::SetUp();
        // From here on every framework error report is collected in reports instead of being
        // shown.
        framework::setErrorReporter([this](const std::string& text) { reports.push_back(text); });
    }
    void TearDown() override {
        framework::setErrorReporter(nullptr);
        StationPortsTest::TearDown();
    }
    std::vector<std::string> reports;
};

using StationLostDeviceTest = StationReportsTest;

// The far end hangs up while the communication runs: both ports close as the button closes
// them, and the operator hears once which device went where, however long the station runs on.
TEST_F(StationLostDeviceTest, ALostDeviceClosesTheCommunicationAndIsToldOnce) {
    const struct {
        const char* name;
        bool terminal;
        bool display;
    } cases[] = {
        {"instrument", true, false},
        {"display", false, true},
        {"both at once", true, true},
    };
    for (const auto& lostCase : cases) {
        SCOPED_TRACE(lostCase.name);
        // Each case gets fresh pseudo-terminal pairs, since a closed master cannot be reopened.
        testing_support::PtyPair instrument;
        testing_support::PtyPair display;
        station->Terminal().SetPort(instrument.slavePath());
        station->Display().SetPort(display.slavePath());
        reports.clear();
        station->btn_OpenClick();
        ASSERT_TRUE(station->Terminal().Connected());
        log.clear();

        std::string lostLines;
        if (lostCase.display) {
            // Closing a master hangs up the line on the station's side; the expected report lists
            // the display before the terminal.
            display.closeMaster();
            lostLines += "A Kijelző eszköz kapcsolata megszakadt: " + display.slavePath() + ".\n";
        }
        if (lostCase.terminal) {
            instrument.closeMaster();
            lostLines +=
                "Az UF-300 eszköz kapcsolata megszakadt: " + instrument.slavePath() + ".\n";
        }
        // Both event threads have seen their hang-up before the main thread hears of either.
        for (int waited = 0; waited < 5000; ++waited) {
            // The wait is bounded at about five seconds of real time, after which the test goes on
            // and its later assertions fail.
            if ((!lostCase.terminal || station->Terminal().DeviceFailure()) &&
                (!lostCase.display || station->Display().DeviceFailure()))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Polls and blinks go on falling due until the loss reaches the main thread.
        loop.advance(std::chrono::milliseconds(2000));
        // The loss closes both ports together, whichever device was lost.
        ASSERT_TRUE(loop.runUntil([&] { return !station->Terminal().Connected(); }));
        EXPECT_FALSE(station->Display().Connected());
        // When the display was not lost, whatever it received during the shutdown is drained, so
        // the later check sees only what comes afterwards.
        if (!lostCase.display)
            display.drainMaster(std::chrono::milliseconds(50));
        EXPECT_THAT(log, ElementsAre("LED2 off", "LED1 off", "may sleep",
                                     "caption: Kommunikáció indítása"));
        // Ten more seconds of timers and the events still queued must not produce a second report.
        loop.advance(std::chrono::milliseconds(10000));
        loop.runPending();

        // Exactly one report, even when both devices are lost together.
        ASSERT_EQ(reports.size(), 1u) << reports.back();
        EXPECT_THAT(reports[0], testing::StartsWith(lostLines + "A kommunikáció leállt."));
        EXPECT_THAT(reports[0],
                    testing::HasSubstr("\nA kommunikáció leállt. Ellenőrizze a kábelt és az "
                                       "USB-soros átalakítót, majd indítsa újra a "
                                       "kommunikációt a „Kommunikáció indítása” gombbal.\n"));
        // The report ends with the serial layer's own text and error number.
        EXPECT_THAT(reports[0], testing::EndsWith("function failed (Error: 5)"));
        if (!lostCase.display) {
            EXPECT_EQ(display.drainMaster(std::chrono::milliseconds(50)), "")
                << "the blink stopped with the display port";
        }
        // No handler on the loop failed while the loss was handled.
        EXPECT_TRUE(loop.errors.empty()) << loop.errors.front();
    }
}

} // namespace

namespace {

// A frame of the instrument for carcass number sequence (columns 10 to 14).
std::string frameOf(int sequence) {
    char number[8];
    // %5d right-aligns the number in five columns, so 3 becomes four spaces followed by 3,
    // matching the frame's number field.
    std::snprintf(number, sizeof number, "%5d", sequence);
    return std::string("\x02") + "24:03:15" + number + " 14:07:00  12.3 01 45.6 02 58.1 1\x03";
}

class StationStuckDayTest : public StationReportsTest {
protected:
    // The operator types the weight, then the instrument sends the carcass's frame.
    void grade(const std::string& weightText, int sequence) {
        // Waits until the weight is pending and then until it is cleared again, which shows the
        // frame was taken as that carcass's record.
        displayPty.writeMaster(weightText + "\r");
        ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight != "00000"; }));
        terminalPty.writeMaster(frameOf(sequence));
        ASSERT_TRUE(loop.runUntil([&] { return station->fields().PendingWeight == "00000"; }));
        // Drains both masters, so poll bytes and display screens do not carry into the next step.
        terminalPty.drainMaster();
        displayPty.drainMaster();
    }
    void chooseDay(std::chrono::year_month_day day) {
        // The date passes through the window, so the field text and the station's day stay in
        // step.
        station->DateEdit1Change(window.setDate(day));
    }
    // The grading journal's place is taken by a folder (another program, a slip in a file
    // manager): nothing can be put there until it goes.
    void putAFolderInPlaceOf(const std::string& journal) {
        std::filesystem::remove(dir() + journal);
        std::filesystem::create_directory(dir() + journal);
        // A file inside the folder makes a plain remove fail on it; only remove_all clears it.
        writeFile(dir() + journal + "/x", "");
    }
    bool someFileInTermHolds(const std::string& bytes) {
        // Reads every regular file in TERM, temporaries included, looking for the given bytes.
        for (const auto& entry : std::filesystem::directory_iterator(dir() + "TERM"))
            if (entry.is_regular_file() &&
                readFile(entry.path().string()).find(bytes) != std::string::npos)
                return true;
        return false;
    }
    std::set<std::string> termNames() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir() + "TERM"))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Today as given by the loop's clock, and the day before it.
    const std::chrono::year_month_day today = std::chrono::year{2024} / 3 / 15;
    const std::chrono::year_month_day yesterday = std::chrono::year{2024} / 3 / 14;
};

// The carcass whose save failed stays on disk, the operator hears of the stuck day once, and
// another day loads and takes carcasses as ever; once the obstacle is gone the day's save ends.
TEST_F(StationStuckDayTest, AStuckDayKeepsItsCarcassAndHoldsNoOtherDay) {
    station->btn_OpenClick();
    grade("95.5", 1);
    // The first carcass has already been saved; the folder blocks only the saves that follow.
    putAFolderInPlaceOf("TERM/V240315.txt");
    // The second carcass's save fails and is reported once, naming today's grading journal.
    grade("96.5", 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], testing::HasSubstr("V240315.txt"));

    // Switching to another day while today's save is stuck must not report it again.
    chooseDay(yesterday);
    EXPECT_EQ(reports.size(), 1u) << "the stuck day is told once: " << reports.back();
    EXPECT_EQ(station->fields().GradingJournalPath, dir() + "TERM/V240314.txt");
    grade("97.5", 3);
    // The day before takes carcass 3 as its only line, and one weight.
    EXPECT_EQ(readFile(dir() + "TERM/V240314.txt"), frameOf(3) + "\r\n");
    EXPECT_EQ(framework::loadLines(dir() + "TERM/S240314.txt").size(), 1u);
    EXPECT_TRUE(someFileInTermHolds(frameOf(2))) << "the failed carcass's bytes are on disk";

    // With the folder gone, choosing today again completes the stuck save.
    std::filesystem::remove_all(dir() + "TERM/V240315.txt");
    chooseDay(today);
    // Both of today's carcasses are loaded, the second being the one whose save had failed.
    EXPECT_THAT(grading.lines, ElementsAre(frameOf(1), frameOf(2)));
    EXPECT_EQ(weight.count(), 2);
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), frameOf(1) + "\r\n" + frameOf(2) + "\r\n");
    // Exactly the three journal pairs remain: the null date's, the day before's and today's, with
    // no temporary or marker left.
    EXPECT_EQ(termNames(), (std::set<std::string>{"V991230.txt", "S991230.txt", "V240314.txt",
                                                  "S240314.txt", "V240315.txt", "S240315.txt"}))
        << "nothing of the stuck save is left once it ended";
    EXPECT_TRUE(loop.errors.empty()) << loop.errors.front();
}

// A chosen day that cannot be loaded shows no other day's lines, stops the communication and
// does not let it start again until a day loads.
TEST_F(StationStuckDayTest, ADayThatCannotBeLoadedShowsNothingAndTakesNoCarcass) {
    // Grading starts on the day before, so that day has a carcass to keep.
    chooseDay(yesterday);
    station->btn_OpenClick();
    grade("95.5", 1);
    // Today's grading journal is blocked before switching to it, so loading it fails.
    putAFolderInPlaceOf("TERM/V240315.txt");
    log.clear();

    // The failed load throws FileError and leaves both views empty instead of showing the previous
    // day's lines; it also closes both ports.
    EXPECT_THROW(chooseDay(today), framework::FileError);
    EXPECT_TRUE(grading.lines.empty());
    EXPECT_TRUE(weight.lines.empty());
    EXPECT_FALSE(station->Terminal().Connected());
    EXPECT_FALSE(station->Display().Connected());

    person.messages.clear();
    // While no day is loaded, the button shows one message and opens neither port.
    station->btn_OpenClick();
    ASSERT_EQ(person.messages.size(), 1u);
    // The message names the day that could not be loaded.
    EXPECT_THAT(person.messages[0].text, testing::HasSubstr("2024.03.15"));
    EXPECT_FALSE(station->Terminal().Connected());
    EXPECT_FALSE(station->Display().Connected());
    // The day before still holds its single carcass.
    EXPECT_EQ(readFile(dir() + "TERM/V240314.txt"), frameOf(1) + "\r\n")
        << "the day left keeps its carcass";

    // Once the folder is removed, choosing the day again loads it and the button opens the ports.
    std::filesystem::remove_all(dir() + "TERM/V240315.txt");
    chooseDay(today);
    station->btn_OpenClick();
    EXPECT_TRUE(station->Terminal().Connected());
}

} // namespace
