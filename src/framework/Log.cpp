/*
 * One process-wide sink, made on first use, holds both callbacks. Logging counts as on only when
 * both are set and enabled agrees for the topic and level.
 */
#include "framework/Log.h"

namespace framework {

namespace {
LogSink& sink() {
    static LogSink installed;
    return installed;
}
} // namespace

void setLogSink(LogSink newSink) {
    sink() = std::move(newSink);
}

bool logEnabled(LogTopic topic, LogLevel level) {
    const LogSink& current = sink();
    return current.enabled && current.write && current.enabled(topic, level);
}

void writeLog(LogTopic topic, LogLevel level, const std::string& utf8Line) {
    if (const LogSink& current = sink(); current.write)
        current.write(topic, level, utf8Line);
}

} // namespace framework
