/*
 * Windows form of WakeSignal over an event object whose handle is kept as an integer. Raise sets
 * the event and clear resets it. The waits use WaitForSingleObject or WaitForMultipleObjects, and
 * a negative timeout becomes INFINITE.
 */
#include "serial/WakeSignal.h"

#include <windows.h>

namespace serial {

namespace {
HANDLE handleOf(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}
} // namespace

WakeSignal::WakeSignal()
    : native_(reinterpret_cast<std::intptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

WakeSignal::~WakeSignal() {
    if (valid())
        ::CloseHandle(handleOf(native_));
}

bool WakeSignal::valid() const {
    // CreateEventW returns a null handle on failure.
    return native_ != 0;
}

void WakeSignal::raise() {
    ::SetEvent(handleOf(native_));
}

void WakeSignal::clear() {
    ::ResetEvent(handleOf(native_));
}

bool WakeSignal::wait(int timeoutMs) const {
    const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    return ::WaitForSingleObject(handleOf(native_), limit) == WAIT_OBJECT_0;
}

int WakeSignal::waitEither(const WakeSignal& first, const WakeSignal& second, int timeoutMs) {
    const HANDLE handles[2] = {handleOf(first.native_), handleOf(second.native_)};
    const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    // With wait-all false, the lowest signalled index is reported, so first wins when both are
    // raised.
    const DWORD result = ::WaitForMultipleObjects(2, handles, FALSE, limit);
    if (result == WAIT_OBJECT_0)
        return 1;
    // A timeout and a failed wait both give 0.
    return result == WAIT_OBJECT_0 + 1 ? 2 : 0;
}

} // namespace serial
