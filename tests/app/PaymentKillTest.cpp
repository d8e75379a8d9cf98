// Every payment survives the game being killed at any moment while it is in flight: the built
// program, headless, makes one payment, is killed with SIGKILL at a random moment of the window in
// which that payment and its mark are on their way to the disk, and a second run on the same data
// folder must show the coins and every mark that says they were paid agreeing: nothing lost,
// nothing twice. Coins the player saw land must be there.
//
// The moments come from a fixed seed, so a failure repeats. Each path is its own test, so that
// ctest runs them side by side.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LiveGame.h"
#include "support/SavedTiles.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::Cmd;

class GameRun : public testsupport::LiveGame {
  public:
    explicit GameRun(const std::string& dataDir)
        : LiveGame(dataDir,
                   {"--config", "native.network=online", "--config", "adnet.latency_ms=0"}) {}

    void Advance(std::int64_t ms, int step = 16) { LiveGame::Advance(ms, step); }
    // The balance the home screen's coin display shows: coins the player has seen land.
    int ShownCoins() {
        const json o = Send({{"cmd", "object"}, {"path", "MainWnd/CoinBtn"}});
        return std::stoi(o["object"]["text"].get<std::string>());
    }
    // The count and state of one task, by number.
    json Task(int id) {
        const json tasks = Send(Cmd("tasks"));
        for (const char* page : {"daily", "achievements"}) {
            for (const json& t : tasks[page]) {
                if (t["id"] == id) {
                    return t;
                }
            }
        }
        return {};
    }
    void Preset(const json& values) { Send({{"cmd", "preset"}, {"values", values}}); }
};

// Stored task states: each (number, count) claimable, none claimed yet.
std::string TaskStates(const std::vector<std::pair<int, int>>& tasks) {
    json keys = json::array();
    json values = json::array();
    for (const auto& [id, count] : tasks) {
        keys.push_back(id);
        values.push_back(
            {{"_ID", 0}, {"_Parms", count}, {"_Sum", 0}, {"_Claimed", false}, {"_Time", 1}});
    }
    return json{{"keys", keys}, {"values", values}}.dump();
}

// Starts level 1 on two pairs side by side with secondsLeft on its clock.
void StartOnFourTiles(GameRun& p, int secondsLeft, const json& extra = json::object()) {
    json values = {
        {"IsGuide", 1},
        {"LLKMaxNum", 1},
        {"BomTipWnd", 1},
        {"BoxData", testsupport::SavedTiles({{2, 2, 0}, {3, 2, 0}, {2, 5, 1}, {3, 5, 1}})},
        {"BoxMaxTime", 140000},
        {"BoxCurTime", secondsLeft * 1000},
        {"StarNum", 40}};
    values.update(extra);
    p.Preset(values);
    p.Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
    p.Advance(2000);
    p.Tap("MainWnd/LoginBtn");
    p.Advance(2000);
}

// Wins the four-tile level; the plain reward the result shows.
int WinToResult(GameRun& p) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(p.Send(Cmd("move")).value("ok", false));
        p.Advance(300);
    }
    const json board = p.Send(Cmd("board"));
    const int seconds = board["time_left"].get<int>() / 1000;
    const int coins = board["stars"].get<int>() / 4 + (seconds <= 60 ? seconds / 10 : seconds / 5);
    EXPECT_TRUE(p.AdvanceUntilShown("GameOverWnd", 6000));
    p.Advance(1600);  // the reward bars have filled
    return coins;
}

// What the run after the kill shows, judged against what the killed run had shown.
enum class Verdict { Kept, Lost, Twice };

struct Path {
    const char* name;
    // Sets up the folder and makes the payment; what the kill is judged by needs nothing more.
    std::function<void(GameRun&)> pay;
    // Game time after the payment over which the kill moments are spread.
    int windowMs;
    // The next run on the folder: whether coins and marks agree, given the balance the killed
    // run's display showed last.
    std::function<Verdict(GameRun&, int shown)> judge;
};

