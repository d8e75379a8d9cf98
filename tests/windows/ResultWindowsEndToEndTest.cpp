// The end of a level through the whole program, headless: the result window with its reward and
// its way on, the revive offer with its countdown, and the rewarded videos behind both.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/LgeLib.h"
#include "support/GameSession.h"
#include "support/HeadlessRun.h"
#include "windows/ContinueWnd.h"
#include "windows/GameOverWnd.h"
#include "windows/WindowOpeners.h"

namespace {

using nlohmann::json;
using testsupport::GameSession;

// Plays every pair of the board on screen and waits for the result window.
void WinLevel(GameSession& s) {
    // Each pass asks the board first, so no move is sent to an empty one. The cap of 60 ends the
    // loop if moves stop taking tiles; level 1 deals 40 tiles, which needs 20 moves.
    for (int i = 0; i < 60 && s.Send({{"cmd", "board"}})["tiles"] != 0; ++i) {
        s.Send({{"cmd", "move"}});
        s.Advance(800);
    }
    // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on without a result window.
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.IsOpen("GameOverWnd"); }, 8000));
}

// Starts the level clock with one link and waits until it has run out.
void TimeOut(GameSession& s) {
    s.Send({{"cmd", "move"}});
    // The wait ends when the revive offer opens, whatever opened it. On a level with a bomb that
    // can happen while the clock still has time left.
    ASSERT_TRUE(s.AdvanceUntil([&] { return s.IsOpen("ContinueWnd"); }, 400'000, 1000));
}

std::string Text(GameSession& s, const std::string& path) {
    // An object without a "text" key gives an empty string, so a comparison fails with a readable
    // message instead of an exception.
    return s.Object(path).value("text", "");
}

std::string Page(GameSession& s, const std::string& path, const std::string& controller) {
    // The fallback covers a controller missing from the "controllers" object. If that entry is not
    // an object at all, value() throws, so the path must name a component that has controllers.
    return s.Object(path)["controllers"].value(controller, "");
}

std::vector<json> Events(GameSession& s, const std::string& kind) {
    std::vector<json> out;
    // The answer needs a name of its own: the loop holds references into it, and a temporary would
    // be gone before the first pass.
    const json answer = s.Send({{"cmd", "analytics"}});
    for (const json& e : answer["events"]) {
        if (e.value("kind", "") == kind) {
            out.push_back(e);
        }
    }
    return out;
}

std::vector<std::string> CoinLabels(GameSession& s) {
    std::vector<std::string> out;
    for (const json& e : Events(s, "event")) {
        // Each payment leaves one such event, with its source and amount in the label. The size of
        // the list therefore shows whether a reward was paid twice.
        if (e.value("id", "") == "GET_COIN") {
            out.push_back(e["label"]);
        }
    }
    return out;
}

// Counts what the result window asked of the windows kept elsewhere.
struct Links {
    // The hooks are replaced in the constructor, so an instance must be created after the session
    // has started its level; made earlier, it would be overwritten by the game's own hooks.
    Links() {
        WindowLinks& l = WindowLinks::Get();
        l.ratingPrompt = [this] { ++rating; };
        l.leaderboard = [this] { ++leaderboard; };
        l.share = [this] { ++share; };
        l.unlock = [this](const std::string& picture) { unlocked.push_back(picture); };
        // No task window opens here. The callback is kept so that the test can decide when that
        // window "closes" by calling tasksClosed itself.
        l.tasksOnGameOver = [this](std::function<void()> onClose) {
            tasksClosed = std::move(onClose);
        };
    }
    // The hooks capture this, so they must not outlive the object. Resetting the whole struct also
    // drops the links that were not replaced here. Declared after the session, the object is
    // destroyed before it.
    ~Links() { WindowLinks::Get() = WindowLinks{}; }
    // A copy's destructor would clear the hooks while the first object still counted on them.
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    int rating = 0;
    int leaderboard = 0;
    int share = 0;
    std::vector<std::string> unlocked;
    // Empty until the task button has been tapped. Calling an empty std::function throws, so a
    // test has to check it first.
    std::function<void()> tasksClosed;
};

}  // namespace

TEST(ResultWindows, AWonLevelPaysItsRewardByCoinFlightAndTheNextLevelFollows) {
    GameSession s("result-win");
    s.StartLevel(1);
    Links links;  // after the game has plugged its own
    ASSERT_NO_FATAL_FAILURE(WinLevel(s));
    // Read while the result is still open: the decided board keeps its final stars and time, and
    // the expected reward is worked out from them.
    const json board = s.Send({{"cmd", "board"}});
    const int stars = board["stars"];
    const int seconds = board["time_left"].get<int>() / 1000;
    // Both divisions drop the remainder. With 7 stars and 45 seconds this gives 7 / 4 = 1 plus 45
    // / 10 = 4, so 5 coins.
    const int coins = stars / 4 + (seconds <= 60 ? seconds / 10 : seconds / 5);
    ASSERT_GT(coins, 0);

    EXPECT_EQ(Text(s, "GameOverWnd/starCom"), std::to_string(stars));
    EXPECT_EQ(Text(s, "GameOverWnd/timeCom"), std::to_string(seconds));
    EXPECT_EQ(Text(s, "GameOverWnd/title"), "YOU WIN!");
    EXPECT_EQ(Text(s, "GameOverWnd/lvLab"), "Lv-1");
    EXPECT_EQ(Page(s, "GameOverWnd", "Status"), "win");
    EXPECT_EQ(Page(s, "GameOverWnd/dipanel", "status"), "2");
    // The video amount is twice the reward but at least 120. A reward of 5 would double to 10 and
    // so shows x120; a reward of 62 shows x124.
    EXPECT_EQ(Text(s, "GameOverWnd/LookAdsBtn"), "x" + std::to_string(std::max(2 * coins, 120)));
    // The coin bars fill while the window takes no taps.
    EXPECT_FALSE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
    s.Advance(1600);
    // This counter holds the share earned by stars, not the whole reward, so it is compared with
    // stars / 4 rather than with coins.
    EXPECT_EQ(s.Object("GameOverWnd/starCoin")["value"], stars / 4);
    EXPECT_EQ(s.Object("GameOverWnd/bar")["value"], 1);

    ASSERT_TRUE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
    s.Advance(700);
    EXPECT_EQ(s.Coins(), coins) << "committed before the coin flies";
    EXPECT_EQ(s.ShownCoins(), 0) << "shown when the coin lands";
    s.Advance(900);
    EXPECT_EQ(s.ShownCoins(), coins);
    // Comparing the whole list, not just its first entry, also proves that the flight reported its
    // payment once.
    EXPECT_EQ(CoinLabels(s),
              std::vector<std::string>{"结算界面过关奖励 :" + std::to_string(coins)});
    s.Advance(1500);
    EXPECT_FALSE(s.IsOpen("GameOverWnd"));
    const json next = s.Send({{"cmd", "board"}});
    EXPECT_EQ(next["level"], 2);
    EXPECT_EQ(next["tiles"], 40);
    EXPECT_EQ(links.rating, 1) << "the rating prompt is asked after the level moved on";
    // Analytics carries the level as a string, unlike the board's number, and names the level that
    // was won although the board is already on the next one. at(0) throws if no such event was
    // sent.
    EXPECT_EQ(Events(s, "level_finish").at(0)["level"], "1");
}

TEST(ResultWindows, EachOutcomePaysItsCoinsOrTheDoubledAmountForAVideo) {
    struct Row {
        bool win;
        int stars;
        int seconds;
        // The plain reward. Row three: 8 / 4 = 2 for the stars and 300 / 5 = 60 for the time make
        // 62. The lost row has neither stars nor time and still pays 1.
        int coins;
        // The floor of 120 hides the doubling up to a reward of 60. In these rows just 62 and 100
        // coins get past it, to 124 and 200.
        int doubled;
    };
    // A minute left is still paid at one coin for ten seconds; a second more, at one for five.
    const Row rows[] = {
        {true, 7, 45, 5, 120}, {true, 0, 100, 20, 120}, {true, 8, 300, 62, 124},
        {true, 3, 9, 0, 120},  {false, 0, 0, 1, 120},   {true, 400, 0, 100, 200},
        {true, 0, 60, 6, 120}, {true, 0, 61, 12, 120},
    };
    for (const Row& r : rows) {
        for (const bool video : {false, true}) {
            SCOPED_TRACE(testing::Message() << "stars " << r.stars << ", " << r.seconds
                                            << " s, win " << r.win << ", video " << video);
            // A new session for each combination starts with an empty wallet on level 1, so the
            // coins read at the end are this one payment and the level shows this one outcome.
            GameSession s("result-reward");
            s.StartLevel(1);
            // Opening the window directly feeds it exact stars and seconds, which playing a board
            // could not hit reliably. The board underneath stays unplayed.
            GameOverWnd::Instance().Show(r.win, r.stars, r.seconds);
            s.Advance(1600);
            EXPECT_EQ(Text(s, "GameOverWnd/LookAdsBtn"), "x" + std::to_string(r.doubled));
            if (video) {
                ASSERT_TRUE(s.Tap("GameOverWnd/LookAdsBtn")["ok"].get<bool>());
                EXPECT_TRUE(s.Send({{"cmd", "ad_finish"}})["rewarded"].get<bool>());
            } else {
                // The close button is a way on like the next button: it pays the plain reward and
                // leads to the next level or the restart.
                ASSERT_TRUE(s.Tap("GameOverWnd/closebtn")["ok"].get<bool>());
            }
            s.Advance(3000);
            const int paid = video ? r.doubled : r.coins;
            EXPECT_EQ(s.Coins(), paid);
            EXPECT_FALSE(s.IsOpen("GameOverWnd"));
            // Nothing to pay, no flight and no report.
            EXPECT_EQ(CoinLabels(s).size(), paid > 0 ? 1u : 0u)
                << s.Send({{"cmd", "analytics"}}).dump();
            const json board = s.Send({{"cmd", "board"}});
            EXPECT_EQ(board["level"], r.win ? 2 : 1);
        }
    }
}

// A win's coin bars fill for 1 s after half a second; until they are full the window takes no tap.
// The level bar moves on from the level before.
TEST(ResultWindows, AWinTakesTapsOnceItsCoinBarsHaveFilled) {
    GameSession s("result-bars");
    s.StartLevel(1);
    // 8 stars are worth 2 coins, the value the star counter has to reach. The checks at 1400 ms
    // and 1550 ms lie on either side of the moment when the bars are full, 1500 ms.
    GameOverWnd::Instance().Show(true, 8, 300);
    EXPECT_EQ(s.Object("GameOverWnd/bar")["value"], 0)
        << "the level bar fills from the level before";
    s.Advance(1'400);
    EXPECT_FALSE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
    EXPECT_LT(s.Object("GameOverWnd/starCoin")["value"].get<double>(), 2);
    s.Advance(150);
    EXPECT_EQ(s.Object("GameOverWnd/starCoin")["value"], 2);
    EXPECT_TRUE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
}

// The manager answers an interstitial once it has opened, so the next level is set up under it.
TEST(ResultWindows, FromLevelFiveAnInterstitialComesFirstAndAnyAnswerLeadsOn) {
    struct Row {
        int lv;
        bool interstitial;
    };
    // Levels 4 and 5 are the two sides of the limit, so a shift by one in either direction fails a
    // row.
    for (const Row r : {Row{4, false}, Row{5, true}}) {
        SCOPED_TRACE(r.lv);
        GameSession s("result-inter");
        s.StartLevel(r.lv);
        s.Advance(3000);  // the interstitial has loaded
        // No stars and no seconds make a reward of 0, so no coin flight comes between the tap and
        // the way on.
        GameOverWnd::Instance().Show(true, 0, 0);
        s.Advance(1600);
        ASSERT_TRUE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
        s.Advance(1000);
        const json overlay = s.Send({{"cmd", "ads"}})["overlay"];
        // The overlay is null when no ad covers the game.
        EXPECT_EQ(!overlay.is_null(), r.interstitial);
        if (r.interstitial) {
            EXPECT_EQ(overlay["kind"], "interstitial");
            s.Send({{"cmd", "ad_finish"}});
        }
        s.Advance(100);
        EXPECT_EQ(s.Send({{"cmd", "board"}})["level"], r.lv + 1);
    }
    // Nothing to show: the next level comes all the same.
    GameSession s("result-inter-none", {"adnet.fill_rate=0"});
    // Above the limit of level 5, so the way on does ask for an interstitial and has to cope with
    // getting none.
    s.StartLevel(7);
    GameOverWnd::Instance().Show(false, 0, 0);
    // Tapped at once, without the wait a win needs for its coin bars.
    s.Tap("GameOverWnd/NextBtn");
    s.Advance(3000);
    EXPECT_FALSE(s.IsOpen("GameOverWnd"));
    EXPECT_EQ(s.Send({{"cmd", "board"}})["status"], 0) << "the level restarted";
    EXPECT_EQ(s.Send({{"cmd", "board"}})["tiles"].get<int>() > 0, true);
}

TEST(ResultWindows, TheButtonsLeadToTheTasksLeaderboardShareAndHome) {
    GameSession s("result-links");
    s.StartLevel(2);
    Links links;  // after the game has plugged its own
    GameOverWnd::Instance().Show(true, 0, 0);
    s.Advance(1600);
    s.Tap("GameOverWnd/phbBtn");
    s.Tap("GameOverWnd/shareBtn");
    // Neither button closes the result, which is why the task button can be tapped next in the
    // same window.
    EXPECT_EQ(links.leaderboard, 1);
    EXPECT_EQ(links.share, 1);
    ASSERT_TRUE(s.Tap("GameOverWnd/starBtn")["ok"].get<bool>());
    EXPECT_FALSE(s.Object("GameOverWnd")["visible"].get<bool>()) << "hidden for the task window";
    ASSERT_TRUE(links.tasksClosed);
    links.tasksClosed();
    s.Advance(500);
    EXPECT_TRUE(s.Object("GameOverWnd")["visible"].get<bool>());

    ASSERT_TRUE(s.Tap("GameOverWnd/homeBtn")["ok"].get<bool>());
    s.Advance(1500);
    EXPECT_EQ(s.Windows().back(), "MainWnd");
    EXPECT_TRUE(s.Object("MainWnd")["visible"].get<bool>());
    EXPECT_FALSE(s.Object("GameWnd")["visible"].get<bool>());
    EXPECT_EQ(links.rating, 0) << "going home is not the end of a result";
}

// The task button carries the red dot of the tasks: a level started today makes the daily level
// task claimable, and the result says so.
TEST(ResultWindows, TheTaskButtonShowsThatATaskWaitsToBeClaimed) {
    GameSession s("result-red");
    s.StartLevel(1);
    // Checked before the result opens: without a waiting task the dot below would prove nothing.
    ASSERT_TRUE(s.Send({{"cmd", "tasks"}})["red"].get<bool>());
    GameOverWnd::Instance().Show(true, 0, 0);
    s.Advance(600);
    EXPECT_EQ(Page(s, "GameOverWnd/starBtn", "red"), "1");
}

TEST(ResultWindows, HomeFromAWinCountsTheLevelAndHomeFromALossDoesNot) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        GameSession s("result-home");
        s.StartLevel(4);
        GameOverWnd::Instance().Show(win, 0, 0);
        s.Advance(1600);
        ASSERT_TRUE(s.Tap("GameOverWnd/homeBtn")["ok"].get<bool>());
        s.Advance(1500);
        const int next = win ? 5 : 4;
        // The stored level is what the play button opens later. A win at level 4 stores 5 as soon
        // as the player goes home; a loss leaves 4.
        EXPECT_EQ(
            s.Send({{"cmd", "prefs"}, {"int", json::array({"LLKMaxNum"})}})["values"]["LLKMaxNum"],
            next);
        // Playing on shows that the stored number is also the level dealt, and that going home did
        // not count it a second time.
        s.Tap("MainWnd/LoginBtn");
        s.Advance(2000);
        EXPECT_EQ(s.Send({{"cmd", "board"}})["level"], next);
    }
}

