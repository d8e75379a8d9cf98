// A level's result survives the game ending on it: the built program, headless, plays a small
// saved board to its result, the game is quit or killed at a chosen moment, and a second run on
// the same data folder shows what the player kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "support/LiveGame.h"
#include "support/SavedTiles.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

using testsupport::Cmd;

// Four tiles, two pairs side by side, on the 5 x 8 board of levels 1 and 5.
std::string FourTiles() {
    return testsupport::SavedTiles({{2, 2, 0}, {3, 2, 0}, {2, 5, 1}, {3, 5, 1}});
}

class GameRun : public testsupport::LiveGame {
  public:
    explicit GameRun(const std::string& dataDir)
        : LiveGame(dataDir, {"--config", "native.network=online"}) {}

    void Quit() { EXPECT_EQ(LiveGame::Quit(), 0); }
    int Level() { return Int("LLKMaxNum"); }
    json Board() { return Send(Cmd("board")); }

    // Starts level lv on the four saved tiles with secondsLeft on its clock.
    void StartOnFourTiles(int lv, int secondsLeft) {
        Send({{"cmd", "preset"},
              {"values",
               {{"IsGuide", 1},
                {"LLKMaxNum", lv},
                {"BoxData", FourTiles()},
                {"BoxMaxTime", 140000},
                {"BoxCurTime", secondsLeft * 1000},
                {"StarNum", 40}}}});
        Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        Advance(2000);
        Tap("MainWnd/LoginBtn");
        Advance(3000);  // the interstitial of a level from 5 on has loaded by then
        ASSERT_EQ(Board()["tiles"], 4);
    }
    // Links both pairs; the coins the result will show.
    int ClearBoard() {
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Send(Cmd("move")).value("ok", false));
            Advance(300);
        }
        const json board = Board();
        EXPECT_EQ(board["status"], 3) << "the level is decided";
        const int seconds = board["time_left"].get<int>() / 1000;
        return board["stars"].get<int>() / 4 + (seconds <= 60 ? seconds / 10 : seconds / 5);
    }
    // Clears the board and waits for the result; the coins it shows.
    int Win() {
        const int coins = ClearBoard();
        EXPECT_TRUE(AdvanceUntilShown("GameOverWnd", 6000));
        return coins;
    }
    // Links one pair, lets the clock run out and the revive offer pass.
    void Lose() {
        EXPECT_TRUE(Send(Cmd("move")).value("ok", false));
        EXPECT_TRUE(AdvanceUntilShown("ContinueWnd", 5000));
        EXPECT_TRUE(AdvanceUntilShown("GameOverWnd", 12000));
    }
};

enum class End { Quit, Kill };

void EndGame(GameRun& p, End end) {
    end == End::Quit ? p.Quit() : p.Kill();
}

// The next run on the folder: the level and the coins, then the level the play button opens,
// dealt afresh.
void ExpectNextRun(const std::string& data, int level, int coins) {
    GameRun p(data);
    p.Advance(2000);
    EXPECT_EQ(p.Level(), level);
    EXPECT_EQ(p.Coins(), coins);
    EXPECT_FALSE(p.Shows("GameOverWnd"));
    p.Tap("MainWnd/LoginBtn");
    p.Advance(2000);
    const json board = p.Board();
    EXPECT_EQ(board["level"], level);
    EXPECT_GE(board["tiles"].get<int>(), 40) << "a new board, not the one the result closed";
    p.Quit();
}

}  // namespace

// Also in the seconds between the last pair and the result, while the level's celebration plays.
TEST(ResultKept, AGameEndedWhileTheResultIsOnScreenKeepsTheLevelAndTheCoins) {
    struct Row {
        const char* name;
        bool win;
        bool beforeResult;
        End end;
    };
    const Row rows[] = {
        {"won, quit", true, false, End::Quit},
        {"won, killed", true, false, End::Kill},
        {"won, killed before the result shows", true, true, End::Kill},
        {"lost, killed", false, false, End::Kill},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const testsupport::TempDir dir("result-kept");
        const std::string data = dir.File("data");
        int coins = 1;
        {
            GameRun p(data);
            ASSERT_NO_FATAL_FAILURE(p.StartOnFourTiles(1, r.win ? 100 : 2));
            if (r.win) {
                coins = r.beforeResult ? p.ClearBoard() : p.Win();
                ASSERT_GT(coins, 0);
                if (r.beforeResult) {
                    p.Advance(2000);
                    EXPECT_FALSE(p.Shows("GameOverWnd"));
                }
            } else {
                p.Lose();
            }
            EXPECT_EQ(p.Coins(), 0) << "paid only when the player leaves the result";
            EndGame(p, r.end);
        }
        ExpectNextRun(data, r.win ? 2 : 1, coins);
    }
}

// However the player leaves a won result, and wherever on that way the game ends, the level is
// counted once and the reward paid once: the plain one, or the doubled one once a watched
// video has paid (its coins are committed before they fly).
TEST(ResultKept, LeavingAWonResultCountsTheLevelAndPaysTheRewardOnce) {
    enum class Way { Next, Home, Video };
    struct Row {
        const char* name;
        int lv;
        Way way;
        int afterMs;  // from the tap (or the end of the video) to the end of the game
        End end;
        bool doubled;
    };
    const Row rows[] = {
        {"next, killed while the coins fly", 1, Way::Next, 700, End::Kill, false},
        {"next, quit on the next level", 1, Way::Next, 3000, End::Quit, false},
        {"next, killed during the interstitial", 5, Way::Next, 2500, End::Kill, false},
        {"home, killed on the home screen", 1, Way::Home, 3000, End::Kill, false},
        {"video, killed while its coins fly", 1, Way::Video, 700, End::Kill, true},
        {"video, quit on the next level", 1, Way::Video, 4000, End::Quit, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const testsupport::TempDir dir("result-once");
        const std::string data = dir.File("data");
        int paid = 0;
        {
            GameRun p(data);
            ASSERT_NO_FATAL_FAILURE(p.StartOnFourTiles(r.lv, 100));
            const int coins = p.Win();
            paid = r.doubled ? std::max(2 * coins, 120) : coins;
            p.Advance(1600);  // the coin bars have filled
            switch (r.way) {
                case Way::Next:
                    p.Tap("GameOverWnd/NextBtn");
                    break;
                case Way::Home:
                    p.Tap("GameOverWnd/homeBtn");
                    break;
                case Way::Video:
                    p.Tap("GameOverWnd/LookAdsBtn");
                    p.Advance(100);
                    EXPECT_TRUE(p.Send(Cmd("ad_finish")).value("rewarded", false));
                    break;
            }
            p.Advance(r.afterMs);
            if (r.afterMs >= 2500) {
                EXPECT_EQ(p.Coins(), paid) << "paid once in the run itself";
            }
            if (r.lv >= 5) {
                EXPECT_FALSE(p.Send(Cmd("ads"))["overlay"].is_null()) << "the interstitial shows";
            }
            EndGame(p, r.end);
        }
        ExpectNextRun(data, r.lv + 1, paid);
    }
}
