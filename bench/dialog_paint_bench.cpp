// What one picture of a dialog costs: the whole screen composed again (page, controls with their
// text and pictures, caption, soft-key bar), as after every key that changes an open dialog.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/help_dialog.h"
#include "app/surfaces.h"
#include "platform/dialog_manager.h"
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "store/high_score_table.h"
#include "tests/support/quiet_host.h"

namespace {

// A host that runs the measurement the first time the program waits (the dialog is open and
// painted by then), then closes the program.
class MeasuringHost : public QuietHost {
public:
    explicit MeasuringHost(std::function<void()> measurement) : measure(std::move(measurement)) {}
    bool WaitEvent(uint64_t, HostEvent& event) override {
        if (measure) {
            auto once = std::move(measure);
            measure = nullptr;
            once();
        }
        event.kind = HostEvent::Kind::Close;
        return true;
    }

private:
    std::function<void()> measure;
};

// A platform on a scratch home folder for one benchmark.
void WithPlatform(const std::function<void()>& measure, const std::function<void()>& open) {
    char pattern[] = "/tmp/colvanta-bench-XXXXXX";
    const std::string home = mkdtemp(pattern);
    {
        MeasuringHost host(measure);
        PlatformConfig config;
        config.home = home;
        Platform platform(host, config);
        appInstance = Platform::ProgramInstance();
        open();
    }
    std::filesystem::remove_all(home);
}

void PaintActiveDialog(benchmark::State& state) {
    HWND dialog = Platform::Current().Dialogs().ActiveDialog();
    for (auto _ : state) {
        SendMessageW(dialog, WM_PAINT, 0, 0);
    }
}

void BM_PaintHelpPage(benchmark::State& state) {
    WithPlatform([&] { PaintActiveDialog(state); }, [] { ShowHelpDialog(); });
}
BENCHMARK(BM_PaintHelpPage)->Unit(benchmark::kMicrosecond);

void BM_TypeIntoTheNameField(benchmark::State& state) {
    WithPlatform(
        [&] {
            HWND dialog = Platform::Current().Dialogs().ActiveDialog();
            for (auto _ : state) {
                // A letter typed and taken back, each followed by its picture.
                SendMessageW(HighScoreTable::nameEdit, WM_CHAR, u'a', 1);
                SendMessageW(dialog, WM_PAINT, 0, 0);
                SendMessageW(HighScoreTable::nameEdit, WM_CHAR, 8, 1);
                SendMessageW(dialog, WM_PAINT, 0, 0);
            }
        },
        [] {
            HighScoreTable table;
            table.EnterScore(appInstance, nullptr, 1000);
        });
}
BENCHMARK(BM_TypeIntoTheNameField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
