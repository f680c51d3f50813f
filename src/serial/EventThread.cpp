// The event thread of an open port: it sleeps in one wait on the device and the wake signal, moves
// what arrives into the port's receive queue and delivers the events it raised, in the fixed order,
// by the port's delivery mode.

#include "framework/ErrorReport.h"
#include "serial/ComPort.h"
#include "serial/PortRuntime.h"

#include <algorithm>
#include <limits>

namespace serial {

struct EventThread::SyncRequest {
    enum State { Waiting, Running, Done };
    TComEvents events;
    std::shared_ptr<OpenSession> session;
    std::mutex mutex;
    State state = Waiting;

    bool done() {
        std::lock_guard lock(mutex);
        return state == Done;
    }

    // Runs the actions once, on the main thread, whoever comes first: the posted task or
    // the close that stops the thread.
    void runOnce() {
        {
            std::lock_guard lock(mutex);
            if (state != Waiting)
                return;
            state = Running;
        }
        if (session->open)
            for (TComEvent event : kDeliveryOrder)
                if (events.contains(event))
                    framework::runGuarded([&] { session->port->runAction(event, *session); });
        {
            std::lock_guard lock(mutex);
            state = Done;
        }
        // The event thread waits on its wake descriptor meanwhile.
        session->port->runtime_->wake();
    }
};

EventThread::EventThread(TComPort& port, std::shared_ptr<OpenSession> session)
    : port_(port), runtime_(*port.runtime_), session_(std::move(session)) {
    {
        std::lock_guard lock(runtime_.mutex);
        runtime_.watched = session_->events;
        runtime_.eventThreadRuns = true;
        runtime_.drainWake();
    }
    thread_ = std::thread([this] { run(); });
}

EventThread::~EventThread() {
    stop();
}

void EventThread::stop() {
    if (!thread_.joinable())
        return;
    stopping_ = true;
    runtime_.wake();
    std::shared_ptr<SyncRequest> request;
    const std::thread::id id = thread_.get_id();
    thread_.join();
    // A thread-sync delivery the main thread had not taken yet still runs, before the close
    // goes on; its posted task then finds it done.
    {
        std::lock_guard lock(syncMutex_);
        request = std::move(request_);
    }
    if (request)
        request->runOnce();
    session_->open = false;
    std::lock_guard lock(runtime_.mutex);
    if (runtime_.eventThreadId == id)
        runtime_.eventThreadId = {};
}

void EventThread::requestStop() {
    stopping_ = true;
    session_->open = false;
}

void EventThread::run() {
    {
        std::lock_guard lock(runtime_.mutex);
        runtime_.eventThreadId = std::this_thread::get_id();
    }
    while (!stopping_) {
        TComEvents events;
        {
            std::lock_guard lock(runtime_.mutex);
            // Window-sync: the next set goes only once the main thread took the last one.
            if (runtime_.outstanding == 0) {
                events = runtime_.pending;
                runtime_.pending.clear();
            }
        }
        if (!events.empty())
            deliver(events);
        else
            waitForDevice();
    }
}

void EventThread::waitForDevice() {
    bool watchDevice = false;
    int timeoutMs = -1;
    {
        auto device = runtime_.shareDevice();
        std::unique_lock lock(runtime_.mutex);
        watchDevice = !runtime_.failure && runtime_.deviceOpen;
        if (runtime_.watchTransmit && runtime_.deviceOpen) {
            int queued = 0;
            if (port_.backend_->outputQueued(queued) || queued == 0) {
                runtime_.watchTransmit = false;
                runtime_.pending.insert(TComEvents{evTxEmpty} & runtime_.watched);
                return;
            }
            // Only while output drains: the time the queued characters take on the line; a
            // line held up (flow control) is looked at less and less often.
            const int rate = std::max(runtime_.settings.baudRate, 1);
            const long long drainMs = static_cast<long long>(queued) * 10'000 / rate + 1;
            transmitWaitMs_ = queued < lastQueued_ ? 0 : std::min(transmitWaitMs_ * 2 + 1, 1000);
            lastQueued_ = queued;
            timeoutMs = static_cast<int>(
                std::clamp<long long>(std::max<long long>(drainMs, transmitWaitMs_), 1, 1000));
        } else {
            lastQueued_ = std::numeric_limits<int>::max();
            transmitWaitMs_ = 0;
        }
    }
    using WaitEnd = PortBackend::WaitEnd;
    // A device that failed is not waited on again: it would report its failure for ever.
    const PortBackend::WaitResult waited =
        watchDevice
            ? port_.backend_->waitInput(timeoutMs, runtime_.wakeSignal)
            : PortBackend::WaitResult{runtime_.wakeSignal.wait(timeoutMs) ? WaitEnd::Signalled
                                                                          : WaitEnd::Timeout};
    if (waited.end == WaitEnd::Signalled)
        runtime_.drainWake();
    if (waited.end == WaitEnd::Device || waited.end == WaitEnd::Failed) {
        auto device = runtime_.shareDevice();
        if (!runtime_.deviceOpen)
            return;
        std::unique_lock lock(runtime_.mutex);
        port_.absorbAfterWait(waited, lock);
    }
}

void EventThread::deliver(TComEvents events) {
    switch (session_->syncMethod) {
    case smNone:
        for (TComEvent event : kDeliveryOrder)
            if (events.contains(event) && !stopping_)
                framework::runGuarded([&] { port_.runAction(event, *session_); });
        break;
    case smWindowSync:
        deliverWindowSync(events);
        break;
    case smThreadSync:
        deliverThreadSync(events);
        break;
    }
}

void EventThread::deliverWindowSync(TComEvents events) {
    std::vector<TComEvent> ordered;
    for (TComEvent event : kDeliveryOrder)
        if (events.contains(event))
            ordered.push_back(event);
    {
        std::lock_guard lock(runtime_.mutex);
        runtime_.outstanding += static_cast<int>(ordered.size());
    }
    for (TComEvent event : ordered) {
        port_.mainThread_.post([session = session_, event] {
            // Dropped once the port closed (or was opened anew): the port may be gone too.
            if (!session->open)
                return;
            TComPort& port = *session->port;
            PortRuntime& runtime = *port.runtime_;
            {
                std::lock_guard lock(runtime.mutex);
                if (--runtime.outstanding == 0 && !runtime.pending.empty())
                    runtime.wake();
            }
            framework::runGuarded([&] { port.runAction(event, *session); });
        });
    }
}

void EventThread::deliverThreadSync(TComEvents events) {
    auto request = std::make_shared<SyncRequest>();
    request->events = events;
    request->session = session_;
    if (port_.mainThread_.isMainThread()) {
        request->runOnce();
        return;
    }
    {
        std::lock_guard lock(syncMutex_);
        request_ = request;
    }
    port_.mainThread_.post([request] { request->runOnce(); });
    // Meanwhile this thread goes on taking what the device receives: a handler that reads more
    // than had arrived waits for those bytes, and nothing else would take them.
    while (!stopping_ && !request->done())
        waitForDevice();
    std::lock_guard lock(syncMutex_);
    if (!stopping_)
        request_.reset();
}

} // namespace serial
