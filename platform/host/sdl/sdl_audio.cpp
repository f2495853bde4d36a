#include "platform/host/sdl/sdl_audio.h"

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

// Small buffers keep the delay between a key and its sound short.
constexpr Uint16 DEVICE_BUFFER_SAMPLES = 1024;
constexpr int PREFERRED_RATE = 48000;

// ALSA's own printer of what went wrong, as its header declares it.
using AlsaErrorPrinter = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorPrinter = int (*)(AlsaErrorPrinter printer);

void SayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                ...) {}

// Without a sound card ALSA writes several lines of its own to standard error while SDL looks
// for a device; the program says it once instead. ALSA is the library SDL itself uses (the same
// copy in the process), and where it is missing there is nothing to quiet.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    auto set = reinterpret_cast<SetAlsaErrorPrinter>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(SayNothing);
    }
    // Never closed: SDL keeps using the library.
}

}  // namespace

SdlAudio::~SdlAudio() {
    CleanUp();
}

void SdlAudio::SetUp(bool mute) {
    muted = mute;
    triedOpen = false;
}

// Can be called repeatedly, as each step checks and clears its own mark. The device closes before
// its subsystem, and a later Play may try to open again.
void SdlAudio::CleanUp() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
    }
    triedOpen = false;
}

int SdlAudio::OpenDevice() {
    if (device != 0) {
        return 1;
    }
    if (muted || triedOpen) {
        return 0;
    }
    triedOpen = true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoDevice();
        return 0;
    }
    ownsSubsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = PREFERRED_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DEVICE_BUFFER_SAMPLES;
    // Whatever rate and format the device prefers is fine: every sound is converted to it.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        SayNoDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return 1;
}

// Once per run (a failed open is not retried): the game goes on, silent.
void SdlAudio::SayNoDevice() {
    std::fprintf(stderr, "colvanta: no sound device could be opened (%s); playing without sound\n", SDL_GetError());
}

int SdlAudio::Play(const uint8_t* data, size_t size) {
    // SDL takes the size as an int, hence the upper limit. OpenDevice comes last so that unusable
    // input does not open a device.
    if (data == nullptr || size == 0 || size > INT32_MAX || !OpenDevice()) {
        return 0;
    }
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) {
        return 0;
    }
    SDL_AudioSpec fileSpec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL free source, even when decoding fails.
    if (SDL_LoadWAV_RW(source, 1, &fileSpec, &samples, &length) == nullptr) {
        return 0;
    }
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, fileSpec.format, fileSpec.channels, fileSpec.freq, deviceSpec.format,
                                        deviceSpec.channels, deviceSpec.freq);
    if (built < 0 || length == 0) {
        SDL_FreeWAV(samples);
        return 0;
    }
    // Conversion happens in place and may grow the data on the way, so the buffer needs the
    // largest size: 1000 bytes with a len_mult of 8 take 8000.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    SDL_memcpy(buffer.data(), samples, length);
    SDL_FreeWAV(samples);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        return 0;
    }
    // built is 0 when the formats already match; the samples are then queued unchanged at their
    // original length.
    const auto converted = static_cast<Uint32>(built > 0 ? cvt.len_cvt : cvt.len);
    // The new sound replaces whatever is still queued; locking keeps the device thread from
    // playing a piece of the old one in between.
    SDL_LockAudioDevice(device);
    SDL_ClearQueuedAudio(device);
    const int queued = SDL_QueueAudio(device, buffer.data(), converted);
    SDL_UnlockAudioDevice(device);
    return queued == 0 ? 1 : 0;
}

uint32_t SdlAudio::QueuedBytes() const {
    return device != 0 ? SDL_GetQueuedAudioSize(device) : 0;
}
