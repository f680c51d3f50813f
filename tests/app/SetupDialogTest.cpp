/*
 * Drives the serial setup dialog for a terminal port that was built on a test loop. Before each
 * run, onNextModal installs a callback that inspects and answers the next modal window.
 * RunSetupDialog then shows that window, filling its port list from a PortLister. The tests check
 * what the six combo boxes show by default, and that choosing entries changes nothing until OK,
 * while Cancel keeps the port's settings. A configured port that the lister does not offer is
 * added first and stays chosen. Entries show an adapter description beside the name, but only the
 * name is stored. A reopen that fails on OK throws, yet leaves the port closed with no batch open.
 */
#include "ModalDriver.h"
#include "PtyPair.h"
#include "TestLoop.h"
#include "serial/StationPorts.h"
#include "serial/qt/ComSetupDialog.h"

#include <gtest/gtest.h>

using app_test::buttonCaptioned;
using app_test::onNextModal;
using app_test::pressKey;
using namespace serial;

namespace {

// A missing text fails the assertion with that text and returns before touching the list.
void choose(TComComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to make the
    // dialog react as it would to a user's choice.
    Q_EMIT list->activated(index);
}

// Returns a lister that gives the same names on every call, each with an empty description. The
// vector is captured by value, so the lister stays valid after the argument is gone.
PortLister ports(std::vector<std::string> names) {
    return [names] {
        std::vector<PortChoice> choices;
        for (const std::string& name : names)
            choices.push_back({name, {}});
        return choices;
    };
}

class SetupDialogTest : public ::testing::Test {
protected:
    testing_support::TestLoop loop;
    // Built from loop, which must therefore be declared above it, since members are initialised in
    // declaration order.
    std::unique_ptr<TComPort> port = MakeTerminalPort(loop);
};

TEST_F(SetupDialogTest, ShowsTheStationPortsSettings) {
    QStringList shown;
    QStringList portItems;
    // The callback runs while the dialog is modal, so everything it reads is copied into locals
    // and checked after RunSetupDialog returns.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TComSetupFrm*>(modal);
        for (TComComboBox* list : dialog->combos())
            shown << list->currentText();
        for (int i = 0; i < dialog->Combo1->count(); ++i)
            portItems << dialog->Combo1->itemText(i);
        EXPECT_EQ(dialog->windowTitle(), QString("Setup"));
        EXPECT_EQ(dialog->size(), QSize(231, 216));
        pressKey(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << "no button answers Esc";
        buttonCaptioned(dialog, "Cancel")->click();
    });
    RunSetupDialog(*port, ports({"COM1", "COM10", "COM2"}));
    // The order follows Combo1 to Combo6: port, baud rate, data bits, stop bits, parity and flow
    // control.
    EXPECT_EQ(shown, (QStringList{"COM1", "9600", "8", "1", "None", "None"}));
    // The items keep the lister's order rather than a sorted one: COM10 stays between COM1 and
    // COM2.
    EXPECT_EQ(portItems, (QStringList{"COM1", "COM10", "COM2"}));
}

TEST_F(SetupDialogTest, OkWritesEveryListCancelNothing) {
    const struct {
        const char* name;
        const char* button;
        PortSettings expected;
    } cases[] = {
        {"Cancel", "Cancel", port->Settings()},
        {"OK", "OK",
         [&] {
             PortSettings changed = port->Settings();
             changed.Port = "COM3";
             changed.BaudRate = brCustom;
             changed.DataBits = dbSeven;
             changed.StopBits = sbTwoStopBits;
             changed.Parity.Bits = prEven;
             // The expected flow settings come from the same preset call, so the case need not
             // spell out each flow field.
             changed.FlowControl.applyPreset(fcHardware);
             return changed;
         }()},
    };
    for (const auto& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.name);
        // Each case starts from the terminal defaults, so the Cancel case compares against a port
        // the OK case has not changed.
        port->AssignSettings(TerminalPortSettings());
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TComSetupFrm*>(modal);
            choose(dialog->Combo1, "COM3");
            choose(dialog->Combo2, "Custom");
            choose(dialog->Combo3, "7");
            choose(dialog->Combo4, "2");
            choose(dialog->Combo5, "Even");
            choose(dialog->Combo6, "Hardware");
            // Six choices have been made, yet the port still holds the defaults, because the
            // dialog writes nothing until OK.
            EXPECT_EQ(port->Settings(), TerminalPortSettings()) << "nothing before OK";
            buttonCaptioned(dialog, dialogCase.button)->click();
        });
        RunSetupDialog(*port, ports({"COM3", "COM4"}));
        EXPECT_EQ(port->Settings(), dialogCase.expected);
        // Applying the hardware preset must not change the DTR setting, which remains dtrEnable
        // after both buttons.
        EXPECT_EQ(port->FlowControl().ControlDTR(), dtrEnable) << "presets leave DTR alone";
        // A depth of zero shows that every settings batch opened around the dialog was closed
        // again, whichever button ended it.
        EXPECT_EQ(port->BatchDepth(), 0);
    }
}

