// The start of the game as the headless program runs it: the shell and its start scene, the
// frames until the splash is on the screen and its first picture drawn, and on through the
// splash's animation to the first picture of the home screen. Fonts, tables and the package are
// read afresh each time, as in a new process (the cached glyphs of the renderer excepted).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppShell.h"
#include "platform/engine/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/GRoot.h"
#include "windows/MainWnd.h"

namespace {

bool Has(ui::GRoot& root, const char* name) {
    return root.FindChild(name) != nullptr;
}

void Start(benchmark::State& state, bool toHome) {
    engine::Log::SetEcho(false);
    render::Screenshot shot;
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        auto owned = std::make_unique<AppShell>(options, nullptr);
        AppShell& shell = *owned;
        shell.Start();
        int frames = 0;
        while (!Has(shell.root(), "SplashWnd") && frames < 50) {
            shell.Advance(16, 16);
            ++frames;
        }
        if (toHome) {
            while (!MainWnd::Exist() && frames < 500) {
                shell.Advance(16, 16);
                ++frames;
            }
        }
        if (!shot.Draw(shell.root())) {
            state.SkipWithError("cannot draw");
            break;
        }
        state.counters["frames"] = frames;
        state.PauseTiming();
        // Tearing the shell down (and its data folder) is not part of the start.
        owned.reset();
        state.ResumeTiming();
    }
}

void BM_StartToSplashPicture(benchmark::State& state) {
    Start(state, false);
}
void BM_StartToHomeScreenPicture(benchmark::State& state) {
    Start(state, true);
}

BENCHMARK(BM_StartToSplashPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToHomeScreenPicture)->Unit(benchmark::kMillisecond);

}  // namespace
