// The sound player: WAVE resources handed to the host, which plays them in the background.
#pragma once

#include "platform/types.h"

class Host;
class Trace;
class ResourceStore;

class SoundPlayer {
public:
    SoundPlayer(Host& host, Trace& trace, ResourceStore& resources);

    // Starts the WAVE resource of that number, replacing the sound that plays. False (and silence)
    // when there is no such sound. Every request is traced, played or not.
    bool PlayResource(uint32_t number);
    // Stops whatever plays.
    void Stop();

private:
    Host& host;
    Trace& trace;
    ResourceStore& resources;
};
