/*
 * Checks that framework::log reaches Qt logging: warnings always get through, and info messages
 * only once QT_LOGGING_RULES-style filter rules switch their topic on. capture stands in as the Qt
 * message handler and turns each message into a line of kind, category and text.
 */
#include "framework/qt/QtLog.h"

#include "framework/Log.h"

#include <QLoggingCategory>
#include <gmock/gmock.h>

using framework::LogLevel;
using framework::LogTopic;
using testing::ElementsAre;

namespace {

QStringList* captured = nullptr;

// Warnings become W and every other kind becomes I; messages are dropped whenever captured is
// null, as it is outside the test.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (captured)
        captured->append(QStringLiteral("%1 %2 %3")
                             .arg(type == QtWarningMsg ? QStringLiteral("W") : QStringLiteral("I"),
                                  QString::fromLatin1(context.category), text));
}

// The technician's switches: warnings by default, the rest through QT_LOGGING_RULES.
TEST(QtLogTest, QuietExceptWarningsUntilTheRulesSwitchATopicOn) {
    QStringList lines;
    captured = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    framework::installQtLog();

    framework::log(LogTopic::Record, LogLevel::Info, [] { return std::string("rekord 7"); });
    framework::log(LogTopic::Port, LogLevel::Warning,
                   [] { return std::string("UF-300 elveszett"); });
    // Only record info is switched on, so "rekord 7" from before the rule and the processing
    // message after it never arrive.
    QLoggingCategory::setFilterRules(QStringLiteral("di300.record.info=true"));
    framework::log(LogTopic::Record, LogLevel::Info, [] { return std::string("rekord 8"); });
    framework::log(LogTopic::Processing, LogLevel::Info, [] { return std::string("feldolgozás"); });
    QLoggingCategory::setFilterRules(QString());

    // The old handler and an empty sink are put back before checking, so no later test writes into
    // the local list.
    qInstallMessageHandler(previous);
    framework::setLogSink({});
    captured = nullptr;
    EXPECT_THAT(lines, ElementsAre("W di300.port UF-300 elveszett", "I di300.record rekord 8"));
}

} // namespace