TEST(ResultWindows, TheUnlockAnnouncementComesOnlyWithTheLevelThatUnlocksATheme) {
    // The neighbours of level 10 show that the announcement comes neither a level early nor again
    // a level later.
    for (const int lv : {9, 10, 11}) {
        SCOPED_TRACE(lv);
        GameSession s("result-unlock");
        s.StartLevel(lv);
        Links links;  // after the game has plugged its own
        GameOverWnd::Instance().Show(true, 0, 0);
        s.Advance(1000);
        // Level 10 frees the sixth slot, picture set 19, whose icon the package holds as "tj_18".
        EXPECT_EQ(links.unlocked,
                  lv == 10 ? std::vector<std::string>{"tj_18"} : std::vector<std::string>{});
    }
}

TEST(ResultWindows, ATimeOutRevivedByVideoGoesOnWithHalfTheLevelsTime) {
    GameSession s("revive-time");
    s.StartLevel(1);
    ASSERT_NO_FATAL_FAILURE(TimeOut(s));
    // The level's full time in milliseconds. Dividing by 2000 halves it and turns it into seconds
    // at once: 140000 would read as 70 seconds and leave 70000 ms on the clock.
    const int budget = s.Send({{"cmd", "board"}})["time_all"];
    EXPECT_EQ(Text(s, "ContinueWnd/descLab"),
              "Time:+ " + std::to_string(budget / 2000) + " seconds");
    EXPECT_EQ(Page(s, "ContinueWnd", "model"), "time");
    s.Advance(2000);
    ASSERT_TRUE(s.Tap("ContinueWnd/continueBtn")["ok"].get<bool>());
    // Read after the tap, once the video has started, so the comparison five seconds later covers
    // just the time the countdown must hold.
    const std::string shown = Text(s, "ContinueWnd/lastTime");
    s.Advance(5000);
    EXPECT_EQ(Text(s, "ContinueWnd/lastTime"), shown) << "the countdown holds during the video";
    EXPECT_TRUE(s.Send({{"cmd", "ad_finish"}})["rewarded"].get<bool>());
    s.Advance(16);
    EXPECT_FALSE(s.IsOpen("ContinueWnd"));
    const json board = s.Send({{"cmd", "board"}});
    EXPECT_EQ(board["status"], 1);
    EXPECT_NEAR(board["time_left"].get<int>(), budget / 2, 50);
    s.Advance(4000);
    // The clock runs again without a new link, so four seconds later about 4000 ms are gone. The
    // tolerance leaves room for the time that passes in whole frames.
    EXPECT_NEAR(s.Send({{"cmd", "board"}})["time_left"].get<int>(), budget / 2 - 4000, 100);
    EXPECT_FALSE(s.IsOpen("GameOverWnd"));
    const auto events = Events(s, "event");
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const json& e) {
        return e.value("id", "") == "USE" && e.value("label", "") == "复活看视频CONTINUE";
    }));
    // A revive counts one step of every revive task.
    const json tasks = s.Send({{"cmd", "tasks"}});
    int revives = 0;
    for (const char* page : {"daily", "achievements"}) {
        for (const json& t : tasks[page]) {
            if (t["type"] == "CONTINUE") {
                ++revives;
                EXPECT_EQ(t["count"], 1) << t.dump();
            }
        }
    }
    // Without this check the loops above would pass even if no task of this type existed.
    EXPECT_GT(revives, 0);
}

