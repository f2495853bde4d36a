// The sound player: WAVE resources played in the background.
#pragma once

#include "platform/types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_NOWAIT = 0x2000;
constexpr DWORD SND_RESOURCE = 0x40004;

BOOL PlaySoundW(LPCWSTR sound, HINSTANCE module, DWORD flags);
