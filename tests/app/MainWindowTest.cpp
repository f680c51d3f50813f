/*
 * Drives the station's real main window, Tfrm_DI300, on top of StationFixture. The fixture
 * supplies the program folder, the serial pseudo-terminals, the event loop with its clock, the
 * scripted person who answers messages and the keep-awake guard. Error reports land in errors and
 * in the fixture's log. Each test lays out the folder, usually writes di300.ini, builds the window
 * with open(), then clicks, types or writes bytes to a port's master end. It then runs the loop
 * until the window, the journals or the files show the result. A dialog is answered by a callback
 * queued with onNextModal before the action that opens it.
 */
#include "app/qt/MainWindow.h"

#include "ModalDriver.h"
#include "StationFixture.h"
#include "app/qt/MessageDialog.h"
#include "dayfile/DayFile.h"
#include "framework/ErrorReport.h"
#include "framework/qt/QtMainThread.h"
#include "serial/qt/ComSetupDialog.h"
#include "widgets/qt/DateEdit.h"
#include "widgets/qt/ValidateEdit.h"

#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gmock/gmock.h>
#include <map>

using namespace app_test;
using testing::ElementsAre;
using testing_support::readFile;

namespace {

// The real window on a program directory in a temporary folder, its ports on pseudo-terminals,
// its loop, timers and clock the test's, its messages scripted and its errors recorded.
class MainWindowTest : public StationFixture {
protected:
    // Every report goes both to errors, which tests count, and to the fixture's log prefixed with
    // error:, so it keeps its place among the guard's entries.
    void SetUp() override {
        StationFixture::SetUp();
        framework::setErrorReporter([this](const std::string& message) {
            errors.push_back(message);
            log.push_back("error: " + message);
        });
    }
    // The window goes first, so whatever it reports while closing still reaches errors, and the
    // fixture's services outlive it.
    void TearDown() override {
        window.reset();
        framework::setErrorReporter(nullptr);
        StationFixture::TearDown();
    }
    // Any earlier window is destroyed when the pointer is reassigned. The loop fills two of the
    // services slots besides giving the clock.
    app::Tfrm_DI300& open() {
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
        return *window;
    }
    // Texts only, so ElementsAre can match messages without their kinds.
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const Message& message : person.messages)
            texts.push_back(message.text);
        return texts;
    }

    std::vector<std::string> errors;
    std::unique_ptr<app::Tfrm_DI300> window;
};

