#include "app/WindowsKeepAwake.h"

#include "app/SystemCritical.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The thread's execution state as the last request left it; reading it means setting it, so
// this puts the plain continuous state back.
EXECUTION_STATE takeExecutionState() {
    return ::SetThreadExecutionState(ES_CONTINUOUS);
}

TEST(WindowsKeepAwake, OnKeepsSystemAndDisplayAwakeUntilOff) {
    app::WindowsKeepAwake request;
    app::TSystemCritical guard(&request);

    guard.SetBusy(true);
    EXPECT_EQ(takeExecutionState(), EXECUTION_STATE{0x80000003});

    ::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    guard.SetBusy(false);
    EXPECT_EQ(takeExecutionState(), EXECUTION_STATE{0x80000000});
}

} // namespace
