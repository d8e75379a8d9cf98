// Whole 7 x 12 levels played by a bot through the level logic: deal, shuffle, then link pair
// after pair with the sliding rule of the level and the screen's stuck check after every move,
// until the board is empty and the clock step declares the win.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformStore.h"
#include "puzzle/ILLLookWnd.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/LLLookModel.h"

namespace {

// Level 54: the 7 x 12 board (54 - 1 = 2 mod 3) with the down, left, up, right cycle
// (54 - 1 = 5 mod 16).
constexpr int kLevel = 54;

// The screen's part without drawing: the bomb countdown is not needed on this level; the stuck
// check after a move reshuffles as the real screen does.
class HeadlessScreen : public ILLLookWnd {
  public:
    void BeginGame() override {}
    bool UpdateBar(int, int) override {
        logic_->SaveTime();
        return false;
    }
    void RestartDraw(std::vector<LLLBox*>&, LLLookLogic& logic, int, int) override {
        logic_ = &logic;
    }
    void MoveXY(bool) override {
        if (logic_->CanAutoRandomPos()) {
            ++reshuffles;
        }
    }
    void YinDaoUpdate() override {}
    void Bom(std::vector<LLLBox*>&) override {}
    void SetDestroyBom() override {}
    void ShowLevelUp() override {}
    float WndX() const override { return 0; }
    float WndY() const override { return 0; }

    std::int64_t reshuffles = 0;

  private:
    LLLookLogic* logic_ = nullptr;
};

LLLBox* TileAt(const std::vector<LLLBox*>& box, const Point* p) {
    for (LLLBox* b : box) {
        if (b->X == p->X && b->Y == p->Y) {
            return b;
        }
    }
    return nullptr;
}

// The game's clock and store, in memory, so every level is seeded from a different game time.
struct Rig {
    Rig() : loop(clock) {
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        loop.CreateObject("main").AddComponent<Tesk::Time::TimeMgr>();
        loop.Tick();
    }
    engine::ManualClock clock;
    engine::FrameLoop loop;
};

// A level's 7 x 12 board dealt once, for the benchmarks of what one move stores.
struct Dealt : Rig {
    Dealt() { logic.Init(model, &screen, kLevel, false, false); }
    LLLookModel model = LLLookModel::Presets()[2];
    LLLookLogic logic;
    HeadlessScreen screen;
};

// Plays one whole level; returns the number of links.
int PlayLevel(LLLookLogic& logic, LLLookModel& model, HeadlessScreen& screen,
              std::vector<Point*>& points) {
    logic.Init(model, &screen, kLevel, false, false);
    int links = 0;
    while (!logic._Box.empty()) {
        if (!logic.DrawLine(points)) {
            logic.RandomPos(false);
            continue;
        }
        LLLBox* a = TileAt(logic._Box, points.front());
        LLLBox* b = TileAt(logic._Box, points.back());
        logic.TouchBox();
        if (!logic.CanLLL(a, b, points, false)) {
            break;
        }
        PoolsMgr::Reset(a);
        PoolsMgr::Reset(b);
        logic.OnAction();
        logic.Update(16);
        ++links;
    }
    logic.Update(16);
    return links;
}

void BM_Whole7x12Level(benchmark::State& state) {
    Rig rig;
    LLLookModel model = LLLookModel::Presets()[2];
    LLLookLogic logic;
    HeadlessScreen screen;
    std::vector<Point*> points;
    std::int64_t links = 0;
    std::int64_t levels = 0;
    for (auto _ : state) {
        rig.clock.AdvanceMs(16);
        rig.loop.Tick();
        links += PlayLevel(logic, model, screen, points);
        if (logic._Status != LLKStatus::End) {
            state.SkipWithError("level not won");
            break;
        }
        ++levels;
    }
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
    state.counters["links/level"] =
        static_cast<double>(links) / static_cast<double>(levels > 0 ? levels : 1);
    state.counters["reshuffles/level"] =
        static_cast<double>(screen.reshuffles) / static_cast<double>(levels > 0 ? levels : 1);
}
BENCHMARK(BM_Whole7x12Level)->Unit(benchmark::kMicrosecond);

// The persistence of one move on a full 7 x 12 board: the saved-board text, stars and clock
// written to the preference cache.
void BM_SaveBoxFull7x12(benchmark::State& state) {
    Dealt dealt;
    for (auto _ : state) {
        dealt.logic.SaveBox(false);
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(LLLookLogic::BoxJson(dealt.logic._Box).size()));
}
BENCHMARK(BM_SaveBoxFull7x12)->Unit(benchmark::kMicrosecond);

// The same text through the generic list wrapper, for comparison with the direct writer.
void BM_BoxJsonByWrapperFull7x12(benchmark::State& state) {
    Dealt dealt;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LLLookLogic::BoxJsonByWrapper(dealt.logic._Box));
    }
}
BENCHMARK(BM_BoxJsonByWrapperFull7x12)->Unit(benchmark::kMicrosecond);

void BM_BoxJsonFull7x12(benchmark::State& state) {
    Dealt dealt;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LLLookLogic::BoxJson(dealt.logic._Box));
    }
}
BENCHMARK(BM_BoxJsonFull7x12)->Unit(benchmark::kMicrosecond);

// Dealing and shuffling a new 7 x 12 board alone.
void BM_Deal7x12(benchmark::State& state) {
    Rig rig;
    LLLookModel model = LLLookModel::Presets()[2];
    LLLookLogic logic;
    HeadlessScreen screen;
    for (auto _ : state) {
        rig.clock.AdvanceMs(16);
        rig.loop.Tick();
        logic.ClearBox();
        logic.Init(model, &screen, kLevel, false, false);
    }
}
BENCHMARK(BM_Deal7x12)->Unit(benchmark::kMicrosecond);

}  // namespace