TEST_F(MainWindowTest, OpensWithEveryControlInPlace) {
    layOut();
    writeIni("[Site]\r\nHoldingCode=1234567\r\nSerialNumber=AB-12\r\nPermitNumber=42\r\n");
    app::Tfrm_DI300& w = open();

    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(w.windowTitle(), QString("TAMLOR UltraFOM-300 adatgyűjtő modul"));
    // The panel keeps its design size. The same 582 height reappears as the central widget's
    // height in the status-bar test.
    EXPECT_EQ(w.findChild<QWidget*>("Panel1")->size(), QSize(905, 582));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The date field starts on the fixture clock's day, and the three site fields come from the
    // [Site] section written above.
    EXPECT_EQ(w.DateEdit1->text(), QString("2024.03.15"));
    EXPECT_EQ(w.ValEdit1->text(), QString("1234567"));
    EXPECT_EQ(w.ValEdit2->text(), QString("AB-12"));
    EXPECT_EQ(w.ValEdit3->text(), QString("42"));
    EXPECT_EQ(w.ve_VagSorsz->text(), QString("1"));
    EXPECT_EQ(w.btn_Open->text(), QString("Kommunikáció indítása"));
    EXPECT_EQ(w.btn_Feldolgozas->text(), QString("Feldolgozás"));
    EXPECT_FALSE(w.LED1->isOn());
    EXPECT_FALSE(w.LED2->isOn());
    // Both journal views must use a fixed-pitch font.
    EXPECT_TRUE(QFontInfo(w.Memo->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(w.Memo1->font()).fixedPitch());

    QStringList boxes;
    for (QGroupBox* box : w.findChildren<QGroupBox*>())
        boxes << box->title();
    EXPECT_THAT(boxes, testing::IsSupersetOf({QString("  Súly bevitel  "),
                                              QString("  UF-300 minősítési adatok  "),
                                              QString(" Vágóhídi adatok ")}));
    QStringList labels;
    // The ampersands marking Alt letters are removed, so captions compare as plain text.
    for (QLabel* label : w.findChildren<QLabel*>())
        labels << label->text().remove(QLatin1Char('&'));
    EXPECT_THAT(labels,
                testing::IsSupersetOf({QString("Vágás kezdete:"), QString("Min. engsz.:"),
                                       QString("Vágóhíd tenyészetkódja:"),
                                       QString("Terminál gyári száma:"), QString("Kijelző:"),
                                       QString("UF-300:"), QString("Kezdő vágási sorszám:")}));

    QStringList menu;
    for (QAction* action : w.menuBar()->actions()) {
        menu << action->text().remove(QLatin1Char('&'));
        if (action->menu())
            for (QAction* item : action->menu()->actions())
                menu << "  " + item->text().remove(QLatin1Char('&'));
    }
    // Top-level items are listed in menu order, with each submenu's items indented by two spaces.
    // Only the communication settings item has a submenu here.
    EXPECT_EQ(menu, (QStringList{"Kommunikációs beállítások", "  Terminál", "  Kijelző",
                                 "Összesítő", "Időszak", "Forgalom", "Kilépés", "Névjegy"}));

    QHeaderView* header = w.DBGrid1->horizontalHeader();
    ASSERT_EQ(header->count(), 11);
    for (int column = 0; column < 11; ++column) {
        // Title and width of every column come from kDayFileGridColumns in order, so the grid must
        // follow that table column by column.
        const auto& expected = dayfile::kDayFileGridColumns[static_cast<std::size_t>(column)];
        EXPECT_EQ(w.DBGrid1->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(expected.title.data(),
                                    static_cast<qsizetype>(expected.title.size())));
        EXPECT_EQ(header->sectionSize(column), expected.width);
    }
    EXPECT_EQ(w.DBGrid1->focusPolicy(), Qt::NoFocus);
}

// Keyboards and screen readers: each field is announced by its label, the lamps by their port
// and state, and no two Alt letters of the window (menu, buttons, labels) are the same.
TEST_F(MainWindowTest, FieldsLampsAndAltLettersForKeyboardsAndScreenReaders) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();

    // buddies maps each edit to the label text that names it. altLetters records each Alt key's
    // owner, and claim fails when a key is claimed twice.
    std::map<QWidget*, QString> buddies;
    std::map<QString, QString> altLetters; // letter -> what it belongs to
    const auto claim = [&](const QString& letter, const QString& owner) {
        EXPECT_FALSE(altLetters.count(letter))
            << "Alt+" << letter.toStdString() << ": " << owner.toStdString() << " and "
            << altLetters[letter].toStdString();
        // The failure message is built before this overwrite, so it names both claimants.
        altLetters[letter] = owner;
    };
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (label->buddy())
            buddies[label->buddy()] = label->text().remove(QLatin1Char('&'));
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
            !mnemonic.isEmpty())
            claim(mnemonic.toString(), label->text());
    }
    // Each field is announced by its buddy label.
    EXPECT_EQ(buddies[w.DateEdit1], QString("Vágás kezdete:"));
    EXPECT_EQ(buddies[w.ValEdit3], QString("Min. engsz.:"));
    EXPECT_EQ(buddies[w.ValEdit1], QString("Vágóhíd tenyészetkódja:"));
    EXPECT_EQ(buddies[w.ValEdit2], QString("Terminál gyári száma:"));
    EXPECT_EQ(buddies[w.ve_VagSorsz], QString("Kezdő vágási sorszám:"));
    // Menu items claim the Alt letter marked in their captions.
    for (QAction* action : w.menuBar()->actions())
        claim(QKeySequence::mnemonic(action->text()).toString(), action->text());
    // The buttons' Alt letters belong to the window, whatever the captions say.
    for (QShortcut* shortcut : w.findChildren<QShortcut*>())
        claim(shortcut->key().toString(), shortcut->objectName());
    // Button keys belong to QShortcut objects named like btn_Open_Alt, not to the captions'
    // mnemonics.
    EXPECT_EQ(altLetters["Alt+O"], QString("btn_Open_Alt"));
    EXPECT_EQ(altLetters["Alt+F"], QString("btn_Feldolgozas_Alt"));
    EXPECT_EQ(altLetters["Alt+I"], QString("&Időszak"));
    // Thirteen distinct Alt keys across labels, menu items and window shortcuts; a duplicate fails
    // claim and also shrinks this count.
    EXPECT_EQ(altLetters.size(), 13u);

    // Each lamp's name joins the port's label with its state word, and the name follows the
    // communication when it switches.
    EXPECT_EQ(w.LED1->accessibleName(), QString("UF-300: zárva"));
    EXPECT_EQ(w.LED2->accessibleName(), QString("Kijelző: zárva"));
    w.btn_Open->click();
    EXPECT_EQ(w.LED1->accessibleName(), QString("UF-300: nyitva"));
    EXPECT_EQ(w.LED2->accessibleName(), QString("Kijelző: nyitva"));
    // Closes the communication again before the window is torn down.
    w.btn_Open->click();
}

