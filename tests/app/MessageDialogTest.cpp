/*
 * Drives LocalizedMessageDlg and the standard error box through real modal dialogs, closed by keys
 * or button clicks from onNextModal timers. A fixture swaps in a sound player that records each
 * sound and whether a modal window was already up when it played. The player is restored in
 * TearDown, together with the error reporter. Table-driven tests map buttons and keys to result
 * codes and check the caption, icon, window flags and sound for each message kind. The error-box
 * tests run guarded code and send reports, then wait for the event loop to show one box at a time.
 */
#include "app/qt/MessageDialog.h"

#include "ModalDriver.h"
#include "app/qt/ApplicationTitle.h"
#include "framework/ErrorReport.h"
#include "framework/Exception.h"
#include "framework/qt/QtMainThread.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace framework;
using app_test::buttonCaptioned;
using app_test::onNextModal;
using app_test::pressKey;

namespace {

// What a shown box looked like, taken while it is open so that it can be checked after it closes.
struct Seen {
    QString caption;
    QStringList buttons;
    bool hasIcon = false;
    Qt::WindowFlags flags;
    QString text;
};

// Finds the icon and text labels by their object names "icon" and "message", and collects the
// push-button captions in child order.
Seen look(QWidget* box) {
    Seen seen{box->windowTitle(),
              {},
              box->findChild<QLabel*>("icon") != nullptr,
              box->windowFlags(),
              box->findChild<QLabel*>("message")->text()};
    for (QPushButton* button : box->findChildren<QPushButton*>())
        seen.buttons << button->text();
    return seen;
}

class MessageDialogTest : public ::testing::Test {
protected:
    // The recorded flag shows whether a modal window was already active when the sound was asked
    // for.
    void SetUp() override {
        app::setSoundPlayer([this](app::MessageSound sound) {
            sounds.push_back(sound);
            shownWhenSounded.push_back(QApplication::activeModalWidget() != nullptr);
        });
    }
    // Puts back a silent player and clears the error reporter, so later tests neither record
    // sounds nor route errors through this fixture.
    void TearDown() override {
        app::setSoundPlayer([](app::MessageSound) {});
        framework::setErrorReporter(nullptr);
    }
    std::vector<app::MessageSound> sounds;
    std::vector<bool> shownWhenSounded;
};

// How the operator closes the box: a key, or a click on the button with this caption.
struct Closing {
    const char* name;
    MessageKind kind;
    MessageButtons buttons;
    // With Qt::Key_unknown, click is the caption of the button to press, "&" accelerator marker
    // included.
    Qt::Key key; // Qt::Key_unknown: click instead
    const char* click;
    // The result code LocalizedMessageDlg is expected to return.
    int expected;
};

// Enter picks the box's default button, so Retry wins over Cancel. Esc picks Cancel when the box
// has one, No on a yes/no question, and the single OK otherwise.
const Closing kClosings[] = {
    {"question Enter", MessageKind::Question, Yes | No, Qt::Key_Return, nullptr, mrYes},
    {"question Esc", MessageKind::Question, Yes | No, Qt::Key_Escape, nullptr, mrNo},
    {"question click Nem", MessageKind::Question, Yes | No, Qt::Key_unknown, "&Nem", mrNo},
    {"question click Igen", MessageKind::Question, Yes | No, Qt::Key_unknown, "&Igen", mrYes},
    {"warning Enter", MessageKind::Warning, OK, Qt::Key_Return, nullptr, mrOk},
    {"warning Esc", MessageKind::Warning, OK, Qt::Key_Escape, nullptr, mrOk},
    {"error Esc", MessageKind::Error, OK, Qt::Key_Escape, nullptr, mrOk},
    {"error Enter", MessageKind::Error, OK, Qt::Key_Enter, nullptr, mrOk},
    {"retry is default", MessageKind::Custom, Cancel | Retry, Qt::Key_Return, nullptr, mrRetry},
    {"cancel wins Esc", MessageKind::Custom, OK | Cancel, Qt::Key_Escape, nullptr, mrCancel},
    {"ignore clicked", MessageKind::Information, Abort | Ignore, Qt::Key_unknown, "Rá&hagy",
     mrIgnore},
    {"yes to all", MessageKind::Custom, YesToAll | NoToAll, Qt::Key_unknown, "Minde&gyiket",
     mrYesToAll},
};

TEST_F(MessageDialogTest, ButtonsKeysAndResults) {
    for (const Closing& closing : kClosings) {
        SCOPED_TRACE(closing.name);
        // The action has to be armed before the call, because LocalizedMessageDlg blocks in its
        // own loop until the box is closed. A failed ASSERT inside the lambda only leaves the
        // lambda.
        onNextModal([&](QWidget* box) {
            if (closing.key != Qt::Key_unknown) {
                pressKey(box, closing.key);
            } else {
                QPushButton* button = buttonCaptioned(box, QString::fromUtf8(closing.click));
                ASSERT_NE(button, nullptr);
                button->click();
            }
        });
        EXPECT_EQ(app::LocalizedMessageDlg("Szöveg", closing.kind, closing.buttons),
                  closing.expected);
    }
}

// Without a Cancel button, Esc leaves the box open, and the help button does not close it either.
// Only the Abort-result button ends it.
TEST_F(MessageDialogTest, BoxWithoutCancelButtonIgnoresEscAndHelpDoesNotClose) {
    bool stillOpen = false;
    onNextModal([&](QWidget* box) {
        pressKey(box, Qt::Key_Escape);
        buttonCaptioned(box, "&Súgó")->click();
        stillOpen = box->isVisible();
        buttonCaptioned(box, "&Kilépés")->click();
    });
    // The result is mrAbort, from the button clicked last. The Esc press and the help click before
    // it did not end the box.
    EXPECT_EQ(app::LocalizedMessageDlg("x", MessageKind::Custom, Abort | Help), mrAbort);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageDialogTest, CaptionsIconsAndSoundsOfEachKind) {
    struct KindCase {
        MessageKind kind;
        const char* caption;
        bool icon;
        std::vector<app::MessageSound> sounds;
    };
    const KindCase cases[] = {
        {MessageKind::Warning, "Figyelem...", true, {app::MessageSound::Exclamation}},
        {MessageKind::Error, "Hiba...", true, {app::MessageSound::Asterisk}},
        {MessageKind::Information, "Info...", true, {}},
        {MessageKind::Question, "Kérdés...", true, {app::MessageSound::Question}},
        {MessageKind::Custom, "Üzenet...", false, {app::MessageSound::Default}},
    };
    for (const KindCase& kindCase : cases) {
        SCOPED_TRACE(kindCase.caption);
        sounds.clear();
        shownWhenSounded.clear();
        Seen seen;
        // Starts as true, so a callback that never ran would fail the check below.
        bool closedByWindowSystem = true;
        onNextModal([&](QWidget* box) {
            seen = look(box);
            // close() returning false shows the box refused to close from the window system. The
            // Esc press after it is what actually ends it.
            closedByWindowSystem = box->close();
            pressKey(box, Qt::Key_Escape);
        });
        app::LocalizedMessageDlg("Üzenet", kindCase.kind, OK);
        EXPECT_FALSE(closedByWindowSystem) << "only the buttons, Enter and Esc close it";
        EXPECT_EQ(seen.caption, QString::fromUtf8(kindCase.caption));
        EXPECT_EQ(seen.hasIcon, kindCase.icon);
        EXPECT_EQ(sounds, kindCase.sounds);
        // Information plays no sound, so its list is empty. Every other kind plays exactly one,
        // each before any modal window is active.
        EXPECT_EQ(shownWhenSounded, std::vector<bool>(kindCase.sounds.size(), false))
            << "the sound plays before the box shows";
        EXPECT_TRUE(seen.flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(seen.flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(seen.flags & Qt::WindowSystemMenuHint);
    }
}

// 0x7FF sets the eleven lowest bits, so every button appears, its caption in bit order.
TEST_F(MessageDialogTest, AllElevenButtonsShowHungarianCaptionsInBitOrder) {
    Seen seen;
    onNextModal([&](QWidget* box) {
        seen = look(box);
        pressKey(box, Qt::Key_Escape);
    });
    // Esc gives mrCancel because Cancel is among the eleven buttons.
    EXPECT_EQ(app::LocalizedMessageDlg("x", MessageKind::Custom, 0x7FF), mrCancel);
    EXPECT_EQ(seen.buttons,
              (QStringList{"&Igen", "&Nem", "&Rendben", "&Mégsem", "&Kilépés", "&Újra", "Rá&hagy",
                           "Min&d", "&Egyet sem", "Minde&gyiket", "&Súgó"}));
}

TEST_F(MessageDialogTest, CrLfBreaksTheTextIntoLines) {
    Seen seen;
    onNextModal([&](QWidget* box) {
        seen = look(box);
        pressKey(box, Qt::Key_Return);
    });
    app::LocalizedMessageDlg("Első sor\r\nMásodik sor", MessageKind::Information, OK);
    // Each CRLF in the text becomes a single line break in the label.
    EXPECT_EQ(seen.text, QString("Első sor\nMásodik sor"));
}

// installStandardErrorBox makes an exception escaping runGuarded show an OK-only box titled with
// applicationTitle(). The box plays the Stop sound.
TEST_F(MessageDialogTest, EscapingExceptionShowsTheStandardErrorBox) {
    framework::QtMainThread mainThread;
    app::installStandardErrorBox(mainThread);
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Port Not Open", "Port Not Open."},
        {"Cannot open file \"/x/seuropk.txt\". Permission denied.",
         "Cannot open file \"/x/seuropk.txt\". Permission denied."},
        {"Nem található!", "Nem található!."},
    };
    for (const auto& errorCase : cases) {
        SCOPED_TRACE(errorCase.message);
        sounds.clear();
        Seen seen;
        onNextModal([&](QWidget* box) {
            seen = look(box);
            pressKey(box, Qt::Key_Return);
        });
        // runGuarded returns false when the guarded code throws, and the exception does not leave
        // runGuarded.
        const bool completed =
            framework::runGuarded([&] { throw framework::Exception(errorCase.message); });
        EXPECT_FALSE(completed);
        // qWaitFor keeps the event loop running until the deferred box has been shown and read.
        EXPECT_TRUE(seen.caption.isEmpty()) << "the box opens from the loop, after the handler";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.caption.isEmpty(); }));
        EXPECT_EQ(seen.caption, app::applicationTitle());
        EXPECT_EQ(seen.caption, QString("TAMLOR UF-300 adatgyűjtő"));
        // A full stop is added unless the text already ends in one, so "Nem található!" becomes
        // "Nem található!.".
        EXPECT_EQ(seen.text, QString::fromUtf8(errorCase.shown));
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        EXPECT_TRUE(seen.hasIcon);
        EXPECT_EQ(sounds, std::vector{app::MessageSound::Stop});
    }
}

