#include "app/qt/WindowSystemStart.h"

#include "app/CommandLine.h"

#include <QDebug>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace app {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler before = nullptr;

std::string shownLine(const HeldMessage& message) {
    const std::string text = message.text.toStdString();
    return message.category.empty() || message.category == "default"
               ? text
               : message.category + ": " + text;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(heldMutex);
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // Qt's own closing words (plugins available, reinstalling) do not help an operator; what
    // it said before names the display or the platform that failed.
    std::vector<std::string> lines;
    for (const HeldMessage& message : held)
        lines.push_back(shownLine(message));
    std::fputs(noDisplayText(lines).c_str(), stderr);
    std::fflush(stderr);
    // The application object is half made: nothing of it may be torn down.
    std::_Exit(kNoDisplayExitCode);
}

// Through Qt's logging again, so the rules and the handler in force decide about it.
void replay(const HeldMessage& message) {
    const QMessageLogger logger(nullptr, 0, nullptr, message.category.c_str());
    switch (message.type) {
    case QtDebugMsg:
        logger.debug().noquote() << message.text;
        break;
    case QtInfoMsg:
        logger.info().noquote() << message.text;
        break;
    case QtWarningMsg:
    case QtFatalMsg:
        logger.warning().noquote() << message.text;
        break;
    case QtCriticalMsg:
        logger.critical().noquote() << message.text;
        break;
    }
}

} // namespace

WindowSystemStartGuard::WindowSystemStartGuard() {
    before = qInstallMessageHandler(holdOrEnd);
}

WindowSystemStartGuard::~WindowSystemStartGuard() {
    started();
}

void WindowSystemStartGuard::started() {
    if (!watching_)
        return;
    watching_ = false;
    qInstallMessageHandler(before);
    std::vector<HeldMessage> pending;
    {
        std::lock_guard lock(heldMutex);
        pending.swap(held);
    }
    for (const HeldMessage& message : pending)
        replay(message);
}

} // namespace app