// Tab and Shift+Tab leave a journal view; what the operator types by hand stays possible.
TEST_F(MainWindowTest, TabInAJournalViewMovesTheFocus) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.show();
    // Keys go through the real focus chain, so the window must be shown and active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Shift+Tab arrives as Key_Backtab with Shift held, as Qt delivers it from a real keyboard.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
    };
    for (QPlainTextEdit* memo : {w.Memo1, w.Memo}) {
        for (const auto& press : presses) {
            SCOPED_TRACE(memo->objectName().toStdString() + " " + press.name);
            memo->setFocus();
            // The test waits until focus is reported rather than assuming it arrived at once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }));
            memo->clear();
            QTest::keyClicks(memo, "095.5");
            QTest::keyClick(memo, press.key, press.modifiers);
            // Each press must move focus away and insert no tab character, so the text stays as
            // typed.
            EXPECT_FALSE(memo->hasFocus());
            EXPECT_EQ(memo->toPlainText(), QString("095.5"));
        }
    }
}

// Alt+O opens and closes the communication every time, whatever its caption says, also with
// the focus in a journal view; neither view takes a letter of it, and the next carcass's lines
// come whole.
TEST_F(MainWindowTest, AltOWorksEveryTimeAndTypesNothingIntoTheJournals) {
    layOut();
    writeIni();
    // The day's grading and weight journal files each already hold one line, which the station
    // loads into the views on opening.
    const std::string gradingBefore = "\x02"
                                      "24:03:15    7 14:07:00  12.3 01 45.6 02 58.1 1\x03\r\n";
    const std::string weightBefore = "2024.03.15 14:07  101.0\r\n";
    testing_support::writeFile(dir() + "TERM/V240315.txt", gradingBefore);
    testing_support::writeFile(dir() + "TERM/S240315.txt", weightBefore);
    app::Tfrm_DI300& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The loaded text of both views is the reference that no Alt+O press may change.
    const QString gradingShown = w.Memo->toPlainText();
    const QString weightShown = w.Memo1->toPlainText();

    bool running = false;
    for (QPlainTextEdit* memo : {w.Memo1, w.Memo}) {
        memo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }));
        // Three presses per view open, close, open in the first view and close, open, close in the
        // second, so running ends false.
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(memo->objectName().toStdString() + ", Alt+O " + std::to_string(press));
            QTest::keyClick(memo, Qt::Key_O, Qt::AltModifier);
            running = !running;
            // A button's own shortcut clicks it a moment later; the window's at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.LED1->isOn() == running; }));
            // The display lamp follows the terminal lamp, and the button caption follows both.
            EXPECT_EQ(w.LED2->isOn(), running);
            EXPECT_EQ(w.btn_Open->text(),
                      QString::fromStdString(running ? app::kCloseCaption : app::kOpenCaption));
            // The shortcut must not take focus from the journal view.
            EXPECT_TRUE(memo->hasFocus());
            EXPECT_EQ(w.Memo->toPlainText(), gradingShown);
            EXPECT_EQ(w.Memo1->toPlainText(), weightShown);
        }
    }
    ASSERT_FALSE(running) << "three presses in each view";
    // One more press reopens the communication for the data half of the test.
    QTest::keyClick(w.Memo1, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.LED1->isOn(); }));

    // The display's reading of 95.5 becomes the pending weight, padded to five characters as
    // 095.5.
    displayPty.writeMaster("95.5\r");
    ASSERT_TRUE(loop.runUntil([&] { return w.station().fields().PendingWeight == "095.5"; }));
    const std::string frame = "\x02"
                              "24:03:15    8 14:09:00  15.0 01 50.0 02 55.0 1\x03";
    terminalPty.writeMaster(frame);
    // The frame's arrival shows as the grading view changing.
    ASSERT_TRUE(loop.runUntil([&] { return w.Memo->toPlainText() != gradingShown; }));
    // The grading file gets the frame byte for byte, followed by CR LF.
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), gradingBefore + frame + "\r\n");
    const std::string weights = readFile(dir() + "TERM/S240315.txt");
    ASSERT_EQ(weights.substr(0, weightBefore.size()), weightBefore);
    // After the earlier line comes one new weight line holding the pending weight. Its hour and
    // minute are not pinned by the test.
    EXPECT_THAT(weights.substr(weightBefore.size()),
                testing::MatchesRegex("2024\\.03\\.15 [0-9][0-9]:[0-9][0-9]  095\\.5\r\n"));
    // errors.front() is evaluated only when the expectation fails, that is, only when errors is
    // not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Line noise between two frames: the next carcass is stored as its frame came, not shifted by