// Coins against the rewards the marks say were paid (from a balance of 0).
Verdict Judge(int coins, int owed, int shown) {
    if (coins > owed) {
        return Verdict::Twice;
    }
    if (coins < owed || coins < shown) {
        return Verdict::Lost;
    }
    return Verdict::Kept;
}

Verdict JudgeTasks(GameRun& p, const std::map<int, int>& rewards) {
    int owed = 0;
    for (const auto& [id, reward] : rewards) {
        if (p.Task(id)["state"] == "claimed") {
            owed += reward;
        }
    }
    return Judge(p.Coins(), owed, 0);
}

// One payment of fixed coins without a stored mark: all of it, or none of it and not seen.
Verdict JudgeAllOrNone(GameRun& p, int amount, int shown) {
    const int coins = p.Coins();
    if (coins != 0 && coins != amount) {
        return coins > amount ? Verdict::Twice : Verdict::Lost;
    }
    return Judge(coins, coins, shown);
}

const std::map<int, int> kFourAchievements = {{361, 50}, {441, 50}, {521, 50}, {581, 50}};

std::vector<Path> Paths() {
    return {
        {"TaskClaim",
         [](GameRun& p) {
             p.Preset({{"IsGuide", 1}, {"Task", TaskStates({{361, 5}})}});
             p.Advance(2000);
             p.Tap("MainWnd/taskBtn");
             p.Advance(800);
             p.Tap("TaskWnd/dipanel/tab0");
             p.Advance(300);
             p.Tap("TaskWnd/dipanel/list/task_361/ClaimBtn");
         },
         75000,
         [](GameRun& p, int) {
             return JudgeTasks(p, {{361, 50}});
         }},
        {"ClaimAll",
         [](GameRun& p) {
             p.Preset(
                 {{"IsGuide", 1}, {"Task", TaskStates({{361, 5}, {441, 5}, {521, 5}, {581, 1}})}});
             p.Advance(2000);
             p.Tap("MainWnd/taskBtn");
             p.Advance(800);
             p.Tap("TaskWnd/dipanel/tab0");
             p.Advance(300);
             p.Tap("TaskWnd/dipanel/claimAllBtn");
         },
         75000, [](GameRun& p, int) { return JudgeTasks(p, kFourAchievements); }},
        {"ResultVideoDouble",
         [](GameRun& p) {
             StartOnFourTiles(p, 100);
             WinToResult(p);
             p.Tap("GameOverWnd/LookAdsBtn");
             p.Advance(100);
             EXPECT_TRUE(p.Send(Cmd("ad_finish")).value("rewarded", false));
         },
         12000,
         [](GameRun& p, int shown) {
             // The plain reward of 40 stars and 100 s is 30; the video makes it 120.
             const int coins = p.Coins();
             if (p.Int("LLKMaxNum") != 2) {
                 return Verdict::Lost;
             }
             if (coins != 30 && coins != 120) {
                 return coins > 120 ? Verdict::Twice : Verdict::Lost;
             }
             return coins < shown ? Verdict::Lost : Verdict::Kept;
         }},
        {"PlainResult",
         [](GameRun& p) {
             StartOnFourTiles(p, 100);
             WinToResult(p);
             p.Tap("GameOverWnd/NextBtn");
         },
         12000,
         [](GameRun& p, int) {
             const int level = p.Int("LLKMaxNum");
             const int coins = p.Coins();
             if (level > 2 || coins > 30) {
                 return Verdict::Twice;
             }
             return level == 2 && coins == 30 ? Verdict::Kept : Verdict::Lost;
         }},
        {"OnlineGift",
         [](GameRun& p) {
             p.Preset({{"IsGuide", 1}});
             p.Advance(2000);
             p.Advance(900000, 1000);
             p.Tap("MainWnd/libaoBtn");
             p.Advance(600);
             p.Tap("OnlineRewradWnd/ClaimBtn");
         },
         12000, [](GameRun& p, int shown) { return JudgeAllOrNone(p, 35, shown); }},
        {"ShopVideoCoins",
         [](GameRun& p) {
             p.Preset({{"IsGuide", 1}});
             p.Advance(3000);
             p.Send({{"cmd", "open"}, {"window", "ShopWnd"}});
             p.Advance(800);
             p.Tap("ShopWnd/list/ShopFreeItem/freeBtn");
             p.Advance(100);
             EXPECT_TRUE(p.Send(Cmd("ad_finish")).value("rewarded", false));
         },
         12000, [](GameRun& p, int shown) { return JudgeAllOrNone(p, 120, shown); }},
        {"Revive",
         [](GameRun& p) {
             StartOnFourTiles(p, 2);
             EXPECT_TRUE(p.Send(Cmd("move")).value("ok", false));
             EXPECT_TRUE(p.AdvanceUntilShown("ContinueWnd", 5000));
             p.Tap("ContinueWnd/continueBtn");
             p.Advance(100);
             EXPECT_TRUE(p.Send(Cmd("ad_finish")).value("rewarded", false));
         },
         // The revived clock (half the level's 140 s) runs out after 70 s.
         60000,
         [](GameRun& p, int) {
             // The revive's time on the stored clock and the revive counted by its achievement.
             const bool revived = p.Int("BoxCurTime") > 2000;
             const int counted = p.Task(941)["count"];
             if (counted > 1) {
                 return Verdict::Twice;
             }
             return revived == (counted == 1) ? Verdict::Kept : Verdict::Lost;
         }},
        {"ToolWithCoins",
         [](GameRun& p) {
             StartOnFourTiles(p, 140, {{"MyDataCoinNum", 300}, {"Tip_Num", 0}});
             p.Tap("GameWnd/tipbtn");
         },
         75000,
         [](GameRun& p, int) {
             const int coins = p.Coins();
             const int used = p.Task(361)["count"];
             if (coins == 300 - 150 * used) {
                 return Verdict::Kept;
             }
             return coins > 300 - 150 * used ? Verdict::Twice : Verdict::Lost;
         }},
    };
}

