// A host that does nothing: no clock, no events, no screen, no sound. The hosts of tests and
// benchmarks derive from it and override only what they drive or watch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host.h"

class QuietHost : public Host {
public:
    uint64_t Now() override { return 0; }
    bool WaitEvent(uint64_t /*deadline*/, HostEvent& /*event*/) override { return false; }
    void Pause(uint32_t /*ms*/) override {}
    void ShowScreen(const ScreenFrame& /*frame*/) override {}
    void PlayWave(const uint8_t* /*data*/, size_t /*size*/) override {}
    void BringToFront() override {}
    void PostRaise() override {}
};
