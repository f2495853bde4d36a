/*
 * Time runs on the steady clock from the object's construction, and a wait never blocks: it
 * returns a close event at once, whatever the deadline.
 */
#include "platform/host/second_start_host.h"

#include <thread>

uint64_t SecondStartHost::Now() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

bool SecondStartHost::WaitEvent(uint64_t /*deadline*/, HostEvent& event) {
    event = HostEvent();
    event.kind = HostEvent::Kind::Close;
    return true;
}

void SecondStartHost::Pause(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
