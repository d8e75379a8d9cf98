// The first hour of a new player, played through the real program headless on an empty data
// folder: the guided boards, levels 1 to 10 with a revive and a loss, the home screen's gift, task,
// theme and language, a pause, and a game closed in the middle of a level and started again.
// The player only taps: buttons by path, tiles by cell (`move` taps the two tiles of a pair), and
// watches videos to their end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LiveProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

using testsupport::Cmd;

// One run of the game on the data folder, with the few questions a test asks of the screen.
class Player {
  public:
    explicit Player(const std::string& dataDir)
        : game_(dataDir, {"--config", "native.network=online"}) {}

    json Send(const json& command) {
        json answer = game_.Send(command);
        EXPECT_FALSE(answer.is_null()) << "the game stopped answering at " << command.dump();
        return answer;
    }
    json Advance(std::int64_t ms, std::int64_t step = 16) {
        return Send({{"cmd", "advance"}, {"ms", ms}, {"step", step}});
    }
    // A tap that must reach its button; what it hit otherwise says what was in the way.
    void Tap(const std::string& path) {
        const json a = Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
    }
    void TapTile(int x, int y) {
        const json a = Send({{"cmd", "tap_tile"}, {"x", x}, {"y", y}});
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
    }
    // The windows on screen, bottom first: shown and not closing. The task toast is left out: it
    // pops up over everything whenever a task is reached and stays until a later toast.
    std::vector<std::string> Windows() {
        std::vector<std::string> out;
        const json answer = Send(Cmd("windows"));
        for (const json& w : answer["windows"]) {
            if (w["visible"].get<bool>() && !w["closing"].get<bool>() && w["name"] != "TipWnd") {
                out.push_back(w["name"]);
            }
        }
        return out;
    }
    bool Shows(const std::string& window) {
        for (const std::string& w : Windows()) {
            if (w == window) {
                return true;
            }
        }
        return false;
    }
    int Coins() { return Send(Cmd("wallet"))["coins"]; }
    json Wallet() { return Send(Cmd("wallet")); }
    json Object(const std::string& path) {
        return Send({{"cmd", "object"}, {"path", path}})["object"];
    }
    std::string Text(const std::string& path) { return Object(path).value("text", "?"); }
    json Board() { return Send(Cmd("board")); }
    json Int(const std::string& key) {
        return Send({{"cmd", "prefs"}, {"int", json::array({key})}})["values"][key];
    }
    json String(const std::string& key) {
        return Send({{"cmd", "prefs"}, {"string", json::array({key})}})["values"][key];
    }
    json Overlay() { return Send(Cmd("ads"))["overlay"]; }
    // Watches the full-screen ad on screen to its end.
    void WatchAd(const std::string& kind) {
        const json a = Send(Cmd("ad_finish"));
        EXPECT_EQ(a.value("kind", ""), kind) << a.dump();
        Advance(500);
    }
    // The rating request and the bomb tile's explanation come when they choose; a player closes
    // them. The ones that were on screen.
    std::vector<std::string> CloseNotices() {
        std::vector<std::string> closed;
        for (const char* w : {"BomTipWnd", "GoodWnd"}) {
            if (Shows(w)) {
                Tap(std::string(w) + "/close_btn");
                Advance(800);
                closed.emplace_back(w);
            }
        }
        return closed;
    }

    // Links pairs until `left` tiles remain (each pair's tiles and any shift have landed 300 ms
    // later; a board left without a pair is shuffled by the game and taken up a second later).
    void LinkUntil(int left) {
        for (int tries = 0; tries < 200 && Board()["tiles"].get<int>() > left; ++tries) {
            if (!Send(Cmd("move")).value("ok", false)) {
                Advance(1000);
                continue;
            }
            Advance(300);
        }
        ASSERT_EQ(Board()["tiles"], left);
    }

    // Clears the board and waits for the result window; the board as the win left it.
    json Win() {
        CloseNotices();
        LinkUntil(0);
        Advance(300);
        json board = Board();
        EXPECT_EQ(board["status"], 3) << "the level is decided";
        // The result window opens 4.8 s after the win; its coin bars fill 1.5 s later.
        Advance(6500);
        EXPECT_TRUE(Shows("GameOverWnd"));
        return board;
    }

