// The desktop speaker: plays one complete RIFF WAVE file at a time in the background.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // muted: never open a device, every Play is silent.
    void SetUp(bool muted);
    void CleanUp();

    // Decodes the file, converts it to the device's format and rate, and starts it, cutting off
    // the sound that plays. Returns 1 when it plays; 0 (silence) for a file that does not decode,
    // no device, or a muted host. Opens the device on the first call.
    int Play(const uint8_t* data, size_t size);

    // Bytes of converted sound still waiting for the device (0 when nothing plays).
    uint32_t QueuedBytes() const;

    // Whether a device is open, and its format (valid only while it is).
    bool HasDevice() const { return device != 0; }
    const SDL_AudioSpec& DeviceSpec() const { return deviceSpec; }

private:
    int OpenDevice();
    static void SayNoDevice();

    bool muted = false;
    bool triedOpen = false;  // a failed open is not retried on every sound
    bool ownsSubsystem = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceSpec{};
};