TEST_F(SetupDialogTest, AConfiguredPortTheSystemDoesNotListIsShownChosenAndOkKeepsIt) {
    // One short name and one long path, neither of which the lister offers.
    for (const char* configured : {"COM1", "/dev/serial/by-id/usb-FTDI_FT232R_A600-if00-port0"}) {
        SCOPED_TRACE(configured);
        port->SetPort(configured);
        QString shown;
        QStringList items;
        onNextModal([&](QWidget* modal) {
            TComComboBox* list = qobject_cast<TComSetupFrm*>(modal)->Combo1;
            shown = list->currentText();
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            pressKey(modal, Qt::Key_Return);
        });
        RunSetupDialog(*port, ports({"COM3", "COM4"}));
        EXPECT_EQ(shown, QString(configured));
        // The configured name is placed first, ahead of the listed ports, and is the current
        // entry.
        EXPECT_EQ(items, (QStringList{configured, "COM3", "COM4"}));
        // Return accepts the dialog, and the unlisted name survives as the port.
        EXPECT_EQ(port->Port(), configured);
    }
}

TEST_F(SetupDialogTest, PortsShowTheirAdaptersAndTheChoiceSetsTheNameAlone) {
    const std::string stable = "/dev/serial/by-id/usb-FTDI_FT232R_A600-if00-port0";
    port->SetPort("ttyusb0"); // letter case does not matter
    QString shown;
    onNextModal([&](QWidget* modal) {
        TComComboBox* list = qobject_cast<TComSetupFrm*>(modal)->Combo1;
        shown = list->currentText();
        // An entry's text is the name, two spaces, and the description in brackets.
        choose(list, QString::fromStdString(stable) + "  (FTDI FT232R USB UART)");
        buttonCaptioned(modal, "OK")->click();
    });
    RunSetupDialog(*port, [&] {
        return std::vector<PortChoice>{
            {stable, "FTDI FT232R USB UART"}, {"COM1", ""}, {"ttyUSB0", "FTDI FT232R USB UART"}};
    });
    // The configured name matches the listed one regardless of case, and the entry shows the
    // lister's spelling together with its description.
    EXPECT_EQ(shown, QString("ttyUSB0  (FTDI FT232R USB UART)"));
    // Only the bare name is stored; the description suffix is dropped.
    EXPECT_EQ(port->Port(), stable);
}

TEST_F(SetupDialogTest, FailedReopenOnOkStillClosesTheBatch) {
    testing_support::PtyPair pty;
    port->SetPort(pty.slavePath());
    // The port is open before the dialog, so OK has to close it and reopen it on the chosen
    // device, and that reopen is what fails.
    port->OpenPort();
    onNextModal([&](QWidget* modal) {
        choose(qobject_cast<TComSetupFrm*>(modal)->Combo1, "/nonexistent/tty");
        buttonCaptioned(modal, "OK")->click();
    });
    // The lister offers the missing path, so it can be chosen, and its open throws EComPort out of
    // RunSetupDialog.
    EXPECT_THROW(RunSetupDialog(*port, ports({"/nonexistent/tty", pty.slavePath()})), EComPort);
    // Even after the throw, the settings batch is closed and the port is left disconnected.
    EXPECT_EQ(port->BatchDepth(), 0);
    EXPECT_FALSE(port->Connected());
}

} // namespace
