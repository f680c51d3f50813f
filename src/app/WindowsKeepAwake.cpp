#include "app/WindowsKeepAwake.h"

#include <windows.h>

namespace app {

void WindowsKeepAwake::request(bool busy) {
    // A refusal changes nothing the station could do differently, so the result is not read.
    ::SetThreadExecutionState(busy ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                                   : ES_CONTINUOUS);
}

} // namespace app