// the noise in front of it.
TEST_F(MainWindowTest, NoiseBeforeAFrameDoesNotReachTheNextCarcass) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.btn_Open->click();
    ASSERT_TRUE(w.LED1->isOn());
    displayPty.writeMaster("95.5\r");
    ASSERT_TRUE(loop.runUntil([&] { return w.station().fields().PendingWeight == "095.5"; }));

    const std::string frame = "\x02"
                              "24:03:15    1 14:07:00  15.5 01 60.0 02 58.3 1\x03";
    // The noise carries no STX. The loop runs until the station holds it in TermBuffer, so the
    // noise and the frame arrive in separate reads.
    terminalPty.writeMaster("7 1:2 \x15 .");
    ASSERT_TRUE(loop.runUntil([&] { return !w.station().fields().TermBuffer.empty(); }));
    terminalPty.writeMaster(frame);
    ASSERT_TRUE(loop.runUntil([&] { return !w.Memo->toPlainText().isEmpty(); }));
    // The stored frame must equal the sent one, with no noise bytes in front of it.
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), frame + "\r\n");
    EXPECT_THAT(readFile(dir() + "TERM/S240315.txt"), testing::EndsWith("  095.5\r\n"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Two carcasses' frames in one read after one weight: the first takes the weight, the second is
// dropped as always, and the window says so in its status bar, without a box, until the next
// record comes.
TEST_F(MainWindowTest, ADroppedCarcassIsToldInTheStatusBarUntilTheNextRecord) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.show();
    w.btn_Open->click();
    ASSERT_TRUE(w.LED1->isOn());
    // All frames are alike except their five-character sequence field.
    const auto frame = [](const char* sequence) {
        return std::string("\x02") + "24:03:15" + sequence +
               " 14:07:00  15.5 01 60.0 02 58.3 1\x03";
    };
    EXPECT_EQ(w.lbl_Rekord->text(), QString());
    displayPty.writeMaster("95.5\r");
    ASSERT_TRUE(loop.runUntil([&] { return w.station().fields().PendingWeight == "095.5"; }));
    // Both frames arrive in one write after a single weight, so only the first can take that
    // weight.
    terminalPty.writeMaster(frame("    1") + frame("    2"));
    ASSERT_TRUE(loop.runUntil([&] { return !w.lbl_Rekord->text().isEmpty(); }));

    // The status text gives the time and the dropped frame's sequence number, 2.
    EXPECT_EQ(w.lbl_Rekord->text(), QString("14:07  Súly nélkül érkezett minősítés (sorszám: 2): "
                                            "ez a hasított test nem került a naplóba."));
    EXPECT_TRUE(w.lbl_Rekord->isVisible());
    // The offscreen screen is 800 wide: the window is narrower and scrolls sideways, but its
    // whole height shows.
    EXPECT_EQ(w.centralWidget()->height(), 582) << "the status bar adds to the window";
    // Only the first frame reached the grading file.
    EXPECT_EQ(readFile(dir() + "TERM/V240315.txt"), frame("    1") + "\r\n");
    // The drop raised no message box.
    EXPECT_TRUE(person.messages.empty());

    displayPty.writeMaster("96\r");
    // The display's 96 becomes the pending weight 00096.
    ASSERT_TRUE(loop.runUntil([&] { return w.station().fields().PendingWeight == "00096"; }));
    terminalPty.writeMaster(frame("    3"));
    // The next stored record clears the status text.
    ASSERT_TRUE(loop.runUntil([&] { return w.lbl_Rekord->text().isEmpty(); }));
    // Frames 1 and 3 are journalled, and frame 2 is never counted.
    EXPECT_EQ(w.station().journals().grading().count(), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainWindowTest, StartWithoutCategoriesOrSettingsFile) {
    // Without the categories file and di300.ini, opening reports both: first an error for the
    // categories file, then a warning for the port settings file.
    layOut(/*withCategories=*/false);
    app::Tfrm_DI300& w = open();
    ASSERT_THAT(messageTexts(),
                ElementsAre("A " + dir() + "seuropk.txt file nem található!",
                            testing::StartsWith("A port beállításait tartalmazó fájl nem "
                                                "található: " +
                                                dir() + "di300.ini.")));
    EXPECT_EQ(person.messages[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(person.messages[1].kind, framework::MessageKind::Warning);
    // No date, and the computer's own date separator: the station's settings were not fixed.
    EXPECT_FALSE(w.DateEdit1->text().contains(QRegularExpression("[0-9]")));
    EXPECT_TRUE(w.DateEdit1->text().startsWith("    "));
    EXPECT_TRUE(w.ValEdit1->text().isEmpty());

    // Without a date the communication button refuses to start.
    person.messages.clear();
    // The click raises one message about the date, and the display port stays closed.
    w.btn_Open->click();
    EXPECT_THAT(messageTexts(), ElementsAre("A vágási dátum kitöltése kötelező!"));
    EXPECT_FALSE(w.LED2->isOn());
}

TEST_F(MainWindowTest, SiteValuesPassTheFieldsOwnFilters) {
    layOut();
    // Each value passes its field's own filter. 12a3 plus a non-ASCII byte keeps 123. AB* plus a
    // non-ASCII byte and then space 9 keeps AB 9. A permit number of x keeps nothing.
    writeIni("[Site]\r\nHoldingCode=12a3\xe1\r\nSerialNumber=AB*\xe9 9\r\nPermitNumber=x\r\n");
    app::Tfrm_DI300& w = open();
    EXPECT_EQ(w.ValEdit1->text(), QString("123"));
    EXPECT_EQ(w.ValEdit2->text(), QString("AB 9"));
    EXPECT_EQ(w.ValEdit3->text(), QString(""));
}

TEST_F(MainWindowTest, ActivationLocksHoldingCodeAndSerialNumberOnly) {
    layOut();
    app::Tfrm_DI300& w = open();
    EXPECT_FALSE(w.ValEdit1->isReadOnly());
    // A synthetic WindowActivate is enough to lock the fields; the window is never shown.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_TRUE(w.ValEdit1->isReadOnly());
    EXPECT_TRUE(w.ValEdit2->isReadOnly());
    // The permit number stays editable.
    EXPECT_FALSE(w.ValEdit3->isReadOnly());
}

// The locked site fields look, tab and announce themselves as read-only and say where they are
// set; the permit number stays an ordinary field.
TEST_F(MainWindowTest, LockedSiteFieldsShowThemselvesReadOnlyAndNameTheirSetting) {
    layOut();
    app::Tfrm_DI300& w = open();
    w.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    struct Field {
        widgets::TValidateEdit* edit;
        bool readOnly;
        const char* key;
    };
    for (const Field& field :
         {Field{w.ValEdit1, true, "HoldingCode"}, Field{w.ValEdit2, true, "SerialNumber"},
          Field{w.ValEdit3, false, nullptr}}) {
        SCOPED_TRACE(field.edit->objectName().toStdString());
        const QPalette shown = field.edit->palette();
        // A locked field paints its base in the window colour, so equal Base and Window colours
        // mean read-only.
        EXPECT_EQ(shown.color(QPalette::Base) == shown.color(QPalette::Window), field.readOnly);
        // Locked fields leave the Tab order, and the editable one stays in it.
        EXPECT_EQ(bool(field.edit->focusPolicy() & Qt::TabFocus), !field.readOnly);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field.edit);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->state().readOnly, field.readOnly);
        // Only the locked fields name di300.ini, its [Site] section and their key in a tooltip,
        // and screen readers hear the same text as the description.
        if (field.key) {
            EXPECT_THAT(field.edit->toolTip().toStdString(),
                        testing::AllOf(testing::HasSubstr("di300.ini"),
                                       testing::HasSubstr("[Site]"),
                                       testing::HasSubstr(field.key)));
            EXPECT_EQ(spoken->text(QAccessible::Description), field.edit->toolTip());
        }
    }
}

TEST_F(MainWindowTest, EnteringTheDateFieldAllowsYesterdayAndToday) {
    layOut();
    app::Tfrm_DI300& w = open();
    // Called directly, as entering the field would call it. The range becomes the clock's day and
    // the day before it.
    w.DateEdit1Enter();
    using namespace std::chrono;
    EXPECT_EQ(w.DateEdit1->minDate(), year{2024} / 3 / 14);
    EXPECT_EQ(w.DateEdit1->maxDate(), year{2024} / 3 / 15);
}

TEST_F(MainWindowTest, CommunicationButtonSwitchesBothPortsAndTheGuard) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    // Clearing the log after opening leaves only the events of the two clicks.
    log.clear();

    w.btn_Open->click();
    EXPECT_TRUE(w.LED2->isOn());
    EXPECT_TRUE(w.LED1->isOn());
    EXPECT_EQ(w.btn_Open->text(), QString("Kommunikáció lezárása"));
    // The first click makes the guard busy, logged as awake; the second logs may sleep.
    EXPECT_THAT(log, ElementsAre("awake"));
    EXPECT_TRUE(errors.empty());
    // The display was painted from the journal-less day: its first screen.
    EXPECT_NE(displayPty.drainMaster().find("VAG.SORSZAM:  00000"), std::string::npos);

    w.btn_Open->click();
    EXPECT_FALSE(w.LED2->isOn());
    EXPECT_FALSE(w.LED1->isOn());
    EXPECT_EQ(w.btn_Open->text(), QString("Kommunikáció indítása"));
    EXPECT_THAT(log, ElementsAre("awake", "may sleep"));
}

TEST_F(MainWindowTest, PortThatFailsToOpenIsReportedAndShown) {
    layOut();
    // The terminal port names a path that does not exist in the folder, while the display port is
    // a real pseudo-terminal.
    testing_support::writeFile(dir() + "di300.ini",
                               "[Terminal]\r\nPort=" + dir() +
                                   "gone\r\n[Display]\r\nPort=" + displayPty.slavePath() + "\r\n");
    app::Tfrm_DI300& w = open();
    w.btn_Open->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("Az UF-300 eszköz nem található: " + dir() +
                                               "gone.\nEllenőrizze, hogy az eszköz"));
    // The report ends with the serial layer's own text and error code, on a line of its own.
    EXPECT_THAT(errors[0], testing::EndsWith("\nUnable to open com port (Error: 2)"));
    // The display port opened and stays open. Only the terminal lamp is off, the button keeps its
    // start caption and the guard is not busy.
    EXPECT_TRUE(w.LED2->isOn());
    EXPECT_FALSE(w.LED1->isOn());
    EXPECT_EQ(w.btn_Open->text(), QString("Kommunikáció indítása"));
    EXPECT_FALSE(guard.IsBusy());
}

