#pragma once

#include <functional>
#include <string>

namespace framework {

// What a service technician can follow of the station's work. The shell writes each topic to
// its own logging category on standard error; without a sink nothing is written.
enum class LogTopic { Port, Operator, Record, Processing };
enum class LogLevel { Info, Warning };

struct LogSink {
    std::function<bool(LogTopic, LogLevel)> enabled;
    std::function<void(LogTopic, LogLevel, const std::string& utf8Line)> write;
};

// Set once at start-up, before any port opens; an empty sink switches logging off.
void setLogSink(LogSink sink);
bool logEnabled(LogTopic topic, LogLevel level);
void writeLog(LogTopic topic, LogLevel level, const std::string& utf8Line);

// Builds the line only when its topic is switched on, so a quiet log costs a test.
template <typename MakeLine> void log(LogTopic topic, LogLevel level, MakeLine&& makeLine) {
    if (logEnabled(topic, level))
        writeLog(topic, level, makeLine());
}

} // namespace framework
