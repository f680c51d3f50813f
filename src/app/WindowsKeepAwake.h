#pragma once

#include "app/KeepAwake.h"

namespace app {

// Keeps a Windows PC and its display awake through the calling thread's execution state.
// The state belongs to the thread that set it, so on and off come from the same thread (the
// guard's calls all come from the main thread).
class WindowsKeepAwake : public KeepAwake {
public:
    void request(bool busy) override;
};

} // namespace app