TEST_F(MainWindowTest, SetupDialogOkAndCancelThroughTheMenu) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.btn_Open->click();

    // OK keeps the 19200 chosen in the dialog, and Cancel leaves the 9600 set before the dialog
    // opened.
    const struct {
        const char* name;
        const char* button;
        serial::TBaudRate baudAfter;
    } cases[] = {{"OK", "OK", serial::br19200}, {"Cancel", "Cancel", serial::br9600}};
    for (const auto& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.name);
        // Resetting the rate each round keeps the two cases independent.
        w.station().Terminal().SetBaudRate(serial::br9600);
        bool portClosedMeanwhile = false;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<serial::TComSetupFrm*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Runs while the dialog is modal: by the time it shows, the terminal port must already
            // be closed.
            portClosedMeanwhile = !w.LED1->isOn();
            const int index = dialog->Combo2->findText("19200");
            dialog->Combo2->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a
            // user's choice would emit it.
            Q_EMIT dialog->Combo2->activated(index);
            buttonCaptioned(dialog, dialogCase.button)->click();
        });
        w.mnu_TermCS->trigger();
        EXPECT_TRUE(portClosedMeanwhile);
        EXPECT_EQ(w.station().Terminal().BaudRate(), dialogCase.baudAfter);
        // After either answer the port is reopened, and di300.ini holds the rate now in effect.
        EXPECT_TRUE(w.LED1->isOn()) << "reopened";
        EXPECT_TRUE(errors.empty());
        const std::string ini = readFile(dir() + "di300.ini");
        EXPECT_NE(ini.find(std::string("BaudRate=") +
                           (dialogCase.baudAfter == serial::br19200 ? "19200" : "9600")),
                  std::string::npos)
            << ini;
    }
}

