// The host of a copy started while another runs with the same home folder: no window, no sound.
// That copy only asks the running one to come forward and ends; should it go on anyway, the first
// wait for an event closes it.
#pragma once

#include <chrono>

#include "platform/host/host.h"

class SecondStartHost : public Host {
public:
    uint64_t Now() override;
    bool WaitEvent(uint64_t deadline, HostEvent& event) override;
    void Pause(uint32_t ms) override;
    void ShowScreen(const ScreenFrame& /*frame*/) override {}
    void PlayWave(const uint8_t* /*data*/, size_t /*size*/) override {}
    void BringToFront() override {}
    void PostRaise() override {}

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
