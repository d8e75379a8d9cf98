/*
 * Stores one finished level's result as three integers, where level 0 means nothing is held. Hold
 * writes them, Paid and Clear wind them down, and Settle runs from the LLLookCtrl constructor to
 * apply whatever the last run left.
 */
#include "flow/PendingResult.h"

#include <algorithm>
#include <string>

#include "economy/MyData.h"
#include "flow/LLLookCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "services/AnalyseUtils.h"

void PendingResult::Hold(int lv, bool isWin, int coins) {
    PlayerPrefsMgr::SetInt(Keys::ResultLv, lv);
    PlayerPrefsMgr::SetInt(Keys::ResultWin, isWin ? 1 : 0);
    PlayerPrefsMgr::SetInt(Keys::ResultCoins, std::clamp(coins, 0, Keys::ResultCoins.max));
    // The periodic write may be ten seconds away; a kill before it must not take the result.
    PlayerPrefsMgr::Commit();
}

// Level and win flag stay, so Settle can still pass the level but finds no coins to pay.
void PendingResult::Paid() {
    PlayerPrefsMgr::SetInt(Keys::ResultCoins, 0);
}

void PendingResult::Clear() {
    if (PlayerPrefsMgr::GetInt(Keys::ResultLv) == 0) {
        return;
    }
    PlayerPrefsMgr::SetInt(Keys::ResultLv, 0);
    PlayerPrefsMgr::SetInt(Keys::ResultWin, 0);
    PlayerPrefsMgr::SetInt(Keys::ResultCoins, 0);
}

void PendingResult::Settle() {
    const int lv = PlayerPrefsMgr::GetInt(Keys::ResultLv);
    if (lv == 0) {
        return;
    }
    const bool won = PlayerPrefsMgr::GetInt(Keys::ResultWin) == 1;
    const int coins = PlayerPrefsMgr::GetInt(Keys::ResultCoins);
    // A level the window had already counted before the game ended is not counted again.
    const bool pass = won && PlayerPrefsMgr::GetInt(Keys::LLKMaxNum) == lv;
    // Held level 7 with stored level 7 moves on to 8; if 8 is already stored, only the coins are
    // handled.
    if (pass) {
        PlayerPrefsMgr::SetInt(Keys::LLKMaxNum, LLLookCtrl::NextLevel(lv));
    }
    if (coins > 0) {
        MyData::SetCoin(coins);
        AnalyseUtils::Event("GET_COIN", "结算界面过关奖励 :" + std::to_string(coins));
    }
    engine::Log::Info("The result of level " + std::to_string(lv) +
                      " left on screen was settled: " + (pass ? "the level is passed, " : "") +
                      std::to_string(coins) + " coins paid");
    // Emptied before the commit, since a result still held would be settled again at the next
    // start.
    Clear();
    PlayerPrefsMgr::Commit();
}