// Reports that arrive while a box is open wait in line. Identical ones merge into one box with a
// "(4×)" count, in the order they first arrived.
TEST_F(MessageDialogTest, OneErrorBoxAtATimeWithIdenticalReportsCounted) {
    framework::QtMainThread mainThread;
    app::installStandardErrorBox(mainThread);
    std::vector<QString> texts;
    int mostOpen = 0;
    // Counts visible TMessageDialog top-level windows. Each matching widget adds 1 through the
    // bool-to-int conversion.
    const auto openBoxes = [] {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            open += qobject_cast<app::TMessageDialog*>(widget) && widget->isVisible();
        return open;
    };
    // The callback re-arms itself through the std::function it captures by reference, so each of
    // the three boxes is answered in turn.
    std::function<void(QWidget*)> answer = [&](QWidget* box) {
        texts.push_back(look(box).text);
        if (texts.size() == 1) {
            // Reports arriving while the operator reads the first box.
            for (int i = 0; i < 4; ++i)
                framework::reportError("'' is not a valid integer");
            framework::reportError("Port Not Open");
            // Runs the loop while the first box is still open, so the reports are received before
            // it closes.
            QTest::qWait(50);
        }
        mostOpen = std::max(mostOpen, openBoxes());
        // Armed before Enter closes this box, so the timer is already waiting when the next queued
        // box opens.
        if (texts.size() < 3)
            onNextModal(answer);
        pressKey(box, Qt::Key_Return);
    };
    onNextModal(answer);
    framework::reportError("first");
    // Finishes only when all three boxes have been read and none is left visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == 3 && openBoxes() == 0; }));
    EXPECT_EQ(texts, (std::vector<QString>{"first.", "'' is not a valid integer. (4×)",
                                           "Port Not Open."}));
    EXPECT_EQ(mostOpen, 1);
}

} // namespace
