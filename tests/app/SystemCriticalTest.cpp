/*
 * Checks that TSystemCritical passes on only real changes of its busy flag, either through the
 * overridable ApplyBusy or, by default, to a KeepAwake platform object. The recording subclasses
 * stand in for the operating system.
 */
#include "app/SystemCritical.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingGuard : public app::TSystemCritical {
public:
    std::vector<bool> applied;

protected:
    // Records each value the guard decides to apply, so the test sees which SetBusy calls counted
    // as a change.
    void ApplyBusy(bool busy) override { applied.push_back(busy); }
};

class RecordingPlatform : public app::KeepAwake {
public:
    void request(bool busy) override { requests.push_back(busy); }
    std::vector<bool> requests;
};

// Each case starts from a new guard that is not busy. For example, on, off, off applies only true
// and false, because the second off repeats the state.
TEST(SystemCriticalTest, OnlyRealChangesReachTheOperatingSystem) {
    const struct {
        const char* name;
        std::vector<bool> calls;
        std::vector<bool> applied;
        bool finallyBusy;
    } cases[] = {
        {"nothing at creation", {}, {}, false},
        {"off while off", {false, false}, {}, false},
        {"on twice", {true, true}, {true}, true},
        {"on, off, off", {true, false, false}, {true, false}, false},
        {"on, off, on", {true, false, true}, {true, false, true}, true},
    };
    for (const auto& guardCase : cases) {
        SCOPED_TRACE(guardCase.name);
        RecordingGuard guard;
        for (bool value : guardCase.calls)
            guard.SetBusy(value);
        EXPECT_EQ(guard.applied, guardCase.applied);
        EXPECT_EQ(guard.IsBusy(), guardCase.finallyBusy);
    }
}

TEST(SystemCriticalTest, DefaultApplyAsksThePlatform) {
    RecordingPlatform platform;
    app::TSystemCritical guard(&platform);
    guard.SetBusy(true);
    // The repeated true is dropped, so the platform sees only true, then false.
    guard.SetBusy(true);
    guard.SetBusy(false);
    EXPECT_EQ(platform.requests, (std::vector<bool>{true, false}));

    // Without a platform, SetBusy still tracks the flag.
    app::TSystemCritical withoutPlatform;
    withoutPlatform.SetBusy(true);
    EXPECT_TRUE(withoutPlatform.IsBusy());
}

} // namespace
