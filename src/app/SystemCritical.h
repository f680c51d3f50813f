#pragma once

#include "app/KeepAwake.h"

namespace app {

// The keep-awake guard: on while the station talks to the instrument, so neither the system
// nor the display goes to sleep. One instance lives for the whole process.
class TSystemCritical {
public:
    // platform may be null: the guard then only keeps its state.
    explicit TSystemCritical(KeepAwake* platform = nullptr) : platform_(platform) {}
    virtual ~TSystemCritical() = default;
    TSystemCritical(const TSystemCritical&) = delete;
    TSystemCritical& operator=(const TSystemCritical&) = delete;

    // The only way the station changes the state; an unchanged value does nothing.
    void SetBusy(bool value);
    bool IsBusy() const { return isBusy_; }

protected:
    // Tells the operating system the new state; called by SetBusy only.
    virtual void ApplyBusy(bool busy);

private:
    KeepAwake* platform_;
    bool isBusy_ = false;
};

} // namespace app
