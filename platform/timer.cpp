// Window timers and the clock, on the platform's WindowManager and host.
#include "platform/timer.h"

#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/window_manager.h"

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? platform->Windows().SetTimer(window, id, elapseMs, callback) : 0;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? platform->Windows().KillTimer(window, id) : FALSE;
}

// The thread waits and nothing is dispatched meanwhile; what the host receives is kept for later.
// On the headless host the virtual clock jumps ahead at once.
void Sleep(DWORD milliseconds) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform != nullptr) {
        platform->GetHost().Pause(milliseconds);
    }
}

// Milliseconds from the host clock; wraps after 49.7 days, as on the handset.
DWORD GetTickCount() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? static_cast<DWORD>(platform->GetHost().Now()) : 0;
}