// Names a path in test output.
void PrintTo(const Path& path, std::ostream* os) {
    *os << path.name;
}

class PaymentKill : public testing::TestWithParam<Path> {};

constexpr int kKillsPerPath = 20;

TEST_P(PaymentKill, KilledAtAnyMomentThePaymentAndItsMarkAgree) {
    const Path& path = GetParam();
    std::mt19937 rng(20270103u ^ static_cast<unsigned>(std::hash<std::string>()(path.name)));
    int lost = 0;
    int twice = 0;
    for (int k = 0; k < kKillsPerPath; ++k) {
        // The first kill comes right after the payment; the others anywhere in the window.
        const int afterMs = k == 0 ? 0 : std::uniform_int_distribution<int>(0, path.windowMs)(rng);
        const int extraMicros = std::uniform_int_distribution<int>(0, 3000)(rng);
        SCOPED_TRACE(std::string(path.name) + ", killed " + std::to_string(afterMs) +
                     " ms after the payment");
        const testsupport::TempDir dir("payment-kill");
        const std::string data = dir.File("data");
        int shown = 0;
        {
            GameRun p(data);
            ASSERT_NO_FATAL_FAILURE(path.pay(p));
            for (int t = 0; t < afterMs; t += 500) {
                p.Advance(std::min(500, afterMs - t));
            }
            shown = p.ShownCoins();
            // The disk may still be busy with what the last frame handed it.
            std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
            p.Kill();
        }
        GameRun next(data);
        next.Advance(2000);
        const Verdict v = path.judge(next, shown);
        lost += v == Verdict::Lost ? 1 : 0;
        twice += v == Verdict::Twice ? 1 : 0;
        EXPECT_EQ(v, Verdict::Kept) << (v == Verdict::Lost ? "lost" : "paid twice") << "; coins "
                                    << next.Coins() << ", shown before the kill " << shown;
        next.Quit();
    }
    std::cout << path.name << ": " << kKillsPerPath << " kills, " << lost << " lost, " << twice
              << " paid twice\n";
}

INSTANTIATE_TEST_SUITE_P(Paths, PaymentKill, testing::ValuesIn(Paths()),
                         [](const testing::TestParamInfo<Path>& info) { return info.param.name; });

}  // namespace
