/*
 * Runs posted work on the thread that owns the QCoreApplication instance, through a queued call,
 * each task wrapped by runGuarded.
 */
#include "framework/qt/QtMainThread.h"

#include "framework/ErrorReport.h"

#include <QCoreApplication>
#include <QThread>

namespace framework {

void QtMainThread::post(std::function<void()> fn) {
    // Queued: the task runs later from the event loop even when posted from the main thread, never
    // inside post itself.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [fn = std::move(fn)] { runGuarded(fn); },
        Qt::QueuedConnection);
}

bool QtMainThread::isMainThread() const {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace framework