namespace {

// After the revive offer closed without a revive: the loss result, its pay and the restart.
void ExpectLossResultAndRestart(GameSession& s) {
    // Callers must have lost level 1 in a session that has earned nothing yet: the label, the
    // total of one coin and the first level_fail event all depend on it.
    s.Advance(500);
    ASSERT_TRUE(s.IsOpen("GameOverWnd"));
    EXPECT_EQ(Page(s, "GameOverWnd", "Status"), "lose");
    EXPECT_EQ(Page(s, "GameOverWnd/dipanel", "status"), "7");
    EXPECT_EQ(Text(s, "GameOverWnd/title"), "YOU LOSE!");
    // The level that was played, as on a win.
    EXPECT_EQ(Text(s, "GameOverWnd/lvLab"), "Lv-1");
    EXPECT_EQ(s.Object("GameOverWnd/loseCoin")["value"], 1);
    EXPECT_EQ(Text(s, "GameOverWnd/LookAdsBtn"), "x120");
    // The doubled amount reads as coins: a coin just before the number, on the button's face.
    const json coin = s.Object("GameOverWnd/doubleCoin");
    const json face = s.Object("GameOverWnd/LookAdsBtn/face");
    const json ink = s.Object("GameOverWnd/LookAdsBtn/title")["ink"];
    ASSERT_TRUE(coin["visible"].get<bool>());
    // The rectangles are left, top, width and height, so the right edge is entry 0 plus entry 2
    // and the middle is entry 1 plus half of entry 3. The text's ink has the same order.
    const double coinLeft = coin["global"][0].get<double>();
    const double coinRight = coinLeft + coin["global"][2].get<double>();
    const double coinMiddle = coin["global"][1].get<double>() + coin["global"][3].get<double>() / 2;
    EXPECT_GE(coinLeft, face["global"][0].get<double>());
    EXPECT_LE(coinRight, ink[0].get<double>()) << "beside the number, not over it";
    // Together with the check above, this leaves a gap of 0 to 16. For a number starting at 200,
    // the coin must end between 184 and 200.
    EXPECT_GE(coinRight, ink[0].get<double>() - 16) << "close enough to read with it";
    EXPECT_NEAR(coinMiddle, ink[1].get<double>() + ink[3].get<double>() / 2, 6);
    ASSERT_TRUE(s.Tap("GameOverWnd/NextBtn")["ok"].get<bool>());
    s.Advance(3000);
    EXPECT_EQ(s.Coins(), 1);
    const json board = s.Send({{"cmd", "board"}});
    EXPECT_EQ(board["level"], 1);
    EXPECT_EQ(board["tiles"], 40) << "the level starts again";
    EXPECT_EQ(Events(s, "level_fail").at(0)["level"], "1");
}

}  // namespace

