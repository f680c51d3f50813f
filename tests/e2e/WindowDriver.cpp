// Drives the real di300 program from outside, like an operator at its window. Preloaded into
// the program (LD_PRELOAD) by the end-to-end test, it starts with the QApplication and runs the
// steps of the script named by DI300_DRIVER_SCRIPT, one line each:
//   click NAME               press the button with that object name
//   wait-lines FILE N        wait until FILE (relative to the program directory) has N lines
//   wait-file FILE           wait until FILE exists
//   answer KEY               wait for a modal message box, log its text, press Return/Escape
//   answer-category TEXT     wait for the manual category dialog, type TEXT, press "&Rendben"
//   close                    close the main window
//   click-text TEXT          press the visible button whose caption is TEXT
//   menu TEXT                choose the main menu's command captioned TEXT (without its "&")
//   keys TEXT                type TEXT into the focused widget ("\n" presses Return)
//   sleep MS                 wait MS milliseconds
//   minimize                 minimize the main window
//   wait-front               wait until the main window is no longer minimized
// Every step waits at most DI300_DRIVER_LIMIT_MS (default 60000); a step that cannot be done
// ends the program with exit code 3, and the log (DI300_DRIVER_LOG) says why.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

class WindowDriver : public QObject {
public:
    WindowDriver() {
        QFile script(QString::fromLocal8Bit(qgetenv("DI300_DRIVER_SCRIPT")));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        for (const QString& line : QString::fromUtf8(script.readAll()).split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                steps_ << line.trimmed();
        appDir_ = QString::fromLocal8Bit(qgetenv("DI300_APPDIR"));
        limitMs_ = qEnvironmentVariableIsSet("DI300_DRIVER_LIMIT_MS")
                       ? qEnvironmentVariableIntValue("DI300_DRIVER_LIMIT_MS")
                       : 60000;
        log_.setFileName(QString::fromLocal8Bit(qgetenv("DI300_DRIVER_LOG")));
        log_.open(QIODevice::Append | QIODevice::Text);
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(20);
        stepClock_.start();
    }

private:
    void say(const QString& text) {
        if (log_.isOpen()) {
            log_.write((text + '\n').toUtf8());
            log_.flush();
        }
    }

    [[noreturn]] void fail(const QString& why) {
        say("FAILED: " + why);
        std::_Exit(3);
    }

    QWidget* widgetNamed(const QString& name) {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }

    int linesIn(const QString& relative) {
        QFile file(appDir_ + relative);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(file.readAll().count("\r\n"));
    }

    void advance() {
        ++index_;
        stepClock_.restart();
    }

    // An action may open modal dialogs whose loops the following steps must run in. Qt does
    // not fire a timer again while its own tick is running, so the action runs from a queued
    // call of its own after the tick, and the script moves on first.
    template <typename Action> void act(Action action) {
        advance();
        QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
    }

    // Returns true when the step is done; false to try again at the next tick.
    bool perform(const QString& line) {
        const QString verb = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1);
        if (verb == "click") {
            auto* button = qobject_cast<QAbstractButton*>(widgetNamed(rest));
            if (!button || !button->isEnabled())
                return false;
            say("click " + rest);
            act([button] { button->click(); });
            return true;
        }
        if (verb == "wait-lines")
            return finish(linesIn(rest.section(' ', 0, 0)) >= rest.section(' ', 1).toInt());
        if (verb == "wait-file")
            return finish(QFile::exists(appDir_ + rest));
        if (verb == "answer") {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box->objectName() == "frm_SeuropK")
                return false;
            const auto* message = box->findChild<QLabel*>("message");
            say("message box \"" + box->windowTitle() +
                "\": " + (message ? message->text() : QString("?")));
            const Qt::Key key = rest == "Escape" ? Qt::Key_Escape : Qt::Key_Return;
            act([box, key] { QTest::keyClick(box, key); });
            return true;
        }
        if (verb == "answer-category") {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != "frm_SeuropK")
                return false;
            auto* combo = dialog->findChild<QComboBox*>("ComBox1");
            auto* ok = dialog->findChild<QAbstractButton*>("BitBtn1");
            if (!combo || !ok)
                fail("the category dialog has no ComBox1 or BitBtn1");
            say("category " + rest);
            combo->setFocus();
            combo->setCurrentText(rest);
            act([ok] { ok->click(); });
            return true;
        }
        if (verb == "click-text") {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* button = qobject_cast<QAbstractButton*>(widget);
                if (button && button->isVisible() && button->isEnabled() &&
                    button->text() == rest) {
                    say("click " + rest);
                    act([button] { button->click(); });
                    return true;
                }
            }
            return false;
        }
        if (verb == "keys") {
            // Without a window manager no window is active; a window still knows which of
            // its widgets has the focus.
            QWidget* target = QApplication::focusWidget();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (!target && window->isVisible() && window->focusWidget())
                    target = window->focusWidget();
            if (!target)
                return false;
            say("keys " + rest);
            const QStringList parts = rest.split("\\n");
            act([target, parts] {
                for (int i = 0; i < parts.size(); ++i) {
                    QTest::keyClicks(target, parts[i]);
                    if (i + 1 < parts.size())
                        QTest::keyClick(target, Qt::Key_Return);
                }
            });
            return true;
        }
        if (verb == "menu") {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                for (QAction* action : window->findChildren<QAction*>()) {
                    if (action->isEnabled() && action->text().remove('&') == rest) {
                        say("menu " + rest);
                        act([action] { action->trigger(); });
                        return true;
                    }
                }
            }
            return false;
        }
        if (verb == "sleep")
            return finish(stepClock_.elapsed() >= rest.toInt());
        if (verb == "minimize") {
            QWidget* window = widgetNamed("frm_DI300");
            if (!window)
                return false;
            say("minimize");
            window->showMinimized();
            return finish(true);
        }
        if (verb == "wait-front") {
            QWidget* window = widgetNamed("frm_DI300");
            if (!window || window->isMinimized())
                return false;
            say("in front");
            return finish(true);
        }
        if (verb == "close") {
            QWidget* window = widgetNamed("frm_DI300");
            if (!window)
                return false;
            say("close");
            act([window] { window->close(); });
            return true;
        }
        fail("unknown step: " + line);
    }

    bool finish(bool done) {
        if (done)
            advance();
        return done;
    }

    void step() {
        if (index_ >= steps_.size())
            return;
        const QString line = steps_[index_];
        if (!perform(line) && stepClock_.elapsed() > limitMs_) {
            if (QWidget* box = QApplication::activeModalWidget()) {
                const auto* message = box->findChild<QLabel*>("message");
                say("open dialog \"" + box->windowTitle() +
                    "\": " + (message ? message->text() : box->objectName()));
            }
            fail("timed out: " + line);
        }
    }

    QStringList steps_;
    QString appDir_;
    int limitMs_ = 60000;
    int index_ = 0;
    QFile log_;
    QTimer tick_;
    QElapsedTimer stepClock_;
};

WindowDriver* driver = nullptr;

void startDriver() {
    if (qEnvironmentVariableIsSet("DI300_DRIVER_SCRIPT"))
        driver = new WindowDriver; // lives as long as the program
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
