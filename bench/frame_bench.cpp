// Whole frames as the program composes them, and the drawing steps they are made of.
//
// BM_ComposeFrame runs the program's own ComposeFrame on the busiest game frame (ten rows filled,
// every feedback cell with four key pegs, every palette colour with a memo mark, the timed-mode
// lamp and a full timer bar, the code revealed and a banner) and on the main menu. Its ratio
// counter is the frame's time over the floor of two plain copies of 77,440 bytes (background into
// the back buffer, back buffer into the frame buffer), measured in alternating rounds in the same
// run. "whole" is ComposeFrame as it runs on the desktop, including the stand-in display's turning
// of the frame buffer into the host's picture at GXEndDraw; "game" is the program's part alone:
// the background copy, the scene, and the copy into a plain frame buffer.
//
// BM_HandledKey is a key on the game screen end to end as the headless program handles it: the
// host's key event, the message loop (GetMessageW, DispatchMessageW), the game moving its palette
// cursor, and the whole frame composed and presented to the headless host; with the key's release.
// Its argument 1 adds the narrator, as WinMain sets it up: after each message it captures the
// board, compares it with the moment before and says the change (one trace-free utterance).
//
// BM_DrawScene is the busiest game frame's scene alone, without the copies.
//
// BM_BlitOpaque and BM_BlitKeyed give the time per pixel drawn (small peg-sized sprites and a whole
// screen), BM_DrawNumber the time per digit of the scoreboard's font.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/narrator.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "bench/frame_floor.h"
#include "game/colour_set.h"
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/palette.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "gfx/blit.h"
#include "gfx/colour.h"
#include "gfx/digit_font.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "menu/menu_screen.h"
#include "platform/host/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

using frameFloor::FRAME_BYTES;
constexpr int ROUNDS = 40;
constexpr int FRAMES_PER_ROUND = 100;

// The headless host, which hands out presses of the palette keys (down, then up) while any are
// asked for; otherwise it runs its (empty) script.
class KeyHost : public HeadlessHost {
public:
    KeyHost() : HeadlessHost(-1, false) {}
    bool WaitEvent(uint64_t deadline, HostEvent& event) override {
        if (eventsLeft == 0) {
            return HeadlessHost::WaitEvent(deadline, event);
        }
        --eventsLeft;
        event = HostEvent();
        event.kind = (eventsLeft & 1) != 0 ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
        // Up and down in turn, so the cursor stays near where it started.
        event.key = up ? VK_UP : VK_DOWN;
        return true;
    }
    // One press and its release, of the other key than the last.
    void QueuePress() {
        eventsLeft = 2;
        up = !up;
    }

private:
    int eventsLeft = 0;
    bool up = false;
};

// The program running on the headless host in a private home folder, its screen built, for the
// whole benchmark run.
class Program {
public:
    Program() {
        std::string pattern = (std::filesystem::temp_directory_path() / "colvanta-frame-XXXXXX").string();
        home = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        host = std::make_unique<KeyHost>();
        PlatformConfig config;
        config.home = home;
        platform = std::make_unique<Platform>(*host, config);
        ready = StartUp(Platform::ProgramInstance()) == 1 && screenReady != 0;
        if (ready) {
            SetBusiestGame();
        }
    }
    ~Program() {
        if (ready) {
            TearDownScreen();
        }
        platform.reset();
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    bool ready = false;
    KeyHost& Host() { return *host; }

private:
    // Every part of the game screen that draws, at once.
    static void SetBusiestGame() {
        game.timedMode = 1;
        game.NewGameAtLevel(2, 0, 0);
        game.StopTimers();
        for (int32_t row = 0; row < GUESS_ROWS; ++row) {
            game.guessBoard->SetCurrentRow(row);
            for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
                game.guessBoard->SetSlot(slot, colourSet.codePegs[(row + slot) % MAX_COLOURS]);
            }
            game.feedbackBoard->SetCurrentCell(row);
            game.feedbackBoard->SetCounts(2, 2);
        }
        const int32_t marks[] = {MARK_WHITE, MARK_BLACK, MARK_CROSS};
        for (int32_t colour = 0; colour < MAX_COLOURS; ++colour) {
            game.palette->ToggleMark(colour, marks[colour % 3]);
        }
        game.crazyTicks = CRAZY_CYCLE_TICKS - 1;
        game.hiddenCode->SetRevealed(1);
        game.scoreBoard->score = 1234567;
        game.scoreBoard->credit = 4000;
        game.scoreBoard->bonus = 999;
    }

    std::string home;
    std::unique_ptr<KeyHost> host;
    std::unique_ptr<Platform> platform;
};

Program& TheProgram() {
    static Program program;
    return program;
}

// The scene as the frame shows it; the banner is pending again for every frame, since a banner
// shows on one frame only.
void ShowScreen(bool gameShown) {
    inGame = gameShown ? 1 : 0;
    if (gameShown) {
        game.scoreBoard->banner = BannerLevelUp;
    } else {
        currentMenu = mainMenu;
    }
}