TEST(ResultWindows, TheReviveCountdownRunsOutIntoTheLossResult) {
    GameSession s("revive-out");
    s.StartLevel(1);
    ASSERT_NO_FATAL_FAILURE(TimeOut(s));
    // Sampled every second from the moment the offer is seen, until it closes.
    std::vector<std::string> shown;
    // The limit of 20 samples ends the loop if the offer never closes; a ten second countdown
    // needs about half of that.
    while (s.IsOpen("ContinueWnd") && shown.size() < 20) {
        shown.push_back(Text(s, "ContinueWnd/lastTime"));
        s.Advance(1000);
    }
    // At least two samples are needed: back() must not be called on an empty list, and the loop
    // below would otherwise compare nothing.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), "0") << "closes one second after showing 0";
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(std::stoi(shown[i - 1]) - 1, std::stoi(shown[i]));
    }
    // The offer may have been open for a moment before it was noticed, so the first number seen
    // can be lower than 9 but not higher.
    EXPECT_LE(std::stoi(shown.front()), 9);
    ExpectLossResultAndRestart(s);
}

TEST(ResultWindows, DecliningTheReviveDoesWhatTheCountdownsEndDoes) {
    GameSession s("revive-declined");
    s.StartLevel(1);
    ASSERT_NO_FATAL_FAILURE(TimeOut(s));
    ASSERT_TRUE(s.Object("ContinueWnd/dipanel/close_btn")["visible"].get<bool>());
    ASSERT_TRUE(s.Tap("ContinueWnd/dipanel/close_btn")["ok"].get<bool>());
    s.Advance(600);
    EXPECT_FALSE(s.IsOpen("ContinueWnd")) << "declined well before its ten seconds";
    ExpectLossResultAndRestart(s);
}

