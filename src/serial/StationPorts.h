#pragma once

#include "serial/ComPort.h"

#include <memory>

namespace serial {

// The settings of the station's two ports: `Terminal` (the grading instrument) and `Display`
// (the weighing display terminal). Both deliver their events window-sync, on the main thread:
// the display's keypad handlers share working fields and a timer with the main thread, and no
// field is shared between threads that way.
PortSettings TerminalPortSettings();
PortSettings DisplayPortSettings();

std::unique_ptr<TComPort> MakeTerminalPort(framework::MainThread& mainThread);
std::unique_ptr<TComPort> MakeDisplayPort(framework::MainThread& mainThread);

} // namespace serial
