// The cost of one whole frame's copies (background into the back buffer, back buffer into the
// frame buffer) against the floor of two plain memory copies of the same 77,440 bytes. The ratio
// counter is the frame's time over the floor's, measured in alternating rounds so that clock and
// cache drift fall on both alike: 1.0 means the Surfaces add nothing to the copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/frame_floor.h"
#include "gfx/surface.h"
#include "platform/gapi.h"

namespace {

using frameFloor::FRAME_BYTES;
constexpr int ROUNDS = 50;
constexpr int FRAMES_PER_ROUND = 200;

GXDisplayProperties Layout(int64_t which) {
    if (which == 1) {
        return GXDisplayProperties{176, 220, -440, 2, 16, kfDirect565};  // rotated frame buffer
    }
    return GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565};
}

// The four Surfaces' part in a frame, with a plain buffer standing for the frame buffer.
class FrameCopies {
public:
    explicit FrameCopies(const GXDisplayProperties& props)
        : background(props), backBuffer(props), display(props), frame(static_cast<size_t>(display.PixelCount())) {
        background.AllocateBuffer();
        backBuffer.AllocateBuffer();
        if (background.block != nullptr) {
            std::fill(background.block, background.block + background.PixelCount(), 0x1111);
        }
        // Pixel (0, 0) where GXBeginDraw would point into a buffer of this layout.
        display.SetOrigin(frame.data() - display.lowestOffset);
    }
    bool Ready() const { return background.block != nullptr && backBuffer.block != nullptr; }
    void Compose() {
        backBuffer.CopyFrom(background);
        benchmark::ClobberMemory();
        display.CopyFrom(backBuffer);
        benchmark::ClobberMemory();
    }

private:
    Surface background;
    Surface backBuffer;
    Surface display;
    std::vector<uint16_t> frame;
};

void BM_ComposeFrameCopies(benchmark::State& state) {
    FrameCopies frame(Layout(state.range(0)));
    if (!frame.Ready()) {
        state.SkipWithError("no buffers");
        return;
    }
    for (auto _ : state) {
        frame.Compose();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * FRAME_BYTES));

    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, [&] { frame.Compose(); });
}

BENCHMARK(BM_ComposeFrameCopies)->ArgName("rotated")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
