/*
 * Keeps one replaceable error reporter behind a mutex and falls back to standard error when none
 * is set. It also runs event-loop work under a guard that reports and swallows exceptions.
 */
#include "framework/ErrorReport.h"

#include <exception>
#include <iostream>
#include <mutex>

namespace framework {

namespace {

std::mutex reporterMutex;
ErrorReporter& currentReporter() {
    static ErrorReporter reporter;
    return reporter;
}

} // namespace

void setErrorReporter(ErrorReporter reporter) {
    std::lock_guard lock(reporterMutex);
    currentReporter() = std::move(reporter);
}

void reportError(const std::string& utf8Message) {
    ErrorReporter reporter;
    {
        std::lock_guard lock(reporterMutex);
        // The reporter is copied under the lock and called outside it, so a reporter that reports
        // again or replaces itself cannot deadlock.
        reporter = currentReporter();
    }
    if (reporter)
        reporter(utf8Message);
    else
        std::cerr << utf8Message << std::endl;
}

bool runGuarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        reportError(error.what());
    } catch (...) {
        // Exceptions not derived from std::exception carry no message.
        reportError("Unknown error");
    }
    return false;
}

} // namespace framework