TEST(ResultWindows, ABombGoingOffIsRevivedWithoutBombs) {
    GameSession s("revive-bomb");
    s.StartLevel(3);  // level 3 arms one tile
    // The same helper serves here because a bomb going off opens the same offer. The checks that
    // follow tell the two causes apart.
    ASSERT_NO_FATAL_FAILURE(TimeOut(s));
    EXPECT_GT(s.Send({{"cmd", "board"}})["time_left"].get<int>(), 0) << "the bomb, not the clock";
    EXPECT_EQ(Page(s, "ContinueWnd", "model"), "bomb");
    EXPECT_EQ(Text(s, "ContinueWnd/tipLab"), LgeLib::AddBomTime["English"]);
    // The countdown sits 55 below its designed place to leave the text room.
    std::ifstream design(std::string(PELMORA_SOURCE_ASSETS) +
                         "/ui/Game/components/ContinueWnd.json");
    // The expected place comes from the layout file, so a change of the design does not break the
    // test. If the file cannot be opened, parse throws on the empty stream.
    const json component = json::parse(design);
    double designedY = -1;
    for (const json& c : component["children"]) {
        if (c.value("name", "") == "groupTime") {
            designedY = c["xy"][1];
        }
    }
    EXPECT_EQ(s.Object("ContinueWnd/groupTime")["xy"][1].get<double>(), designedY + 55);
}

