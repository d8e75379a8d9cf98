// The whole loop of play in the real program, headless: a bot plays 100 levels through the real
// windows — the pairs by touches on the board's tile buttons, the result window's next button, and
// from level 5 the interstitial it leads through — with the ads on a local network that answers at
// once. Reported as levels per second (items per second) on the manual clock; the goal is 20 or
// more. On the ci build of the development machine (15 cores, 2.6 GHz) it plays about 210.
//
// The same bot with every call SQLite makes to the disk timed (DiskTimer.h) reports how long the
// main thread waits on the disk: its longest single call (goal: at most 1 ms) and all of them
// together, and the syncs of every thread, which the store's writer makes off the main thread.
// On the same machine the main thread's longest call is about 0.01 ms for the store and under
// 0.3 ms for the games service's database, no sync runs on it, and the bot takes about 0.6 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../tests/support/TempDir.h"
#include "DiskTimer.h"
#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "board_screen/LLLookWnd.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLookLogic.h"
#include "windows/GameOverWnd.h"
#include "windows/GoodWnd.h"
#include "windows/UnlockWnd.h"

namespace {

class Bot {
  public:
    Bot() {
        engine::Log::SetEcho(false);
        AppOptions options;
        options.headless = true;
        // A data folder of its own: the bench never touches the player's progress.
        options.dataDir = dir_.File("data");
        options.config = {"native.network=online", "adnet.latency_ms=0"};
        shell_ = std::make_unique<AppShell>(options, nullptr);
        automation::RegisterCoreCommands(runner_, *shell_);
        automation::RegisterUiCommands(runner_, *shell_);
        automation::RegisterGameCommands(runner_, *shell_);
        automation::RegisterAdsCommands(runner_, *shell_);
        // Past the tutorial, and the bomb tile's one-time explanation already seen.
        Send({{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 1}, {"BomTipWnd", 1}}}});
        Send({{"cmd", "advance"},
              {"ms", 2000}});  // the first command after the presets starts the game
        Send({{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}});
        Advance(2000);
    }

    bool Send(const nlohmann::json& command) {
        return nlohmann::json::parse(runner_.RunLine(command.dump()))["ok"].get<bool>();
    }
    void Advance(int ms) { shell_->Advance(ms, kStepMs); }

    // Plays the level on screen to its result and on to the next level; false when it got stuck.
    bool PlayLevel() {
        LLLookWnd* wnd = LLLookWnd::Current();
        if (wnd == nullptr || wnd->Logic() == nullptr) {
            return false;
        }
        const int lv = ImgMgr::_MaxLv;
        for (int tries = 0; !wnd->Logic()->_Box.empty() && tries < 300; ++tries) {
            // A move taps the first pair that links; a stuck board reshuffles itself meanwhile.
            Send({{"cmd", "move"}});
            Advance(800);
        }
        AdvanceUntil([] { return GameOverWnd::Exist() && ui::GRoot::inst().touchable(); });
        Advance(1600);  // the reward bars fill
        // The level that frees a theme announces it over the result.
        if (UnlockWnd::Exist()) {
            Send({{"cmd", "tap"}, {"path", "UnlockWnd/okBtn"}});
            Advance(1000);
        }
        if (!Send({{"cmd", "tap"}, {"path", "GameOverWnd/NextBtn"}})) {
            return false;
        }
        AdvanceUntil([lv] { return ImgMgr::_MaxLv != lv; });
        if (sdk::AdNetwork::showing()) {
            Send({{"cmd", "ad_finish"}});
        }
        // Every few levels the game asks for a rating; the bot says not now.
        if (GoodWnd::Exist()) {
            Send({{"cmd", "tap"}, {"path", "GoodWnd/close_btn"}});
        }
        Advance(1000);  // the new board's tiles fly in
        return ImgMgr::_MaxLv == lv + 1;
    }

  private:
    static constexpr int kStepMs = 100;

    // Steps until done() or ten seconds of game time. Coins land only once the disk has their
    // commit; with the disk running free (the disk benchmark) a manual frame takes microseconds,
    // so the bot then also gives the disk real time.
    template <class Done>
    void AdvanceUntil(const Done& done) {
        for (int t = 0; t < 100 && !done(); ++t) {
            Advance(kStepMs);
        }
        for (int t = 0; t < 2000 && !done(); ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Advance(16);
        }
    }
    testsupport::TempDir dir_{"bench-game-loop"};
    std::unique_ptr<AppShell> shell_;
    automation::ScriptRunner runner_;
};

void BM_BotPlaysHundredLevelsThroughTheWindows(benchmark::State& state) {
    long levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bot bot;
        state.ResumeTiming();
        for (int lv = 0; lv < 100; ++lv) {
            if (!bot.PlayLevel()) {
                state.SkipWithError(("stuck at level " + std::to_string(ImgMgr::_MaxLv)).c_str());
                return;
            }
            ++levels;
        }
        state.counters["reached_level"] = ImgMgr::_MaxLv;
    }
    state.SetItemsProcessed(levels);
}
BENCHMARK(BM_BotPlaysHundredLevelsThroughTheWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BotWaitsOnTheDisk(benchmark::State& state) {
    using benchsupport::DiskTimer;
    DiskTimer::Install();
    // Frames do not wait for the disk here, as real frames do not.
    PlayerPrefsMgr::LetTheDiskRunFree(true);
    const auto ms = [](std::uint64_t ns) { return static_cast<double>(ns) / 1e6; };
    for (auto _ : state) {
        state.PauseTiming();
        DiskTimer::Reset();
        auto bot = std::make_unique<Bot>();
        const DiskTimer::Figures start = DiskTimer::Read();
        state.counters["start_syncs"] = static_cast<double>(start.store.syncs);
        state.counters["start_sync_ms"] = ms(start.store.syncNs);
        state.counters["start_main_longest_ms"] = ms(start.store.mainLongestNs);
        DiskTimer::Reset();
        state.ResumeTiming();
        for (int lv = 0; lv < 100; ++lv) {
            if (!bot->PlayLevel()) {
                state.SkipWithError(("stuck at level " + std::to_string(ImgMgr::_MaxLv)).c_str());
                return;
            }
        }
        const DiskTimer::Figures play = DiskTimer::Read();
        state.counters["main_longest_ms"] = ms(play.store.mainLongestNs);
        state.counters["main_disk_ms"] = ms(play.store.mainTotalNs);
        state.counters["main_syncs"] = static_cast<double>(play.store.mainSyncs);
        state.counters["syncs"] = static_cast<double>(play.store.syncs);
        state.counters["sync_ms"] = ms(play.store.syncNs);
        // The games service keeps its own database; its share is shown apart.
        state.counters["other_db_main_longest_ms"] = ms(play.other.mainLongestNs);
        state.counters["other_db_main_syncs"] = static_cast<double>(play.other.mainSyncs);
        state.counters["other_db_sync_ms"] = ms(play.other.syncNs);
        state.PauseTiming();
        bot.reset();
        state.ResumeTiming();
    }
    PlayerPrefsMgr::LetTheDiskRunFree(false);
}
BENCHMARK(BM_BotWaitsOnTheDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