TEST_F(MainWindowTest, ClosingWithBothPortsOpenClosesThemAndReleasesTheGuard) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.show();
    w.btn_Open->click();
    ASSERT_TRUE(w.station().Terminal().Connected());
    log.clear();

    // Exit hides the window, closes both ports and releases the guard exactly once.
    w.mnu_Kilepes->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.station().Display().Connected());
    EXPECT_FALSE(w.station().Terminal().Connected());
    EXPECT_FALSE(w.LED1->isOn());
    EXPECT_FALSE(w.LED2->isOn());
    EXPECT_THAT(log, ElementsAre("may sleep"));
    // Five seconds of fake time after closing must put no poll bytes on the terminal's master end.
    loop.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(terminalPty.drainMaster(), "") << "no more polls";
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersion) {
    layOut();
    app::Tfrm_DI300& w = open();
    QString version;
    onNextModal([&](QWidget* box) {
        // Label18 is read before the box is dismissed.
        version = box->findChild<QLabel*>("Label18")->text();
        buttonCaptioned(box, "OK")->click();
    });
    w.mnu_About->trigger();
    EXPECT_EQ(version, QString("1.0"));
}

} // namespace

namespace {

TEST_F(MainWindowTest, ProcessingButtonWritesTheDayFileAndClosingWritesItAgain) {
    layOut();
    writeIni("[Site]\r\nHoldingCode=1234561\r\nSerialNumber=UF300\r\nPermitNumber=42\r\n");
    testing_support::writeFile(dir() + "TERM/V240315.txt",
                               "\x02"
                               "24:03:15    7 14:07:00  12.3 01 45.6 02 58.1 1\x03\r\n"
                               "\x02"
                               "24:03:15    8 14:09:00  15.0 01 50.0 02 55.0 1\x03\r\n");
    testing_support::writeFile(dir() + "TERM/S240315.txt",
                               "2024.03.15 14:07  095.5\r\n2024.03.15 14:09  101.0\r\n");
    app::Tfrm_DI300& w = open();
    // Processing builds the grid from the two journals, writes the day file and disables its own
    // button.
    w.btn_Feldolgozas->click();

    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(w.btn_Feldolgozas->isEnabled());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    const std::string dayFile = readFile(dir() + "DATA/M240315.txt");
    // Two carcasses give two lines.
    EXPECT_EQ(std::count(dayFile.begin(), dayFile.end(), '\n'), 2) << dayFile;
    // The weight 095.5 is written as 95,5, with no leading zero and a decimal comma, after a tab
    // and a 1.
    EXPECT_NE(dayFile.find("2024.03.15\t1\t95,5"), std::string::npos) << dayFile;

    // The file is deleted first, so an identical file after closing proves that closing wrote it
    // anew.
    std::filesystem::remove(dir() + "DATA/M240315.txt");
    w.close();
    EXPECT_EQ(readFile(dir() + "DATA/M240315.txt"), dayFile) << "closing writes the rows again";
}

} // namespace

