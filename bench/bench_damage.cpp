// Drawing only what changed, in software at the design size: the home screen in a frame where
// only the gift's countdown moved on, and the full 7 x 12 board in the middle of links, each drawn
// over the frame before (damaged) and whole; with the pixels drawn again (`dirty_pixels`, as a
// share of the screen in `dirty_share`) and the heap allocations of a steady frame
// (`allocs_per_frame`, every operator new of the frame: probe, diff and drawing; SDL's and the
// font libraries' own mallocs are not counted). A frame of the countdown lays out and rasterises
// a new text; its buffers, and the cache entry of a text gone from the screen, are reused.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BoardBench.h"
#include "app/AppShell.h"
#include "board_screen/LLLookWnd.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Offscreen.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "puzzle/Point.h"
#include "windows/MainWnd.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of the program is counted (this benchmark's own executable only).
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Kept out of line: the compiler would otherwise see new's malloc meet this free and warn.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using benchsupport::Tap;

// A headless game on its home screen, or on the board of level lv.
std::unique_ptr<AppShell> Open(int lv, bool board) {
    engine::Log::SetEcho(false);
    AppOptions options;
    options.headless = true;
    auto shell = std::make_unique<AppShell>(options, nullptr);
    shell->OpenStore();
    engine::PlatformStore::SetInt(Keys::IsGuide.name, 1);
    engine::PlatformStore::SetInt(Keys::LLKMaxNum.name, lv);
    shell->Start();
    for (int i = 0; i < 300 && !MainWnd::Exist(); ++i) {
        shell->Advance(16, 16);
    }
    shell->Advance(3000, 16);
    if (board) {
        if (MainWnd* main = MainWnd::Current()) {
            if (ui::GObject* play = main->Wnd->FindChild("LoginBtn")) {
                Tap(shell->root(), *play);
            }
        }
        shell->Advance(2000, 16);
    }
    return shell;
}

// The kept frame and its renderer at the design size.
struct Target {
    render::Offscreen out{640, 1136};
    render::DamageRenderer damage;
    Target() { out.canvas().SetView(1, 0, 0); }
    void Draw(ui::GRoot& root, bool whole) {
        out.canvas().PrepareFrame();
        damage.Draw(out.canvas(), root, render::GameWindow::kBackground, whole);
    }
};

void Report(benchmark::State& state, std::int64_t dirty, long allocations, std::int64_t frames) {
    const double perFrame =
        static_cast<double>(dirty) / static_cast<double>(std::max<std::int64_t>(1, frames));
    state.counters["dirty_pixels"] = perFrame;
    state.counters["dirty_share"] = perFrame / (640.0 * 1136.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(1, frames));
}

// Frames stepMs of game time apart, each drawn onto the kept frame (or whole): the time of the
// draws alone, with the pixels drawn again and the allocations per frame. The frames of the
// first warmMs are drawn unmeasured: buffers that grow to their steady size grow there.
void MeasureFrames(benchmark::State& state, AppShell& shell, Target& t, int stepMs, bool whole,
                   int warmMs) {
    ui::GRoot& root = shell.root();
    for (int ms = 0; ms < warmMs; ms += stepMs) {
        shell.Advance(stepMs, stepMs);
        t.Draw(root, whole);
    }
    std::int64_t dirty = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shell.Advance(stepMs, stepMs);
        state.ResumeTiming();
        const long before = gAllocations.load();
        t.Draw(root, whole);
        allocations += gAllocations.load() - before;
        dirty += t.damage.dirtyPixels();
    }
    Report(state, dirty, allocations, state.iterations());
}

// The home screen, a second of game time between frames: the gift's countdown moves on.
void HomeCountdown(benchmark::State& state, bool whole) {
    auto shell = Open(3, false);
    if (!MainWnd::Exist()) {
        state.SkipWithError("no home screen");
        return;
    }
    Target t;
    t.Draw(shell->root(), true);
    MeasureFrames(state, *shell, t, 1000, whole, 5000);
}
void BM_HomeCountdownFrameDamaged(benchmark::State& state) {
    HomeCountdown(state, false);
}
void BM_HomeCountdownFrameWhole(benchmark::State& state) {
    HomeCountdown(state, true);
}

// Level 27, a full 7 x 12 board, with ten links drawn and their stars flying; the toolkit moves
// on by a frame between two draws.
void BoardMidLink(benchmark::State& state, bool whole) {
    auto shell = Open(27, true);
    LLLookWnd* wnd = LLLookWnd::Current();
    if (wnd == nullptr || wnd->Logic() == nullptr || wnd->BoxComs().empty()) {
        state.SkipWithError("no board on screen");
        return;
    }
    Tap(shell->root(), *wnd->BoxComs().front());
    const auto cells = benchsupport::DrawTenLinks(*wnd);
    shell->Advance(300, 16);
    Target t;
    t.Draw(shell->root(), true);
    MeasureFrames(state, *shell, t, 16, whole, 2000);
}
void BM_BoardMidLinkFrameDamaged(benchmark::State& state) {
    BoardMidLink(state, false);
}
void BM_BoardMidLinkFrameWhole(benchmark::State& state) {
    BoardMidLink(state, true);
}

// The board at rest: nothing moved since the frame before.
void BM_BoardStillFrame(benchmark::State& state) {
    auto shell = Open(27, true);
    Target t;
    ui::GRoot& root = shell->root();
    t.Draw(root, true);
    t.Draw(root, false);
    std::int64_t dirty = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        t.Draw(root, false);
        allocations += gAllocations.load() - before;
        dirty += t.damage.dirtyPixels();
    }
    Report(state, dirty, allocations, state.iterations());
}

}  // namespace

BENCHMARK(BM_HomeCountdownFrameDamaged)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HomeCountdownFrameWhole)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BoardMidLinkFrameDamaged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardMidLinkFrameWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardStillFrame)->Unit(benchmark::kMillisecond);
