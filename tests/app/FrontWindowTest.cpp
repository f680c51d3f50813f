/*
 * Tests the hand-off a second start uses to bring the running station's window to the front.
 * publishFrontWindow writes a file named kFrontSocketName into a data folder.
 * bringPublishedWindowToFront reads that file and restores the window it names, and
 * withdrawFrontWindow removes the file. Each test drives a real, minimized top-level window of
 * this process and checks its state through Win32 calls.
 */
#include "app/FrontWindow.h"

#include "TempDir.h"
#include "app/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

using testing_support::TempDir;

// A plain top-level window of this process, as the station's main window is one.
class OwnWindow {
public:
    // The window has no parent and no WS_VISIBLE, so it starts hidden until ShowWindow minimizes
    // it.
    OwnWindow()
        : handle_(::CreateWindowExW(0, L"STATIC", L"di300", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr)) {}
    ~OwnWindow() {
        if (handle_)
            ::DestroyWindow(handle_);
    }
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

TEST(FrontWindowTest, ASecondStartRestoresThePublishedWindowUntilItIsWithdrawn) {
    TempDir dir;
    OwnWindow window;
    ASSERT_NE(window.handle(), nullptr);
    ::ShowWindow(window.handle(), SW_SHOWMINIMIZED);
    // The window is minimized before publishing, so the checks after bringing it to the front can
    // only pass if it was really restored.
    ASSERT_TRUE(::IsIconic(window.handle()));

    ASSERT_TRUE(app::publishFrontWindow(dir.path(), window.handle()));
    EXPECT_TRUE(app::bringPublishedWindowToFront(dir.path()));
    EXPECT_FALSE(::IsIconic(window.handle()));
    EXPECT_TRUE(::IsWindowVisible(window.handle()));

    app::withdrawFrontWindow(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.file(app::kFrontSocketName)));
    // Once the file is gone, a later start finds nothing to restore.
    EXPECT_FALSE(app::bringPublishedWindowToFront(dir.path()));
}

TEST(FrontWindowTest, WhatNoRunningStationWroteIsLeftAlone) {
    TempDir dir;
    OwnWindow window;
    ::ShowWindow(window.handle(), SW_SHOWMINIMIZED);
    // The handle as a decimal integer, written after a process id in the last case.
    const auto handle = std::to_string(reinterpret_cast<std::uintptr_t>(window.handle()));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"nothing written", ""},
        {"not numbers", "station\r\n"},
        // A window that is there, but of another process than the one written down: the
        // station that wrote it is gone and its window number was given out again.
        {"another process's window", std::to_string(::GetCurrentProcessId() + 4) + " " + handle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::writeFile(dir.file(app::kFrontSocketName), c.text);
        EXPECT_FALSE(app::bringPublishedWindowToFront(dir.path()));
        // A refused file must leave the window minimized.
        EXPECT_TRUE(::IsIconic(window.handle()));
    }
    {
        // The window is destroyed at the closing brace, so the file names a handle that no longer
        // exists.
        OwnWindow gone;
        ASSERT_TRUE(app::publishFrontWindow(dir.path(), gone.handle()));
    }
    EXPECT_FALSE(app::bringPublishedWindowToFront(dir.path()));
}

} // namespace