namespace {

// The instrument's end hangs up while the station polls it: the window shows the communication
// closed, and one report says which device at which path went.
TEST_F(MainWindowTest, ALostInstrumentClosesTheCommunicationWithOneReport) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.btn_Open->click();
    ASSERT_TRUE(w.LED1->isOn());

    // Closing the master end hangs up the line. Advancing the clock lets the station's polling run
    // into it.
    terminalPty.closeMaster();
    loop.advance(std::chrono::milliseconds(4000));
    ASSERT_TRUE(loop.runUntil([&] { return !w.LED1->isOn(); }));
    EXPECT_FALSE(w.LED2->isOn());
    EXPECT_EQ(w.btn_Open->text(), QString("Kommunikáció indítása"));
    EXPECT_FALSE(guard.IsBusy());
    // Another ten seconds and the pending work must not add a second report.
    loop.advance(std::chrono::milliseconds(10000));
    loop.runPending();
    ASSERT_EQ(errors.size(), 1u);
    // The report names the slave path that went away.
    EXPECT_THAT(errors[0], testing::StartsWith("Az UF-300 eszköz kapcsolata megszakadt: " +
                                               terminalPty.slavePath() + ".\n"));
}

// Garbled frames at line speed while the operator reads an error box: no second box opens on
// top of it; the reports wait, and identical ones come as one box with their count.
TEST_F(MainWindowTest, LineNoiseOpensOneErrorBoxAtATime) {
    layOut();
    writeIni();
    app::Tfrm_DI300& w = open();
    w.btn_Open->click();
    // Error reports show as the standard message box on the Qt main thread from here on, and box
    // sounds are silenced.
    framework::QtMainThread qtMainThread;
    app::installStandardErrorBox(qtMainThread);
    app::setSoundPlayer([](app::MessageSound) {});

    // A sequence number that does not read; the station acknowledges its STX and its end.
    const std::string garbled = "\x02"
                                "24:03:15  :.7 14:07:00  12.3 01 45.6 02 58.1 1"
                                "\x03";
    // Sends one garbled frame and runs the loop until two acknowledgement bytes have come back,
    // one for its STX and one for its end.
    const auto sendGarbled = [&] {
        terminalPty.writeMaster(garbled);
        std::string acks;
        return loop.runUntil([&] {
            // Master output is collected across iterations, since the two acknowledgements may
            // arrive in separate reads.
            acks += terminalPty.drainMaster(std::chrono::milliseconds(1));
            return std::count(acks.begin(), acks.end(), '\x06') >= 2;
        });
    };
    // Counts the message dialogs currently visible among the top-level widgets.
    const auto openBoxes = [] {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            open += qobject_cast<app::TMessageDialog*>(widget) && widget->isVisible();
        return open;
    };

    std::vector<QString> texts;
    int mostOpen = 0;
    // While the first box is open, five more garbled frames arrive. Their reports must wait, and
    // the callback re-arms itself for the second box, which may only open after the first is
    // answered.
    std::function<void(QWidget*)> answer = [&](QWidget* box) {
        texts.push_back(box->findChild<QLabel*>("message")->text());
        if (texts.size() == 1) {
            for (int frame = 0; frame < 5; ++frame)
                ASSERT_TRUE(sendGarbled());
            // A short wait gives a wrongly eager second box the chance to appear before the count
            // below.
            QTest::qWait(50);
            onNextModal(answer);
        }
        // Sampled from inside each answer while that box is open, so mostOpen is the largest
        // number of boxes seen at once.
        mostOpen = std::max(mostOpen, openBoxes());
        pressKey(box, Qt::Key_Return);
    };
    onNextModal(answer);
    ASSERT_TRUE(sendGarbled());
    // Waits until two boxes have come and none is left open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 2 && openBoxes() == 0; }));
    EXPECT_EQ(mostOpen, 1);
    EXPECT_THAT(texts[0].toStdString(), testing::HasSubstr("'  :.7'"));
    // The five identical waiting reports come as one box, with the count appended to the first
    // text.
    EXPECT_EQ(texts[1], texts[0] + " (5×)");
    EXPECT_TRUE(w.LED1->isOn()) << "the link goes on";
}

} // namespace
