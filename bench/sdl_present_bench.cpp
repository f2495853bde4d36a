// What showing a frame costs the desktop host, against the floor of two plain copies of 77,440
// bytes measured in alternating rounds in the same run. SDL runs its window-less "dummy" video
// driver with the software renderer, so every step is CPU work that can be timed: the frame turned
// into the window's picture, the picture drawn at the window's scale and presented.
//
// BM_SdlShowScreen is SdlHost::ShowScreen of a 16-bit frame (rotated: 0 the usual layout, 1 the
// rotated one; scale: the window's whole scale; changed: how many rows differ from the frame
// before, 16 being about what a cursor's move changes); its on_top counter is the host's own part
// in floors: the frame changed and shown, less the same frame changed and only drawn again by SDL,
// each in rounds beside the floor's. BM_SdlRedraw is SDL's part of it alone: the texture drawn at
// the scale and presented. BM_ConvertScreenFrame is the whole conversion.
// BM_SdlOwnTexture16 is what handing SDL a 565 streaming texture costs instead (its upload and
// drawing, which SDL converts itself), the choice the host does not take because SDL's widening
// of 5-bit channels differs from the shot's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench/frame_floor.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/screen_frame.h"

namespace {

constexpr int ROUNDS = 20;
constexpr int FRAMES_PER_ROUND = 50;
constexpr int PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

// A frame buffer of either layout with a different pixel everywhere.
class Frame {
public:
    // Changes the first `rows` rows of the screen, differently each time.
    void Change(int rows) {
        ++generation;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                static_cast<uint16_t*>(const_cast<void*>(frame.origin))[x * frame.xStep + y * frame.yStep] =
                    static_cast<uint16_t>(generation * 7919u + x);
            }
        }
    }

    explicit Frame(bool rotated) : block(PIXELS) {
        for (int i = 0; i < PIXELS; ++i) {
            block[i] = static_cast<uint16_t>(i * 40503u);
        }
        frame.format = ScreenFrame::Format::Rgb565;
        if (rotated) {
            frame.origin = block.data() + (SCREEN_WIDTH - 1) * SCREEN_HEIGHT;
            frame.xStep = -SCREEN_HEIGHT;
            frame.yStep = 1;
        } else {
            frame.origin = block.data();
            frame.xStep = 1;
            frame.yStep = SCREEN_WIDTH;
        }
    }
    std::vector<uint16_t> block;
    ScreenFrame frame;
    unsigned generation = 0;
};

// Seconds of `work` over `baseline` in floors, all three timed in alternating rounds.
template <typename Work, typename Baseline>
double OnTopInFloors(Work work, Baseline baseline) {
    frameFloor::TwoMemcpy floor;
    double extra = 0;
    double floorSeconds = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        extra += frameFloor::Seconds(FRAMES_PER_ROUND, work);
        floorSeconds += frameFloor::Seconds(FRAMES_PER_ROUND, [&] { floor.Copy(); });
        extra -= frameFloor::Seconds(FRAMES_PER_ROUND, baseline);
    }
    return floorSeconds > 0 ? extra / floorSeconds : 0;
}

bool OpenHost(SdlHost& host, int scale, benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlHostOptions options;
    options.scale = scale;
    options.mute = true;
    std::string error;
    if (!host.SetUp(options, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_SdlShowScreen(benchmark::State& state) {
    SdlHost host;
    if (!OpenHost(host, static_cast<int>(state.range(1)), state)) {
        return;
    }
    Frame frame(state.range(0) == 1);
    const int changed = static_cast<int>(state.range(2));
    auto show = [&] {
        frame.Change(changed);
        host.ShowScreen(frame.frame);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        show();
    }
    // The floor's rounds change the same rows, so the ratio is the showing alone on top.
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, show, [&] { frame.Change(changed); });
    state.counters["on_top"] = OnTopInFloors(show, [&] {
        frame.Change(changed);
        host.Window().Redraw();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_SdlShowScreen)
    ->ArgNames({"rotated", "scale", "changed"})
    ->Args({0, 1, 16})
    ->Args({0, 1, 220})
    ->Args({1, 1, 16})
    ->Args({1, 1, 220})
    ->Args({0, 2, 16})
    ->Unit(benchmark::kMicrosecond);

void BM_SdlRedraw(benchmark::State& state) {
    SdlHost host;
    if (!OpenHost(host, static_cast<int>(state.range(0)), state)) {
        return;
    }
    Frame frame(false);
    host.ShowScreen(frame.frame);
    auto redraw = [&] {
        host.Window().Redraw();
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        redraw();
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, redraw);
}
BENCHMARK(BM_SdlRedraw)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ConvertScreenFrame(benchmark::State& state) {
    Frame frame(state.range(0) == 1);
    std::vector<uint32_t> picture(PIXELS);
    auto convert = [&] {
        ConvertScreenFrame(frame.frame, picture.data(), SCREEN_WIDTH);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        convert();
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, convert);
}
BENCHMARK(BM_ConvertScreenFrame)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SdlOwnTexture16(benchmark::State& state) {
    SdlHost host;
    if (!OpenHost(host, static_cast<int>(state.range(0)), state)) {
        return;
    }
    SDL_Renderer* renderer = SDL_GetRenderer(host.Window().Handle());
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (texture == nullptr) {
        state.SkipWithError("no texture");
        return;
    }
    Frame frame(false);
    auto show = [&] {
        SDL_UpdateTexture(texture, nullptr, frame.block.data(), SCREEN_WIDTH * 2);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        show();
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, show);
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_SdlOwnTexture16)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
