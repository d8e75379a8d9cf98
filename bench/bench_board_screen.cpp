// The board screen in the real program, headless: one frame of "GameWnd" on a full 7 x 12 board
// in the middle of links (30 line segments, 40 stars with their trails, a bomb tile counting
// down), the toolkit's update and the software draw measured apart; and a bot that plays 100
// levels through the screen by touches on the tile buttons, on the manual clock, reporting levels
// per second and the growth of the live heap from its 30th level on (by then every board size and
// every kind of effect has been met).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "BoardBench.h"
#include "app/AppShell.h"
#include "board_screen/LLLookWnd.h"
#include "flow/GameCtrl.h"
#include "foundation/PoolsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/render/Screenshot.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "windows/GameOverWnd.h"
#include "windows/GoodWnd.h"
#include "windows/MainWnd.h"
#include "windows/UnlockWnd.h"

namespace {

using benchsupport::Tap;

// A headless game on the board of level lv, its tiles in place.
std::unique_ptr<AppShell> OpenLevel(int lv, int coins = 0) {
    engine::Log::SetEcho(false);
    AppOptions options;
    options.headless = true;
    auto shell = std::make_unique<AppShell>(options, nullptr);
    shell->OpenStore();
    engine::PlatformStore::SetInt(Keys::IsGuide.name, 1);
    engine::PlatformStore::SetInt(Keys::LLKMaxNum.name, lv);
    // The bomb tile's one-time explanation would cover the board for good: the bot never closes
    // it.
    engine::PlatformStore::SetInt(Keys::BomTipWnd.name, 1);
    engine::PlatformStore::SetInt(Keys::MyDataCoinNum.name, coins);
    shell->Start();
    for (int i = 0; i < 300 && !MainWnd::Exist(); ++i) {
        shell->Advance(16, 16);
    }
    shell->Advance(500, 16);
    if (MainWnd* main = MainWnd::Current()) {
        if (ui::GObject* play = main->Wnd->FindChild("LoginBtn")) {
            Tap(shell->root(), *play);
        }
    }
    shell->Advance(2000, 16);
    return shell;
}

int BombLeft(const LLLookWnd& wnd) {
    const auto* tile = std::any_cast<LLLBox*>(&wnd.BombData()->_BomButton->data());
    return tile != nullptr ? (*tile)->_BomTime : 0;
}

bool Settled(const ui::GButton* b) {
    return b != nullptr && !ui::GTween::IsTweening(b) && b->scaleX() == 1 && b->alpha() == 1;
}

void BM_GameWndFrameMidLink(benchmark::State& state, bool draw) {
    // Level 27 is a 7 x 12 board with a bomb tile.
    auto shell = OpenLevel(27);
    LLLookWnd* wnd = LLLookWnd::Current();
    if (wnd == nullptr || wnd->Logic() == nullptr || wnd->BoxComs().empty()) {
        state.SkipWithError("no board on screen");
        return;
    }
    // The clock and the bomb run from the first tap.
    Tap(shell->root(), *wnd->BoxComs().front());
    const auto cells = benchsupport::DrawTenLinks(*wnd);
    shell->Advance(300, 16);
    state.counters["segments"] =
        static_cast<double>(wnd->HengComs().size() + wnd->ShuComs().size());
    state.counters["stars"] = static_cast<double>(wnd->StarsComs().size());
    state.counters["bomb"] = wnd->BombData() != nullptr ? 1 : 0;
    render::Screenshot shot;
    ui::GRoot& root = shell->root();
    for (auto _ : state) {
        if (draw) {
            if (!shot.Draw(root)) {
                state.SkipWithError("cannot draw");
                break;
            }
        } else {
            root.Update(0.016f);
        }
    }
}

void BM_GameWndToolkitUpdate(benchmark::State& state) {
    BM_GameWndFrameMidLink(state, false);
}

// A whole frame of the loop on that board: input, the timer manager with the level clock and the
// bomb countdown, the toolkit and the effects with their trails (drawing aside). Bounded so the
// bomb does not go off during the measurement.
void BM_GameWndWholeFrame(benchmark::State& state) {
    auto shell = OpenLevel(27);
    LLLookWnd* wnd = LLLookWnd::Current();
    if (wnd == nullptr || wnd->BoxComs().empty()) {
        state.SkipWithError("no board on screen");
        return;
    }
    Tap(shell->root(), *wnd->BoxComs().front());
    const std::int64_t frames = shell->loop().frameCount();
    const int bombBefore = wnd->BombData() != nullptr ? BombLeft(*wnd) : 0;
    for (auto _ : state) {
        shell->Advance(16, 16);
    }
    state.counters["frames"] = static_cast<double>(shell->loop().frameCount() - frames);
    state.counters["bomb_ms_counted"] =
        wnd->BombData() != nullptr ? bombBefore - BombLeft(*wnd) : -1;
}
void BM_GameWndSoftwareDraw(benchmark::State& state) {
    BM_GameWndFrameMidLink(state, true);
}

// A full-screen ad over the board is watched to the end of its countdown and closed.
void WatchAd(AppShell& shell) {
    for (int wait = 0; wait < 600 && sdk::AdNetwork::showing() && !sdk::AdNetwork::ShowingDone();
         ++wait) {
        shell.Advance(100, 100);
    }
    if (sdk::AdNetwork::CloseShowing()) {
        shell.Advance(500, 100);
    }
}

// One pair by two touches on its buttons, once both stand still; false when the board has none.
bool PlayPair(AppShell& shell, LLLookWnd& wnd, std::vector<Point*>& points) {
    LLLookLogic& logic = *wnd.Logic();
    for (int wait = 0; wait < 20; ++wait) {
        if (!logic.DrawLine(points) || points.size() < 2) {
            return false;
        }
        ui::GButton* a = wnd.FindBox(points.front()->X, points.front()->Y);
        ui::GButton* b = wnd.FindBox(points.back()->X, points.back()->Y);
        if (Settled(a) && Settled(b)) {
            if (wnd.SelectedA() != a) {
                Tap(shell.root(), *a);
            }
            Tap(shell.root(), *b);
            return true;
        }
        shell.Advance(200, 100);
    }
    return false;
}

void BM_BotPlaysHundredLevels(benchmark::State& state) {
    long levels = 0;
    long forced = 0;
    long totalPairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shell = OpenLevel(1);
        LLLookWnd* wnd = LLLookWnd::Current();
        state.ResumeTiming();
        if (wnd == nullptr) {
            state.SkipWithError("no board on screen");
            break;
        }
        std::vector<Point*> points;
        std::size_t heapAt30 = 0;
        // The pools are the process's: count what this run makes.
        const std::vector<std::pair<PoolType, const char*>> kinds{
            {PoolType::Star, "stars_made"},
            {PoolType::DragEffect, "trails_made"},
            {PoolType::BoxBom, "bursts_made"},
            {PoolType::LLLBox, "tiles_made"}};
        std::vector<int> before;
        for (const auto& kind : kinds) {
            const PoolBase* pool = PoolsMgr::Inst().Find(kind.first);
            before.push_back(pool != nullptr ? pool->CreateCount() : 0);
        }
        for (int lv = 0; lv < 100; ++lv) {
            int pairs = 0;
            for (int tries = 0; !wnd->Logic()->_Box.empty() && tries < 200; ++tries) {
                if (!PlayPair(*shell, *wnd, points)) {
                    shell->Advance(800, 100);  // the stuck board reshuffles itself
                    continue;
                }
                ++pairs;
                ++totalPairs;
                shell->Advance(800, 100);
            }
            // The win plays out, the result opens, and its next button starts the next level
            // once the reward bars have filled.
            const int lvBefore = wnd->Logic()->_Lv;
            shell->Advance(5000, 1000);
            shell->Advance(2000, 100);
            // The level that frees a theme announces it over the result.
            if (UnlockWnd* unlock = UnlockWnd::Current()) {
                if (ui::GObject* ok = unlock->Wnd->FindChild("okBtn")) {
                    Tap(shell->root(), *ok);
                }
                shell->Advance(1000, 100);
            }
            if (GameOverWnd* result = GameOverWnd::Current()) {
                if (ui::GObject* next = result->Wnd->FindChild("NextBtn")) {
                    Tap(shell->root(), *next);
                }
                shell->Advance(3000, 100);
            }
            // Every few levels the game shows an ad and asks for a rating; the bot watches the
            // ad and says not now.
            WatchAd(*shell);
            if (GoodWnd* good = GoodWnd::Current()) {
                if (ui::GObject* close = good->Wnd->FindChild("close_btn")) {
                    Tap(shell->root(), *close);
                }
                shell->Advance(1000, 100);
            }
            // A level the bot did not clear is skipped to keep the run going, and counted as
            // such, not as played.
            if (wnd->Logic()->_Lv == lvBefore) {
                GameCtrl::inst().NextLv();
                ++forced;
            } else {
                ++levels;
            }
            shell->Advance(2000, 100);
            if (lv == 29) {
                heapAt30 = mallinfo2().uordblks;
            }
            if (lv == 64) {
                state.counters["heap_growth_kb_30_to_65"] =
                    (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapAt30)) /
                    1024.0;
            }
        }
        const std::size_t heapAt300 = mallinfo2().uordblks;
        state.counters["heap_growth_kb_30_to_100"] =
            (static_cast<double>(heapAt300) - static_cast<double>(heapAt30)) / 1024.0;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const PoolBase* pool = PoolsMgr::Inst().Find(kinds[k].first);
            state.counters[kinds[k].second] = pool != nullptr ? pool->CreateCount() - before[k] : 0;
        }
        state.counters["buttons_made"] = static_cast<double>(wnd->CreatedBoxes());
        state.counters["last_level"] = wnd->Logic()->_Lv;
        state.PauseTiming();
        shell.reset();
        state.ResumeTiming();
    }
    state.counters["pairs"] = static_cast<double>(totalPairs);
    state.counters["levels_cleared"] = static_cast<double>(levels);
    state.counters["forced_advances"] = static_cast<double>(forced);
    state.SetItemsProcessed(levels);
}

BENCHMARK(BM_GameWndToolkitUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameWndWholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_GameWndSoftwareDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotPlaysHundredLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
