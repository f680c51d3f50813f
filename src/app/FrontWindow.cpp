/*
 * The Windows side of bringing a running station forward. The station writes its process id and
 * window handle as two decimal numbers on one line into the front file of the program directory. A
 * second start reads them back, checks that the window still exists and still belongs to that
 * process, and raises it.
 */
#include "app/FrontWindow.h"

#include "app/DataFolder.h"
#include "framework/Exception.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <windows.h>

namespace app {

bool publishFrontWindow(const std::string& appDir, void* window) {
    std::ostringstream text;
    // The handle goes through uintptr_t so that it is written and read back as a plain integer,
    // for example "4321 198724\r\n".
    text << GetCurrentProcessId() << ' ' << reinterpret_cast<std::uintptr_t>(window) << "\r\n";
    try {
        framework::replaceFileSafely(appDir + kFrontSocketName, text.str());
        return true;
    } catch (const framework::Exception&) {
        return false;
    }
}

void withdrawFrontWindow(const std::string& appDir) {
    std::error_code ignored;
    std::filesystem::remove(framework::nativePath(appDir + kFrontSocketName), ignored);
}

bool bringPublishedWindowToFront(const std::string& appDir) {
    DWORD process = 0;
    std::uintptr_t handle = 0;
    try {
        std::istringstream text(framework::readWholeFile(appDir + kFrontSocketName));
        if (!(text >> process >> handle))
            return false;
    } catch (const framework::Exception&) {
        return false;
    }
    const HWND window = reinterpret_cast<HWND>(handle);
    DWORD owner = 0;
    // The owner check leaves alone a window whose handle now belongs to another process, for
    // instance after the station has ended.
    if (!IsWindow(window) || GetWindowThreadProcessId(window, &owner) == 0 || owner != process)
        return false;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}

} // namespace app