TEST(ResultWindows, ABombRevivedByVideoLeavesNoBombOnTheBoard) {
    GameSession s("revive-bomb-video");
    s.StartLevel(3);
    ASSERT_NO_FATAL_FAILURE(TimeOut(s));
    ASSERT_TRUE(s.Tap("ContinueWnd/continueBtn")["ok"].get<bool>());
    s.Send({{"cmd", "ad_finish"}});
    s.Advance(500);
    EXPECT_FALSE(s.IsOpen("ContinueWnd"));
    EXPECT_FALSE(s.IsOpen("GameOverWnd"));
    const json board = s.Send({{"cmd", "board"}});
    EXPECT_EQ(board["status"], 1);
    // All cells are checked, not just the one that went off, because an armed tile left anywhere
    // could end the level again.
    for (const json& c : board["cells"]) {
        EXPECT_EQ(c["bomb"], 0);
    }
}

TEST(ResultWindows, AVideoClosedEarlyPaysNothingAndBothWindowsStay) {
    GameSession s("video-early");
    s.StartLevel(1);
    GameOverWnd::Instance().Show(true, 8, 300);
    s.Advance(1600);
    ASSERT_TRUE(s.Tap("GameOverWnd/LookAdsBtn")["ok"].get<bool>());
    s.Advance(2000);
    // Closing the video instead of finishing it answers without a reward, and the window must then
    // stay usable.
    EXPECT_FALSE(s.Send({{"cmd", "ad_close"}})["rewarded"].get<bool>());
    s.Advance(2000);
    EXPECT_TRUE(s.IsOpen("GameOverWnd"));
    EXPECT_EQ(s.Coins(), 0);
    s.Tap("GameOverWnd/NextBtn");
    s.Advance(3000);
    EXPECT_EQ(s.Coins(), 62) << "the plain reward is still there";

    std::vector<bool> answers;
    // The callback gets true when the level is over. Comparing the whole list later also shows
    // that the offer answered exactly once.
    ContinueWnd::Instance().Show(false, 120000, [&](bool over) { answers.push_back(over); });
    s.Advance(1000);
    ASSERT_TRUE(s.Tap("ContinueWnd/continueBtn")["ok"].get<bool>());
    s.Advance(3000);
    const std::string held = Text(s, "ContinueWnd/lastTime");
    s.Send({{"cmd", "ad_close"}});
    s.Advance(1000);
    EXPECT_TRUE(s.IsOpen("ContinueWnd"));
    EXPECT_EQ(std::stoi(Text(s, "ContinueWnd/lastTime")), std::stoi(held) - 1)
        << "the countdown goes on";
    EXPECT_TRUE(answers.empty());
    // Longer than the whole countdown, so the offer is sure to have run out however much of it was
    // left.
    s.Advance(12000);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(ResultWindows, WithNoVideoToShowBothVideoButtonsAreDisabled) {
    GameSession s("video-none", {"adnet.fill_rate=0"});
    s.StartLevel(1);
    s.Advance(3000);
    GameOverWnd& result = GameOverWnd::Instance();
    result.Show(true, 8, 300);
    s.Advance(1600);
    const json button = s.Object("GameOverWnd/LookAdsBtn");
    EXPECT_TRUE(button["grayed"].get<bool>());
    EXPECT_FALSE(button["touchable"].get<bool>());
    // A disabled button takes no touch, so the tap lands on whatever else is there; "hit" names
    // the object that got it.
    EXPECT_NE(s.Tap("GameOverWnd/LookAdsBtn").value("hit", ""), "GameOverWnd/LookAdsBtn");
    // Asked all the same, the manager answers false at once and nothing changes.
    result.LookAds();
    s.Advance(2000);
    EXPECT_TRUE(s.IsOpen("GameOverWnd"));
    EXPECT_EQ(s.Coins(), 0);
    // Closing leads on like a button would. The three seconds let that finish before the revive
    // offer opens.
    result.Close();
    s.Advance(3000);

    std::vector<bool> answers;
    ContinueWnd& offer = ContinueWnd::Instance();
    offer.Show(false, 120000, [&](bool over) { answers.push_back(over); });
    s.Advance(1000);
    EXPECT_TRUE(s.Object("ContinueWnd/continueBtn")["grayed"].get<bool>());
    // Called directly, past the disabled button, to show that a refused request neither answers
    // the offer nor stops its countdown.
    offer.OnBuy();
    s.Advance(100);
    EXPECT_TRUE(answers.empty());
    s.Advance(10000);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(ResultWindows, TheReviveCountdownHoldsWhileTheShopIsOpen) {
    GameSession s("revive-shop");
    s.StartLevel(1);
    bool shop = false;
    // The hook reads a local variable by reference, so it must be removed before the function
    // returns. The checks until then are all EXPECT, which do not leave early.
    WindowLinks::Get().shopOpen = [&shop] { return shop; };
    std::vector<bool> answers;
    ContinueWnd::Instance().Show(false, 120000, [&](bool over) { answers.push_back(over); });
    s.Advance(2050);
    EXPECT_EQ(Text(s, "ContinueWnd/lastTime"), "7");
    shop = true;
    s.Advance(30000);
    EXPECT_EQ(Text(s, "ContinueWnd/lastTime"), "7");
    EXPECT_TRUE(answers.empty());
    shop = false;
    s.Advance(1000);
    EXPECT_EQ(Text(s, "ContinueWnd/lastTime"), "6");
    // With the shop closed, 2050 + 1000 + 7000 = 10050 ms have passed, just over the ten seconds.
    // The 30000 ms with the shop open do not count.
    s.Advance(7000);
    EXPECT_EQ(answers, std::vector<bool>{true});
    WindowLinks::Get().shopOpen = nullptr;
}

TEST(ResultWindows, AVideoThatPaysAfterItsWindowClosedLosesNoCoin) {
    GameSession s("video-late");
    // Level 5: the way on asks for no interstitial while the video still plays, which would
    // take the place of the video's answer.
    s.StartLevel(5);
    GameOverWnd::Instance().Show(true, 8, 300);
    s.Advance(1600);
    ASSERT_TRUE(s.Tap("GameOverWnd/LookAdsBtn")["ok"].get<bool>());
    s.Advance(1000);
    // The window goes while the video plays: it pays its plain reward and leads on.
    GameOverWnd::Current()->Close();
    s.Advance(3000);
    EXPECT_FALSE(s.IsOpen("GameOverWnd"));
    EXPECT_EQ(s.Coins(), 62);
    EXPECT_TRUE(s.Send({{"cmd", "ad_finish"}})["rewarded"].get<bool>());
    s.Advance(100);
    EXPECT_EQ(s.Send({{"cmd", "board"}})["level"], 6);
    // Closing paid the plain 62 of a doubled 124, so the late answer adds the other 62 and not the
    // full amount again.
    EXPECT_EQ(s.Coins(), 124) << "the video's answer pays what the doubling still owes";

    // A revive paid after the offer closed cannot bring back a level already lost.
    std::vector<bool> answers;
    ContinueWnd::Instance().Show(false, 120000, [&](bool over) { answers.push_back(over); });
    s.Advance(1000);  // the video has loaded again
    ASSERT_TRUE(s.Tap("ContinueWnd/continueBtn")["ok"].get<bool>());
    ContinueWnd::Current()->Close();
    // Checked with no time passing in between: closing the offer answers at once that the level is
    // over.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(s.Send({{"cmd", "ad_finish"}})["rewarded"].get<bool>());
    s.Advance(100);
    // Still a single answer. A second one with false would revive a level whose loss has already
    // been handled.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The analytics lines of a won and a lost level, read back from the built program.
TEST(ResultWindows, TheBuiltProgramReportsAWonAndALostLevel) {
    const testsupport::TempDir dir("result-analytics");
    // The script is fixed before the program starts and cannot react to its answers, so the seed
    // and generous waits stand in for the checks other tests make on the way.
    std::vector<std::string> lines = {
        R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":1}})",
        R"({"cmd":"seed","value":7,"generator":"both"})",
        R"({"cmd":"advance","ms":2000})",
        R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
        R"({"cmd":"advance","ms":2000})",
    };
    // 20 moves of two tiles clear the 40 tiles of level 1.
    for (int i = 0; i < 20; ++i) {
        lines.emplace_back(R"({"cmd":"move"})");
        lines.emplace_back(R"({"cmd":"advance","ms":800})");
    }
    // The single move starts the clock of level 2; the 200000 ms then cover both its time and the
    // revive countdown, so the loss result is open for the close button. The analytics command
    // must stay last, because its answer is read as the last one.
    for (const char* line : {
             R"({"cmd":"advance","ms":6500})",
             R"({"cmd":"tap","path":"GameOverWnd/NextBtn"})",
             R"({"cmd":"advance","ms":3000})",
             R"({"cmd":"move"})",
             R"({"cmd":"advance","ms":200000})",
             R"({"cmd":"tap","path":"GameOverWnd/closebtn"})",
             R"({"cmd":"advance","ms":3000})",
             R"({"cmd":"wallet"})",
             R"({"cmd":"analytics"})",
         }) {
        lines.emplace_back(line);
    }
    const auto run = testsupport::RunScriptLines(dir, lines, "--config native.network=online");
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> levels;
    for (const json& e : run.answers.back()["events"]) {
        const std::string kind = e["kind"];
        // rfind with position 0 matches at the start of the string alone, so this is a test for
        // the prefix.
        if (kind.rfind("level_", 0) == 0) {
            levels.push_back(kind + " " + e["level"].get<std::string>());
        } else if (kind == "event" && e["id"] == "GET_COIN") {
            levels.push_back("coins " + e["label"].get<std::string>());
        }
    }
    // An ASSERT, because the lines below index all seven entries. The count also rules out a
    // reward or a level reported twice.
    ASSERT_EQ(levels.size(), 7u) << run.answers.back().dump();
    EXPECT_EQ(levels[0], "level_start 1");
    EXPECT_EQ(levels[1], "level_finish 1");
    // The amount of the win depends on the time left and is not compared; a loss pays a fixed
    // coin, so its label below is checked in full.
    EXPECT_EQ(levels[2].rfind("coins 结算界面过关奖励 :", 0), 0u) << levels[2];
    EXPECT_EQ(levels[3], "level_start 2");
    EXPECT_EQ(levels[4], "level_fail 2");
    EXPECT_EQ(levels[5], "coins 结算界面过关奖励 :1");
    EXPECT_EQ(levels[6], "level_start 2") << "the lost level starts again";
}
