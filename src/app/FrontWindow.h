#pragma once

#include <string>

namespace app {

// Windows' way for a second start to bring the running station forward: the station writes
// its window and its process into kFrontSocketName in the program directory, and the second
// start, being the program the user just started, may hand the foreground to that window
// itself. A window that is gone, or now belongs to another process, is left alone.

// False when the file cannot be written (the station then runs without it).
bool publishFrontWindow(const std::string& appDir, void* window);
void withdrawFrontWindow(const std::string& appDir);
// Restores the published window when minimized and raises it; true when there was one.
bool bringPublishedWindowToFront(const std::string& appDir);

} // namespace app
