// Window timers and the clock of the handset platform.
#pragma once

#include "platform/types.h"

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);
void Sleep(DWORD milliseconds);
DWORD GetTickCount();
