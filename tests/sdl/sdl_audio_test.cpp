// The sound player on SDL's file-writing audio driver: what plays, what replaces what, and
// which files and devices stay silent without harm.
#include "platform/host/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Feeds SdlAudio small WAVE files built in memory and checks what reaches SDL's disk driver, which
// writes the device's samples to a raw file instead of playing them. MakeWave uses this
// little-endian writer to build the input, and the fixture chooses the driver and the output path
// through environment variables. Each test calls audio.SetUp itself, so it can still change the
// environment first. Results are read back as a count of queued bytes or as bytes of the raw file,
// which is deleted only after CleanUp.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A complete mono RIFF WAVE file at the handset's 4000 samples per second: a square wave.
std::vector<uint8_t> MakeWave(int bits, int samples) {
    const int bytesPerSample = bits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(samples * bytesPerSample);
    std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows its own field: 36 bytes of header plus the samples. For
    // 400 samples of 16 bits that is 836, in a file of 844 bytes.
    PutLe(file, 36 + dataSize, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(file, 16, 4);
    PutLe(file, 1, 2);  // PCM
    PutLe(file, 1, 2);  // mono
    PutLe(file, 4000, 4);
    PutLe(file, 4000 * bytesPerSample, 4);
    PutLe(file, bytesPerSample, 2);
    PutLe(file, bits, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutLe(file, dataSize, 4);
    for (int i = 0; i < samples; ++i) {
        // Ten samples high and ten low make 200 Hz. WAVE keeps 8-bit samples unsigned around 0x80
        // and 16-bit ones signed, so 0xE0 and 0x20 lie 96 either side of the middle, and 0xA000 is
        // minus 0x6000.
        const bool high = (i / 10) % 2 == 0;
        if (bits == 8) {
            file.push_back(high ? 0xE0 : 0x20);
        } else {
            PutLe(file, high ? 0x6000 : 0xA000, 2);
        }
    }
    return file;
}

// Bytes a sound of that many handset samples takes in the device's format.
double DeviceBytes(const SDL_AudioSpec& device, int samples) {
    // On a 44100 Hz stereo 16-bit device, 4000 samples come to 44100 * 2 * 2 = 176400 bytes.
    return static_cast<double>(samples) * device.freq / 4000.0 * device.channels * SDL_AUDIO_BITSIZE(device.format) /
           8.0;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from writing to the same file.
        output = ::testing::TempDir() + "colvanta-audio-" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override {
        audio.CleanUp();
        std::remove(output.c_str());
        // Only one test sets the delay; left in place it would slow the driver for later tests in
        // this process.
        unsetenv("SDL_DISKAUDIODELAY");
    }

    std::string output;
    SdlAudio audio;
};

TEST_F(SdlAudioTest, ASoundIsConvertedToTheDeviceAndANewOneReplacesIt) {
    // The driver takes a buffer, then waits long enough for the queue to be looked at.
    setenv("SDL_DISKAUDIODELAY", "400", 1);
    audio.SetUp(false);
    const std::vector<uint8_t> longSound = MakeWave(8, 4000);  // one second
    ASSERT_TRUE(audio.Play(longSound.data(), longSound.size()));
    ASSERT_TRUE(audio.HasDevice());
    const SDL_AudioSpec& device = audio.DeviceSpec();
    const double bufferBytes = device.samples * device.channels * SDL_AUDIO_BITSIZE(device.format) / 8.0;
    const double longBytes = DeviceBytes(device, 4000);
    // The 2 percent leaves room for resampling. The lower bound also allows for two buffers the
    // driver may already have taken from the queue.
    EXPECT_LE(audio.QueuedBytes(), longBytes * 1.02);
    EXPECT_GE(audio.QueuedBytes(), longBytes * 0.98 - 2 * bufferBytes);

    const std::vector<uint8_t> shortSound = MakeWave(16, 400);  // a tenth of a second, 16-bit
    ASSERT_TRUE(audio.Play(shortSound.data(), shortSound.size()));
    const double shortBytes = DeviceBytes(device, 400);
    // Appending instead of replacing would leave about ten times this much queued.
    EXPECT_LE(audio.QueuedBytes(), shortBytes * 1.02) << "the first sound is still queued";
    EXPECT_GE(audio.QueuedBytes(), shortBytes * 0.98 - 2 * bufferBytes);
}

TEST_F(SdlAudioTest, TheSoundReachesTheDevice) {
    audio.SetUp(false);
    const std::vector<uint8_t> sound = MakeWave(8, 800);
    ASSERT_TRUE(audio.Play(sound.data(), sound.size()));
    const SDL_AudioSpec device = audio.DeviceSpec();
    bool heard = false;
    // Tries for about two seconds, reading the file from its start each time because the driver is
    // still writing it. One byte unlike the silence value is enough.
    for (int tries = 0; tries < 100 && !heard; ++tries) {
        SDL_Delay(20);
        FILE* file = std::fopen(output.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        int byte = 0;
        while (!heard && (byte = std::fgetc(file)) != EOF) {
            heard = byte != device.silence;
        }
        std::fclose(file);
    }
    EXPECT_TRUE(heard);
}

TEST_F(SdlAudioTest, WhatDoesNotDecodeIsSilenceAndStopsNothing) {
    audio.SetUp(false);
    const std::vector<uint8_t> good = MakeWave(8, 4000);
    std::vector<uint8_t> noData = good;
    // The RIFF header takes 12 bytes and the format chunk 24, so the data chunk starts at 36.
    noData.resize(36);  // the header without its data chunk
    std::vector<uint8_t> compressed = good;
    compressed[20] = 0x55;  // a compressed format tag
    std::vector<uint8_t> noChannels = good;
    // The channel count is at bytes 22 and 23; clearing the low one turns 1 into 0.
    noChannels[22] = 0;
    const std::vector<uint8_t> garbage(300, 0x5A);
    const struct {
        const char* name;
        const uint8_t* data;
        size_t size;
    } cases[] = {
        {"nothing", nullptr, 0},
        {"empty", good.data(), 0},
        {"cut inside the header", good.data(), 20},
        {"no data chunk", noData.data(), noData.size()},
        {"compressed", compressed.data(), compressed.size()},
        {"no channels", noChannels.data(), noChannels.size()},
        {"not a RIFF file", garbage.data(), garbage.size()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(audio.Play(c.data, c.size)) << c.name;
    }
    // A bad file leaves the device usable.
    EXPECT_TRUE(audio.Play(good.data(), good.size()));
}

TEST_F(SdlAudioTest, MutedOpensNoDevice) {
    audio.SetUp(true);
    const std::vector<uint8_t> sound = MakeWave(8, 400);
    EXPECT_FALSE(audio.Play(sound.data(), sound.size()));
    EXPECT_FALSE(audio.HasDevice());
    // SDL_WasInit looks at the whole process, so this also needs earlier tests to have shut the
    // audio subsystem down.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(SdlAudioTest, NoDeviceIsSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio.SetUp(false);
    const std::vector<uint8_t> sound = MakeWave(8, 400);
    EXPECT_FALSE(audio.Play(sound.data(), sound.size()));
    // The second call checks that a failed open leaves the player just as silent and harmless when
    // asked again.
    EXPECT_FALSE(audio.Play(sound.data(), sound.size()));
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(audio.QueuedBytes(), 0U);
}

}  // namespace
