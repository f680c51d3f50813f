#pragma once

#include "framework/MainThread.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace framework {

// Error reports on their way to the operator, shown one at a time. A report never waits for
// the operator: it is held, and the main thread shows it from its own loop once no other is
// showing, so no handler sits inside a box with its work half done and no box opens inside
// another. Held reports with the same text are shown once, with their count.
class ReportQueue {
public:
    // Shows one report and returns when the operator has closed it; count >= 1.
    using Show = std::function<void(const std::string& text, int count)>;

    ReportQueue(MainThread& mainThread, Show show);
    ~ReportQueue();
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    // Any thread; returns at once.
    void report(const std::string& text);
    // Main thread: shows every held report now, one after the other (the program is ending and
    // its loop will not run again). Does nothing while a report is showing.
    void showHeld();

    bool showing() const;
    // Reports waiting behind the one showing, identical texts counted once.
    std::size_t held() const;

private:
    struct Held {
        std::string text;
        int count;
    };

    void showAll();
    void postShowAll();

    MainThread& mainThread_;
    Show show_;
    mutable std::mutex mutex_;
    std::deque<Held> held_;
    bool showing_ = false;
    bool posted_ = false;
    // Posted tasks hold it weakly: one that runs after the queue is gone does nothing.
    std::shared_ptr<ReportQueue*> self_;
};

// "text (3×)" for a report that came three times; the text alone for one.
std::string withCount(const std::string& text, int count);

} // namespace framework
