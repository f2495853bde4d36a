#include "platform/sound.h"

#include "platform/platform.h"
#include "platform/sound_player.h"

// Only resource sounds exist here. Every sound plays in the background and replaces the one
// playing, so the call never waits: SND_ASYNC and SND_NOWAIT always hold, and because a missing
// sound stays silent whatever the flags, SND_NODEFAULT does too. A null name stops the sound.
BOOL PlaySoundW(LPCWSTR sound, HINSTANCE /*module*/, DWORD flags) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform == nullptr) {
        return FALSE;
    }
    if (sound == nullptr) {
        platform->Sound().Stop();
        return TRUE;
    }
    if ((flags & SND_RESOURCE) != SND_RESOURCE || !IS_INTRESOURCE(sound)) {
        return FALSE;
    }
    auto number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sound));
    return platform->Sound().PlayResource(number) ? TRUE : FALSE;
}
