/*
 * Checks the player's wallet, tool stock, audio switches and leaderboard call, which MyData keeps
 * as process-wide static state. Each test seeds that state through the preference store or
 * SetCoin, calls MyData, then compares the values in memory, the stored values and what small
 * recording fakes received. Because the state is static, the fixture resets it around every test,
 * and a fake must be registered before the call whose effect it records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "support/RecordingTaskCounter.h"
#include "support/TestStore.h"

namespace {

using Event = RecordingTaskCounter::Event;

// Keeps the whole history of calls instead of the last value, so a missing or doubled refresh
// shows up in a comparison.
struct RecordingDisplay : ICoinDisplay {
    void SetGlobalData(int coin, int star) override { shown.emplace_back(coin, star); }
    std::vector<std::pair<int, int>> shown;
};

struct RecordingAudio : IAudioSwitches {
    void SetMusicEnabled(bool e) override { music.push_back(e); }
    void SetSoundEnabled(bool e) override { sound.push_back(e); }
    std::vector<bool> music, sound;
};

struct RecordingBoard : ILeaderboard {
    void ReportScore(long long num, const std::string& title) override {
        reports.emplace_back(num, title);
    }
    std::vector<std::pair<long long, std::string>> reports;
};

class MyDataTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestStore(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(MyDataTest, NewPlayerStartsWithOneOfEachToolAndBothSwitchesOn) {
    RecordingAudio audio;
    // Has to come before Load, which pushes both switches to the registered object once.
    MyData::SetAudioSwitches(&audio);
    MyData::Load();
    EXPECT_EQ(MyData::_CoinNum(), 0);
    EXPECT_EQ(MyData::Bom_Num(), 1);
    EXPECT_EQ(MyData::Refash_Num(), 1);
    EXPECT_EQ(MyData::Tip_Num(), 1);
    EXPECT_EQ(MyData::_Sound, 1);
    EXPECT_EQ(MyData::_Music, 1);
    EXPECT_EQ(audio.music, std::vector<bool>{true});
    EXPECT_EQ(audio.sound, std::vector<bool>{true});
}

TEST_F(MyDataTest, LoadReadsTheStoredWalletAndAppliesTheSwitches) {
    PlayerPrefsMgr::SetInt("MyDataCoinNum", 777);
    PlayerPrefsMgr::SetInt("MyDataSound", 0);
    PlayerPrefsMgr::SetInt("MyDataMusic", 0);
    // A stored zero must stay zero and not turn into the single free tool that a new player gets.
    PlayerPrefsMgr::SetInt("Bom_Num", 0);
    PlayerPrefsMgr::SetInt("Refash_Num", 3);
    PlayerPrefsMgr::SetInt("Tip_Num", 2);
    RecordingAudio audio;
    MyData::SetAudioSwitches(&audio);
    MyData::Load();
    EXPECT_EQ(MyData::_CoinNum(), 777);
    EXPECT_EQ(MyData::Bom_Num(), 0);
    EXPECT_EQ(MyData::Refash_Num(), 3);
    EXPECT_EQ(MyData::Tip_Num(), 2);
    EXPECT_EQ(audio.music, std::vector<bool>{false});
    EXPECT_EQ(audio.sound, std::vector<bool>{false});
}

// Runs the three tools through one table, as they share the same rule: a tool in stock is used up
// first and costs no coins, otherwise 150 coins are taken. With stock 0, 400 coins become 250,
// while 149 coins are refused and left untouched. A stock of -1 counts as empty, and the paid use
// leaves it at 0.
TEST_F(MyDataTest, StockableToolsPayFromStockFirstThenCoins) {
    struct Tool {
        const char* key;
        std::function<bool()> use;
        std::function<int()> count;
    };
    const Tool tools[] = {{"Bom_Num", MyData::Bom, MyData::Bom_Num},
                          {"Refash_Num", MyData::Refash, MyData::Refash_Num},
                          {"Tip_Num", MyData::OnTip, MyData::Tip_Num}};
    struct Case {
        int stock, coins;
        bool paid;
        int stockAfter, coinsAfter;
    };
    const Case cases[] = {{1, 0, true, 0, 0},      {1, 500, true, 0, 500}, {0, 150, true, 0, 0},
                          {0, 149, false, 0, 149}, {0, 400, true, 0, 250}, {-1, 150, true, 0, 0}};
    for (const Tool& tool : tools) {
        for (const Case& c : cases) {
            ResetTestStore();
            PlayerPrefsMgr::SetInt(tool.key, c.stock);
            PlayerPrefsMgr::SetInt("MyDataCoinNum", c.coins);
            // Load comes after the store is seeded, since it is what brings the stored stock and
            // coins into MyData.
            MyData::Load();
            EXPECT_EQ(tool.use(), c.paid)
                << tool.key << " stock " << c.stock << " coins " << c.coins;
            EXPECT_EQ(tool.count(), c.stockAfter) << tool.key;
            EXPECT_EQ(MyData::_CoinNum(), c.coinsAfter) << tool.key;
            // The fallback 99 matches no expected result in the table, so a key that was never
            // written fails the check.
            EXPECT_EQ(PlayerPrefsMgr::GetInt(tool.key, 99), c.stockAfter) << tool.key;
            EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataCoinNum", 99), c.coinsAfter) << tool.key;
        }
    }
}

TEST_F(MyDataTest, PassAndUnlockNeedTheWholePrice) {
    struct Case {
        int coins;
        std::function<bool()> pay;
        bool paid;
        int after;
    };
    // Each price is tried at the exact amount and one coin below it: 240 for Pass, and 500 for
    // Unlock, which takes its price as an argument and so needs a lambda here.
    const Case cases[] = {{240, MyData::Pass, true, 0},
                          {239, MyData::Pass, false, 239},
                          {499, [] { return MyData::Unlock(500); }, false, 499},
                          {500, [] { return MyData::Unlock(500); }, true, 0}};
    for (const Case& c : cases) {
        // SetCoin adds to the balance, so each case has to start from zero. Otherwise the 239
        // coins left by the second case would make 738 with the next 499, and Unlock(500) would
        // succeed.
        MyData::ResetForTests();
        MyData::SetCoin(c.coins);
        EXPECT_EQ(c.pay(), c.paid) << c.coins;
        EXPECT_EQ(MyData::_CoinNum(), c.after) << c.coins;
    }
}

// SetCoin takes a signed change. A gain reports the new balance to the tasks, so adding 5 to 150
// reports 155, while spending reports the amount as a positive number, 150 for -150. A change of
// zero goes the way of a gain and still refreshes the displays.
TEST_F(MyDataTest, SetCoinFeedsTheTasksAndRefreshesEveryDisplayInOrder) {
    RecordingTaskCounter tasks;
    RecordingDisplay mainWnd, boardWnd;
    std::vector<ICoinDisplay*> order;
    MyData::AddCoinDisplay(&mainWnd);
    MyData::AddCoinDisplay(&boardWnd);
    MyData::AddCoinDisplay(&mainWnd);  // registered once only

    MyData::SetCoin(300);
    MyData::SetCoin(-150);
    MyData::SetCoin(0);
    MyData::RemoveCoinDisplay(&boardWnd);
    MyData::SetCoin(5);

    EXPECT_EQ(tasks.events, (std::vector<Event>{{TaskType::CLAIM_COIN_EVE_DAY, 300, true},
                                                {TaskType::USE_COIN, 150, false},
                                                {TaskType::CLAIM_COIN_EVE_DAY, 150, true},
                                                {TaskType::CLAIM_COIN_EVE_DAY, 155, true}}));
    // Four entries for four calls: the second registration of mainWnd did not double them. The
    // removed boardWnd stops at three.
    EXPECT_EQ(mainWnd.shown,
              (std::vector<std::pair<int, int>>{{300, 0}, {150, 0}, {150, 0}, {155, 0}}));
    EXPECT_EQ(boardWnd.shown, (std::vector<std::pair<int, int>>{{300, 0}, {150, 0}, {150, 0}}));
    EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataCoinNum"), 155);
}

TEST_F(MyDataTest, SwitchesAreStoredAndApplied) {
    RecordingAudio audio;
    MyData::SetAudioSwitches(&audio);
    MyData::_Music = 0;
    MyData::SetMusic();
    MyData::_Sound = 0;
    MyData::SetSound();
    // Switching sound off and on again shows that each SetSound call both applies the current
    // field and overwrites the stored value.
    MyData::_Sound = 1;
    MyData::SetSound();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataMusic", 9), 0);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataSound", 9), 1);
    EXPECT_EQ(audio.music, std::vector<bool>{false});
    EXPECT_EQ(audio.sound, (std::vector<bool>{false, true}));
}

TEST_F(MyDataTest, LeaderboardGetsTheCurrentLevel) {
    RecordingBoard board;
    MyData::SetLeaderboard(&board);
    MyData::PHB_LV_KEY = "board-id";
    MyData::PbhSync(42);
    EXPECT_EQ(board.reports, (std::vector<std::pair<long long, std::string>>{{42, "board-id"}}));
    // The key is static, so it is cleared here to keep it from later tests.
    MyData::PHB_LV_KEY.clear();
}

}  // namespace
