#pragma once

#include <string>
#include <vector>

#include "economy/WalletPorts.h"

// The player's wallet: coins, the stock of the three stockable tools and the two sound switches.
// Every change of the coin balance goes through SetCoin.
class MyData {
  public:
    static constexpr int kToolPrice = 150;
    static constexpr int kPassPrice = 240;

    // Loads every value from the store and applies both switches; once at start.
    static void Load();

    static int _CoinNum() { return _Coin; }
    static void _CoinNum(int value);

    static int _Sound;
    static int _Music;
    // The leaderboard the highest level is reported to; a configuration value.
    static std::string PHB_LV_KEY;

    static int Bom_Num() { return bomNum_; }
    static int Refash_Num() { return refashNum_; }
    static int Tip_Num() { return tipNum_; }

    static void SetCoin(int num);
    // A gain the player is about to see fly in: the balance (and the store's cache) has it at
    // once, as with SetCoin, but the coin displays show it only when CoinsLanded(num) says the
    // coins have landed. The caller commits the payment before the flight starts.
    static void SetCoinUnseen(int num);
    static void CoinsLanded(int num);
    // The balance the displays show: without the coins still in flight.
    static int ShownCoins() { return _Coin - unseen_; }
    static bool Refash();
    static bool Bom();
    static bool OnTip();
    static bool Pass();
    static bool Unlock(int num);
    static void AddTaskReward(int coin) { SetCoin(coin); }
    static void SetToolNum();
    static void SetMusic();
    static void SetSound();
    // Reports the highest level reached to the leaderboard.
    static void PbhSync(int maxLv);

    // Coin displays are refreshed in the order they were added (the main window first).
    static void AddCoinDisplay(ICoinDisplay* display);
    static void RemoveCoinDisplay(ICoinDisplay* display);
    static void SetAudioSwitches(IAudioSwitches* audio) { audio_ = audio; }
    static void SetLeaderboard(ILeaderboard* board) { leaderboard_ = board; }

    // Forgets the in-memory wallet and every registered port (tests start from here).
    static void ResetForTests();

  private:
    static bool PayTool(int& count);

    static void RefreshDisplays();

    static int _Coin;
    static int unseen_;
    static int bomNum_;
    static int refashNum_;
    static int tipNum_;
    static std::vector<ICoinDisplay*> displays_;
    static IAudioSwitches* audio_;
    static ILeaderboard* leaderboard_;
};
