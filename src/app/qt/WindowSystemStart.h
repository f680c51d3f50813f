#pragma once

namespace app {

// Qt ends the program with abort() and an English message when no window system starts: no
// display, a display that does not answer, an unknown -platform. While the application object
// is made, this holds Qt's messages; a fatal one is told in Hungarian, with the lines Qt gave
// before it, and the program ends with kNoDisplayExitCode. When the window system stands, the
// held messages go on to the handler that was there before.
class WindowSystemStartGuard {
public:
    WindowSystemStartGuard();
    ~WindowSystemStartGuard();
    WindowSystemStartGuard(const WindowSystemStartGuard&) = delete;
    WindowSystemStartGuard& operator=(const WindowSystemStartGuard&) = delete;

    // The application object stands: Qt's messages flow as before.
    void started();

private:
    bool watching_ = true;
};

} // namespace app
