#include "platform/sound_player.h"

#include "platform/host/host.h"
#include "platform/resource_store.h"
#include "platform/trace.h"

SoundPlayer::SoundPlayer(Host& speaker, Trace& events, ResourceStore& store)
    : host(speaker), trace(events), resources(store) {}

bool SoundPlayer::PlayResource(uint32_t number) {
    trace.Line("sound %u", number);
    const EmbeddedResource* wave = resources.Find("wave", number);
    if (wave == nullptr) {
        return false;
    }
    host.PlayWave(wave->data, wave->size);
    return true;
}

// An empty sound replaces the one playing: the host's way of falling silent.
void SoundPlayer::Stop() {
    host.PlayWave(nullptr, 0);
}
