#pragma once

#include "framework/MainThread.h"

#include <QObject>

namespace framework {

// Posts work into the Qt event loop of the application's thread. Each task passes through
// the error guard, so an exception never crosses Qt's event loop.
class QtMainThread : public MainThread {
public:
    void post(std::function<void()> fn) override;
    bool isMainThread() const override;
};

} // namespace framework