// state.range(0): 1 the game screen, 0 the main menu. state.range(1): 1 the whole ComposeFrame,
// 0 the program's part with a plain frame buffer.
void BM_ComposeFrame(benchmark::State& state) {
    if (!TheProgram().ready) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    const bool gameShown = state.range(0) == 1;
    const bool whole = state.range(1) == 1;
    Surface frameBuffer;
    std::vector<uint16_t> frame(static_cast<size_t>(frameBuffer.PixelCount()));
    frameBuffer.SetOrigin(frame.data() - frameBuffer.lowestOffset);
    auto compose = [&] {
        ShowScreen(gameShown);
        if (whole) {
            ComposeFrame();
        } else {
            backBuffer.CopyFrom(gameShown ? boardBackground : titleBackground);
            DrawScene(backBuffer);
            frameBuffer.CopyFrom(backBuffer);
        }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        compose();
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, compose);
}
BENCHMARK(BM_ComposeFrame)
    ->ArgNames({"game", "whole"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_HandledKey(benchmark::State& state) {
    if (!TheProgram().ready) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    KeyHost& host = TheProgram().Host();
    Narrator narrator;
    if (state.range(0) != 0) {
        SetDispatchObserver(&Narrator::Observe, &narrator);
    }
    auto press = [&] {
        ShowScreen(true);
        host.QueuePress();
        MSG message = {};
        for (int i = 0; i < 2; ++i) {
            if (GetMessageW(&message, nullptr, 0, 0) > 0) {
                DispatchMessageW(&message);
            }
        }
        benchmark::ClobberMemory();
    };
    const int shownBefore = host.FramesShown();
    for (auto _ : state) {
        press();
    }
    if (host.FramesShown() - shownBefore < state.iterations()) {
        state.SkipWithError("a key did not present a frame");
        return;
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, press);
    SetDispatchObserver(nullptr, nullptr);
}
BENCHMARK(BM_HandledKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The busiest game frame's scene alone, drawn again and again over one copy of the board: what the
// frame adds to its two copies.
void BM_DrawScene(benchmark::State& state) {
    if (!TheProgram().ready) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    backBuffer.CopyFrom(boardBackground);
    auto draw = [] {
        ShowScreen(true);
        DrawScene(backBuffer);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        draw();
    }
    state.counters["ratio"] = frameFloor::RatioToFloor(ROUNDS, FRAMES_PER_ROUND, draw);
}
BENCHMARK(BM_DrawScene)->Unit(benchmark::kMicrosecond);

// A sprite of width x height: peg-like discs on the key colour, so a keyed blit skips about a
// fifth of its pixels, as the pegs and cursors do.
class DiscSprite {
public:
    DiscSprite(int32_t width, int32_t height) : pixels(static_cast<size_t>(width) * height) {
        const uint16_t key = static_cast<uint16_t>(ToNativeColour(backBuffer, KEY_COLOUR));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int32_t dx = x % 11 - 5;
                const int32_t dy = y % 11 - 5;
                pixels[static_cast<size_t>(y) * width + x] =
                    dx * dx + dy * dy <= 25 ? static_cast<uint16_t>(0x1234 + x + y) : key;
            }
        }
        sprite = Sprite{pixels.data(), width, height, nullptr};
        // As LoadSprite does for the program's sprites.
        SetSpriteKey(sprite, key);
    }
    std::vector<uint16_t> pixels;
    Sprite sprite{};
};

// state.range(0): the side of a square blit (11: a peg), or 0 for the whole screen.
void BlitBenchmark(benchmark::State& state, bool keyed) {
    if (!TheProgram().ready) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    const int32_t width = state.range(0) == 0 ? 176 : static_cast<int32_t>(state.range(0));
    const int32_t height = state.range(0) == 0 ? 220 : width;
    DiscSprite disc(width, height);
    const uint32_t key = ToNativeColour(backBuffer, KEY_COLOUR);
    // Small blits walk over the screen, as pegs do, so that they do not hit one cached spot.
    int32_t x = 0;
    int32_t y = 0;
    for (auto _ : state) {
        if (keyed) {
            BlitKeyed(backBuffer, x, y, width, height, &disc.sprite, key, 0, 0);
        } else {
            BlitOpaque(backBuffer, x, y, width, height, &disc.sprite, 0, 0);
        }
        benchmark::ClobberMemory();
        if (width < 176) {
            x = (x + 23) % (176 - width);
            y = (y + 17) % (220 - height);
        }
    }
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * width * height,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlitOpaque(benchmark::State& state) {
    BlitBenchmark(state, false);
}
void BM_BlitKeyed(benchmark::State& state) {
    BlitBenchmark(state, true);
}
BENCHMARK(BM_BlitOpaque)->ArgName("side")->Arg(11)->Arg(0);
BENCHMARK(BM_BlitKeyed)->ArgName("side")->Arg(11)->Arg(0);

// The scoreboard's numbers: seven digits, as the score is drawn.
void BM_DrawNumber(benchmark::State& state) {
    if (!TheProgram().ready) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    uint32_t value = 1234567;
    for (auto _ : state) {
        DrawNumber(value, backBuffer, 60, 4, 0x00FFFFFF, u"%07u");
        benchmark::ClobberMemory();
        value = (value + 7919) % 10000000;
    }
    state.counters["per_digit"] = benchmark::Counter(static_cast<double>(state.iterations()) * 7,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawNumber);

}  // namespace

BENCHMARK_MAIN();