    // Lets the level clock run out after one link.
    void RunOutOfTime() {
        CloseNotices();
        Send(Cmd("move"));
        Advance(Board()["time_left"].get<std::int64_t>() + 200, 50);
        EXPECT_TRUE(Shows("ContinueWnd"));
    }

    // "Next" on the result window; from level 5 on an interstitial comes first.
    void Next(bool interstitial) {
        Tap("GameOverWnd/NextBtn");
        Advance(3000);
        const json overlay = Overlay();
        EXPECT_EQ(!overlay.is_null(), interstitial) << overlay.dump();
        if (!overlay.is_null()) {
            WatchAd("interstitial");
        }
        Advance(2000);
        const std::vector<std::string> shown = Windows();
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.back() == "GameWnd" || shown.back() == "GoodWnd" ||
                    shown.back() == "BomTipWnd")
            << shown.back();
    }

  private:
    testsupport::LiveProgram game_;
};

// The seconds a "HH:MM:SS" label shows.
int Seconds(const std::string& label) {
    if (label.size() != 8) {
        return -1;
    }
    return (std::stoi(label.substr(0, 2)) * 60 + std::stoi(label.substr(3, 2))) * 60 +
           std::stoi(label.substr(6, 2));
}

// The coins of a won level: a coin for every four stars, and for the seconds left a coin for
// every ten up to a minute, one for every five above.
int Reward(const json& board) {
    const int seconds = board["time_left"].get<int>() / 1000;
    return board["stars"].get<int>() / 4 + (seconds <= 60 ? seconds / 10 : seconds / 5);
}

// A level won and the next one started: the reward paid, the level counter moved on. The
// notices that came with the next level.
std::vector<std::string> WinAndGoOn(Player& p, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(p.Board()["level"], level);
    const int before = p.Coins();
    const json board = p.Win();
    EXPECT_EQ(p.Text("GameOverWnd/lvLab"), "Lv-" + std::to_string(level));
    EXPECT_EQ(p.Coins(), before) << "paid only when the result window closes";
    p.Next(level >= 5);
    EXPECT_EQ(p.Coins(), before + Reward(board));
    EXPECT_EQ(p.Int("LLKMaxNum"), level + 1);
    std::vector<std::string> notices = p.CloseNotices();
    EXPECT_EQ(p.Board()["level"], level + 1);
    return notices;
}

