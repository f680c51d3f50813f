/*
 * Defines the four station logging categories, each showing only warnings by default, and installs
 * a log sink that maps each core LogTopic onto one of them. The sink's first function answers
 * whether a topic's level is enabled; its second writes the line at warning or info level.
 */
#include "framework/qt/QtLog.h"

#include "framework/Log.h"

namespace framework {

Q_LOGGING_CATEGORY(logPort, "di300.port", QtWarningMsg)
Q_LOGGING_CATEGORY(logOperator, "di300.operator", QtWarningMsg)
Q_LOGGING_CATEGORY(logRecord, "di300.record", QtWarningMsg)
Q_LOGGING_CATEGORY(logProcessing, "di300.processing", QtWarningMsg)

namespace {

const QLoggingCategory& categoryOf(LogTopic topic) {
    switch (topic) {
    case LogTopic::Port:
        return logPort();
    case LogTopic::Operator:
        return logOperator();
    case LogTopic::Record:
        return logRecord();
    case LogTopic::Processing:
        // Processing leaves the switch and reaches the return below, which also catches any value
        // outside the enumeration.
        break;
    }
    return logProcessing();
}

} // namespace

void installQtLog() {
    setLogSink({
        [](LogTopic topic, LogLevel level) {
            const QLoggingCategory& category = categoryOf(topic);
            // Every level other than Warning is treated as info.
            return level == LogLevel::Warning ? category.isWarningEnabled()
                                              : category.isInfoEnabled();
        },
        [](LogTopic topic, LogLevel level, const std::string& line) {
            const QString text = QString::fromStdString(line);
            // noquote stops QDebug from wrapping the QString in quotes.
            if (level == LogLevel::Warning)
                qCWarning(categoryOf(topic)).noquote() << text;
            else
                qCInfo(categoryOf(topic)).noquote() << text;
        },
    });
}

} // namespace framework
