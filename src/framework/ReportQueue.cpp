/*
 * Collects reports from any thread under one mutex and shows them on the main thread. report
 * merges duplicates and posts showAll only when no display is running or pending. showAll drains
 * the deque one entry at a time, so reports arriving meanwhile join the running loop.
 */
#include "framework/ReportQueue.h"

namespace framework {

ReportQueue::ReportQueue(MainThread& mainThread, Show show)
    : mainThread_(mainThread), show_(std::move(show)), self_(std::make_shared<ReportQueue*>(this)) {
}

ReportQueue::~ReportQueue() = default;

void ReportQueue::report(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        bool merged = false;
        // Same text merges: "Disk full" twice is one entry of count 2, shown through withCount as
        // "Disk full (2×)".
        for (Held& held : held_)
            if (held.text == text) {
                ++held.count;
                merged = true;
                break;
            }
        if (!merged)
            held_.push_back({text, 1});
        // The loop showing a report takes this one next; otherwise one task is enough.
        if (showing_ || posted_)
            return;
        posted_ = true;
    }
    postShowAll();
}

void ReportQueue::postShowAll() {
    mainThread_.post([weak = std::weak_ptr<ReportQueue*>(self_)] {
        if (auto self = weak.lock())
            (*self)->showAll();
    });
}

void ReportQueue::showHeld() {
    showAll();
}

void ReportQueue::showAll() {
    {
        std::lock_guard lock(mutex_);
        posted_ = false;
        // A task arriving while the loop already shows (posted during show_) just returns; the
        // running loop takes the held reports.
        if (showing_)
            return;
        showing_ = true;
    }
    for (;;) {
        Held next;
        {
            std::lock_guard lock(mutex_);
            if (held_.empty()) {
                showing_ = false;
                return;
            }
            // The lock is dropped before show_ blocks, so report can add entries while the box is
            // open.
            next = std::move(held_.front());
            held_.pop_front();
        }
        try {
            show_(next.text, next.count);
        } catch (...) {
            // Whatever the box did, the reports behind it are still shown.
            std::lock_guard lock(mutex_);
            showing_ = false;
            const bool more = !held_.empty() && !posted_;
            posted_ = posted_ || more;
            if (more)
                postShowAll();
            throw;
        }
    }
}

bool ReportQueue::showing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

std::size_t ReportQueue::held() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

std::string withCount(const std::string& text, int count) {
    return count > 1 ? text + " (" + std::to_string(count) + "×)" : text;
}

} // namespace framework
