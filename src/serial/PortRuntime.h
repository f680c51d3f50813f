#pragma once

// Internal to the port: the state the callers share with the event thread.

#include "serial/ComTypes.h"
#include "serial/DeviceError.h"
#include "serial/WakeSignal.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace serial {

class TComPort;

// What the receive side works with while the port is open, copied from the settings when they
// are applied, so that the event thread never reads a field the main thread may be changing.
struct ReceiveSettings {
    char eventChar = 0;
    bool discardNull = false;
    bool parityCheck = false;
    int inputSize = 1024;
    int baudRate = 9600;
};

// One open period of a port. Deliveries posted to the main thread hold it, so they can tell
// after the port closed (or reopened) that they are to be dropped.
struct OpenSession {
    TComPort* port = nullptr;
    TComEvents events;
    TSyncMethod syncMethod = smThreadSync;
    bool triggersOnRxChar = true;
    // Main thread only: false once ClosePort began stopping the deliveries.
    bool open = true;
};

class PortRuntime {
public:
    // Held shared by every call that uses the device and exclusively while it is opened or
    // released, so that no call from another thread ever reaches a closed (or reused)
    // descriptor. Taken before mutex, never while a handler runs. An open or close waiting
    // for it goes before calls that come later, however busy the other threads are.
    std::shared_lock<std::shared_mutex> shareDevice();
    std::unique_lock<std::shared_mutex> ownDevice();
    // Guarded by the device lock.
    bool deviceOpen = false;

    std::mutex mutex;
    std::condition_variable arrived;
    std::string queue;
    TComErrors lineErrors;
    // Events waiting for delivery (only those the port watches).
    TComEvents pending;
    // Set once the device failed (went away, or could not be read or waited on): the port no
    // longer uses it until the next opening.
    DeviceError failure;
    ReceiveSettings settings;
    TimeoutSettings timeouts;
    // The events the running event thread watches (none while no event thread runs).
    TComEvents watched;
    std::thread::id eventThreadId;
    // Posted window-sync deliveries the main thread has not taken yet.
    int outstanding = 0;
    // A write finished and TxEmpty is watched: the event thread looks for the empty queue.
    bool watchTransmit = false;
    bool eventThreadRuns = false;

    // Wakes the event thread, which clears it before it looks for work.
    WakeSignal wakeSignal;
    // Raised while a close aborts pending reads and writes.
    WakeSignal cancel;
    std::atomic<bool> cancelling{false};

    void wake() { wakeSignal.raise(); }
    void drainWake() { wakeSignal.clear(); }
    void setCancelled(bool cancelled);
    // One whole write at a time.
    std::mutex writeMutex;

private:
    std::shared_mutex deviceMutex_;
    // Passed by every taker of the device lock; an exclusive taker holds it while it waits.
    std::mutex deviceTurn_;
};

// The event thread of an open port with a non-empty event set.
class EventThread {
public:
    EventThread(TComPort& port, std::shared_ptr<OpenSession> session);
    ~EventThread();
    // Ends the thread and returns when it has ended; a thread-sync delivery it was waiting for
    // runs here, on the caller's (main) thread, before this returns.
    void stop();
    // From a handler on the thread itself: the thread ends once the handler returns.
    void requestStop();
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct SyncRequest;
    void run();
    void deliver(TComEvents events);
    void deliverWindowSync(TComEvents events);
    void deliverThreadSync(TComEvents events);
    void waitForDevice();

    TComPort& port_;
    PortRuntime& runtime_;
    std::shared_ptr<OpenSession> session_;
    std::atomic<bool> stopping_{false};
    std::mutex syncMutex_;
    std::shared_ptr<SyncRequest> request_;
    // Waiting for the transmitter to empty: what was queued at the last look, and how long
    // the wait has grown while nothing moved.
    int lastQueued_ = std::numeric_limits<int>::max();
    int transmitWaitMs_ = 0;
    std::thread thread_;
};

// The order in which the events of one set are acted on.
inline constexpr TComEvent kDeliveryOrder[] = {evError, evRxChar, evTxEmpty, evBreak, evRing,
                                               evCTS,   evDSR,    evRxFlag,  evRLSD,  evRx80Full};

} // namespace serial
