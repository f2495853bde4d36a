// The review of a finished game, worked out when the dialog opens: ten rows of a level, each with
// the codes left and the minimax over every guess of the level. Its time is given in frames: the
// ratio to the frame floor (two frame copies) measured in alternating rounds of the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "frame_floor.h"
#include "game/code_space.h"
#include "game/level_pips.h"

namespace {

// Ten wrong rows of the level, drawn with a fixed seed: the longest review a game can have.
std::vector<CodeColours> TenRows(const CodeSpace& space, const CodeColours& code) {
    std::mt19937 random(1234);
    std::vector<CodeColours> rows;
    while (rows.size() < 10) {
        const CodeColours& guess = space.Codes()[random() % space.Codes().size()];
        if (guess != code) {
            rows.push_back(guess);
        }
    }
    return rows;
}

void BM_ReviewTenRows(benchmark::State& state) {
    const LevelRules& rules = LEVELS[state.range(0)];
    const CodeSpace space(rules.colours, rules.doubles != 0);
    const CodeColours code = space.Codes()[space.Codes().size() / 3];
    const std::vector<CodeColours> rows = TenRows(space, code);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CodeSpace(rules.colours, rules.doubles != 0).Review(rows, code));
    }
    state.counters["frames"] = frameFloor::RatioToFloor(
        3, 5, [&] { benchmark::DoNotOptimize(CodeSpace(rules.colours, rules.doubles != 0).Review(rows, code)); });
}

}  // namespace

BENCHMARK(BM_ReviewTenRows)->ArgName("level")->DenseRange(0, MAX_LEVEL)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