TEST(FirstHour, ANewPlayerPlaysTenLevelsAroundTheHomeScreenAndComesBackAfterClosingTheGame) {
    const testsupport::TempDir dir("first-hour");
    const std::string data = dir.File("data");
    json levelTenBoard;
    int coinsAtClose = 0;
    {
        Player p(data);
        p.Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        p.Advance(2000);
        EXPECT_EQ(p.Windows(), std::vector<std::string>{"MainWnd"});
        const json wallet = p.Wallet();
        EXPECT_EQ(wallet["coins"], 0);
        EXPECT_EQ(wallet["tools"], (json{{"hint", 1}, {"shuffle", 1}, {"bomb", 1}}));
        EXPECT_EQ(wallet["language"], "English");
        EXPECT_EQ(p.Int("IsGuide"), 0);
        EXPECT_EQ(p.Int("LLKMaxNum"), 1);

        // The three guided boards, each pair tapped once its tiles have flown in.
        p.Tap("MainWnd/LoginBtn");
        p.Advance(2000);
        EXPECT_EQ(p.Board()["tiles"], 4);
        EXPECT_TRUE(p.Object("GameWnd/TipDesc")["visible"]);
        p.TapTile(3, 6);
        p.TapTile(5, 6);
        p.Advance(3500);
        p.TapTile(2, 6);
        p.TapTile(5, 6);
        p.Advance(4700);
        p.TapTile(4, 6);
        p.TapTile(3, 7);
        p.Advance(4100);
        p.Tap("GameWnd/YinDaoOverBtn");
        p.Advance(1500);
        EXPECT_EQ(p.Int("IsGuide"), 1);
        EXPECT_FALSE(p.Object("GameWnd/TipDesc")["visible"]);
        EXPECT_EQ(p.Board()["tiles"], 40);
        EXPECT_EQ(p.Coins(), 0) << "the guided boards pay nothing";

        // Level 1's reward doubled by a video: twice the coins, but never less than 120.
        {
            SCOPED_TRACE("double");
            const json board = p.Win();
            const int doubled = std::max(2 * Reward(board), 120);
            EXPECT_EQ(p.Text("GameOverWnd/LookAdsBtn"), "x" + std::to_string(doubled));
            p.Tap("GameOverWnd/LookAdsBtn");
            p.Advance(100);
            p.WatchAd("video");
            p.Advance(4000);
            EXPECT_FALSE(p.Shows("GameOverWnd"));
            EXPECT_EQ(p.Coins(), doubled);
            EXPECT_EQ(p.Int("LLKMaxNum"), 2);
            EXPECT_EQ(p.Board()["level"], 2);
        }
        // Level 3 arms the first bomb tile: its explanation comes once.
        EXPECT_EQ(WinAndGoOn(p, 2), std::vector<std::string>{"BomTipWnd"});
        EXPECT_EQ(p.Int("BomTipWnd"), 1);
        EXPECT_TRUE(WinAndGoOn(p, 3).empty());
        // The fourth result asks for a rating.
        EXPECT_EQ(WinAndGoOn(p, 4), std::vector<std::string>{"GoodWnd"});

        // Level 5, paused: the clock stands still under the pause window and after it, until a
        // tile is touched again.
        {
            SCOPED_TRACE("pause");
            p.Send(Cmd("move"));
            p.Advance(1000);
            p.Tap("GameWnd/pauseBtn");
            p.Advance(800);
            EXPECT_TRUE(p.Shows("PauseWnd"));
            const json paused = p.Board();
            EXPECT_EQ(paused["status"], 2);
            p.Advance(5000);
            EXPECT_EQ(p.Board()["time_left"], paused["time_left"]);
            p.Tap("PauseWnd/continueBtn");
            p.Advance(5000);
            EXPECT_FALSE(p.Shows("PauseWnd"));
            EXPECT_EQ(p.Board()["time_left"], paused["time_left"]);
            p.Send(Cmd("move"));
            p.Advance(1000);
            const json running = p.Board();
            EXPECT_EQ(running["status"], 1);
            EXPECT_LT(running["time_left"], paused["time_left"]);
        }
        WinAndGoOn(p, 5);

        // Level 6: the time runs out, a video revives it with half the level's time.
        {
            SCOPED_TRACE("revive");
            const int allTime = p.Board()["time_all"];
            p.RunOutOfTime();
            EXPECT_EQ(p.Text("ContinueWnd/descLab"),
                      "Time:+ " + std::to_string(allTime / 2000) + " seconds");
            p.Tap("ContinueWnd/continueBtn");
            p.Advance(100);
            p.WatchAd("video");
            EXPECT_FALSE(p.Shows("ContinueWnd"));
            const json revived = p.Board();
            EXPECT_EQ(revived["status"], 1);
            EXPECT_LE(revived["time_left"].get<int>(), allTime / 2);
            EXPECT_GT(revived["time_left"].get<int>(), allTime / 2 - 1000);
        }
        WinAndGoOn(p, 6);

        // Level 7 lost for good: no revive within the ten seconds, a coin, the same level again.
        {
            SCOPED_TRACE("loss");
            const int before = p.Coins();
            p.RunOutOfTime();
            p.Advance(11000);
            EXPECT_FALSE(p.Shows("ContinueWnd"));
            EXPECT_TRUE(p.Shows("GameOverWnd"));
            EXPECT_EQ(p.Text("GameOverWnd/lvLab"), "Lv-7");  // the level that was lost
            EXPECT_EQ(p.Text("GameOverWnd/LookAdsBtn"), "x120");
            p.Next(true);
            EXPECT_EQ(p.Coins(), before + 1);
            EXPECT_EQ(p.Int("LLKMaxNum"), 7);
            p.CloseNotices();
            const json again = p.Board();
            EXPECT_EQ(again["level"], 7);
            EXPECT_EQ(again["stars"], 0);
            EXPECT_EQ(again["tiles"], 40);
        }
        WinAndGoOn(p, 7);

        // Level 8 won, and home from the result window: no interstitial on that way.
        {
            SCOPED_TRACE("home");
            const int before = p.Coins();
            const json board = p.Win();
            p.Tap("GameOverWnd/homeBtn");
            p.Advance(3000);
            EXPECT_TRUE(p.Overlay().is_null());
            EXPECT_EQ(p.Windows(), std::vector<std::string>{"MainWnd"});
            EXPECT_EQ(p.Coins(), before + Reward(board));
            EXPECT_EQ(p.Int("LLKMaxNum"), 9);
        }

        // The online gift: due fifteen minutes after the home screen was built.
        {
            SCOPED_TRACE("gift");
            for (int s = 0; s < 900 && p.Text("MainWnd/libaoBtn") != "00:00:00"; ++s) {
                p.Advance(1000, 100);
            }
            EXPECT_EQ(p.Text("MainWnd/libaoBtn"), "00:00:00");
            p.Tap("MainWnd/libaoBtn");
            p.Advance(800);
            EXPECT_TRUE(p.Shows("OnlineRewradWnd"));
            EXPECT_EQ(p.Text("OnlineRewradWnd/title"), "x35");
            const int before = p.Coins();
            p.Tap("OnlineRewradWnd/ClaimBtn");
            p.Advance(2500);
            EXPECT_FALSE(p.Shows("OnlineRewradWnd"));
            EXPECT_EQ(p.Coins(), before + 35);
            // A new countdown from the tap; the clock counts whole seconds of the wall clock.
            EXPECT_NEAR(Seconds(p.Text("MainWnd/libaoBtn")), 900 - 3, 1);
        }

        // The daily task of starting a level, claimed.
        {
            SCOPED_TRACE("task");
            p.Tap("MainWnd/taskBtn");
            p.Advance(800);
            const std::string task = "TaskWnd/dipanel/list/task_3/";
            EXPECT_EQ(p.Text(task + "coinLab"), "x50");
            const int before = p.Coins();
            p.Tap(task + "ClaimBtn");
            p.Advance(2500);
            EXPECT_EQ(p.Coins(), before + 50);
            EXPECT_EQ(p.Object("TaskWnd/dipanel/list")["numItems"], 5)
                << "a claimed task of the day stays, ticked";
            EXPECT_EQ(p.Object("TaskWnd/dipanel/list/task_3")["controllers"]["status"], "2");
            const json tasks = p.Send(Cmd("tasks"));
            for (const json& t : tasks["daily"]) {
                if (t["id"] == 3) {
                    EXPECT_EQ(t["state"], "claimed");
                }
            }
            p.Tap("TaskWnd/dipanel/close_btn");
            p.Advance(800);
            EXPECT_EQ(p.Windows(), std::vector<std::string>{"MainWnd"});
        }

        // A theme bought at level 9: slot 5 is free from level 10, so it costs
        // (10 - (9 - 1) / 2) * 80 - 80 = 400 coins, and is in use at once.
        {
            SCOPED_TRACE("theme");
            p.Tap("MainWnd/imgBtn");
            p.Advance(800);
            EXPECT_EQ(p.Object("ThemeWnd/list/theme5")["controllers"]["status"], "locked");
            p.Tap("ThemeWnd/list/theme5");
            p.Advance(800);
            const int before = p.Coins();
            p.Tap("HandleUnlockWnd/openbtn");
            p.Advance(800);
            EXPECT_EQ(p.Coins(), before - 400);
            const json slot = p.Object("ThemeWnd/list/theme5");
            EXPECT_EQ(slot["controllers"]["status"], "unlocked");
            EXPECT_TRUE(slot["selected"]);
            EXPECT_EQ(p.String("LvStatus"),
                      "{\"target\":[0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}");
            // The first theme unlocked reaches the first step of its achievement.
            const json tasks = p.Send(Cmd("tasks"));
            for (const json& t : tasks["achievements"]) {
                if (t["type"] == "LOCK_THEME") {
                    EXPECT_EQ(t["count"], 1);
                    EXPECT_EQ(t["state"], t["lv"] == 1 ? "claimable" : "counting");
                }
            }
            p.Tap("ThemeWnd/close_btn");
            p.Advance(800);
            EXPECT_FALSE(p.Shows("ThemeWnd"));
        }

        // Arabic from the settings, then English again: every window on screen reads it at once.
        {
            SCOPED_TRACE("language");
            EXPECT_EQ(p.Text("MainWnd/LoginBtn"), "PLAY");
            p.Tap("MainWnd/SettingBtn");
            p.Advance(800);
            p.Tap("SettingWnd/lgeBtn");
            p.Advance(800);
            p.Tap("LanguageWnd/panel/7");
            p.Advance(100);
            EXPECT_EQ(p.Wallet()["language"], "Arabic");
            EXPECT_EQ(p.String("lge"), "Arabic");
            EXPECT_EQ(p.Text("MainWnd/LoginBtn"), "العب");
            EXPECT_EQ(p.Text("SettingWnd/lgeBtn/title"), "اللغة");
            EXPECT_EQ(p.Text("SettingWnd/lgeBtn/desc"), "العربية");
            p.Tap("LanguageWnd/close_btn");
            p.Advance(1500);
            EXPECT_TRUE(p.Shows("SettingWnd"));
            p.Tap("SettingWnd/lgeBtn");
            p.Advance(800);
            p.Tap("LanguageWnd/panel/0");
            p.Advance(100);
            EXPECT_EQ(p.String("lge"), "English");
            EXPECT_EQ(p.Text("MainWnd/LoginBtn"), "PLAY");
            EXPECT_EQ(p.Text("SettingWnd/lgeBtn/desc"), "English");
            p.Tap("LanguageWnd/close_btn");
            p.Advance(1500);
            p.Tap("SettingWnd/close_btn");
            p.Advance(800);
            EXPECT_EQ(p.Windows(), std::vector<std::string>{"MainWnd"});
        }

        p.Tap("MainWnd/LoginBtn");
        p.Advance(2000);
        WinAndGoOn(p, 9);

        // Level 10 half played, then the game goes to the background and is closed.
        p.LinkUntil(30);
        levelTenBoard = p.Board();
        coinsAtClose = p.Coins();
        p.Send({{"cmd", "focus"}, {"value", false}});
        p.Send(Cmd("quit"));
    }
    {
        Player p(data);
        p.Advance(2000);
        EXPECT_EQ(p.Windows(), std::vector<std::string>{"MainWnd"});
        EXPECT_EQ(p.Coins(), coinsAtClose);
        EXPECT_EQ(p.Wallet()["language"], "English");
        EXPECT_EQ(p.Text("MainWnd/LoginBtn"), "PLAY");
        EXPECT_EQ(p.Int("LLKMaxNum"), 10);
        EXPECT_EQ(p.String("LvStatus"),
                  "{\"target\":[0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}");
        EXPECT_EQ(p.Int("IsGuide"), 1);
        EXPECT_NEAR(Seconds(p.Text("MainWnd/libaoBtn")), 900, 1) << "a new countdown each run";

        // The level goes on where it was left, without the guided boards.
        p.Tap("MainWnd/LoginBtn");
        p.Advance(2000);
        const json resumed = p.Board();
        EXPECT_EQ(resumed["level"], 10);
        EXPECT_EQ(resumed["tiles"], levelTenBoard["tiles"]);
        EXPECT_EQ(resumed["stars"], levelTenBoard["stars"]);
        EXPECT_FALSE(p.Object("GameWnd/TipDesc")["visible"]);

        // Level 10 frees the next theme: its announcement follows the result.
        const int before = p.Coins();
        const json board = p.Win();
        EXPECT_TRUE(p.Shows("UnlockWnd"));
        p.Tap("UnlockWnd/close_btn");
        p.Advance(800);
        EXPECT_FALSE(p.Shows("UnlockWnd"));
        p.Next(true);
        EXPECT_EQ(p.Coins(), before + Reward(board));
        EXPECT_EQ(p.Int("LLKMaxNum"), 11);
        EXPECT_EQ(p.Board()["level"], 11);
        const json log = p.Send(Cmd("log"));
        for (const json& e : log["entries"]) {
            EXPECT_EQ(e.value("type", ""), "Warning") << e.dump();
        }
    }
}

}  // namespace
