/*
 * Keeps the wallet in static fields and writes changes through to PlayerPrefsMgr. Payments and
 * rewards meet in SetCoin, which limits the balance, stores it, reports the change to TaskCounter
 * and then refreshes the registered displays. Coins still in flight are held in unseen_, which is
 * subtracted only from what the displays show. Displays, audio and leaderboard are borrowed
 * pointers, so whoever registers one must remove or replace it before it dies.
 */
#include "economy/MyData.h"

#include <algorithm>

#include "economy/TaskCounter.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &MyData::ResetForTests);

}  // namespace

int MyData::_Coin = 0;
int MyData::unseen_ = 0;
int MyData::_Sound = 1;
int MyData::_Music = 1;
std::string MyData::PHB_LV_KEY;
int MyData::bomNum_ = 1;
int MyData::refashNum_ = 1;
int MyData::tipNum_ = 1;
std::vector<ICoinDisplay*> MyData::displays_;
IAudioSwitches* MyData::audio_ = nullptr;
ILeaderboard* MyData::leaderboard_ = nullptr;

void MyData::Load() {
    _Coin = PlayerPrefsMgr::GetInt(Keys::MyDataCoinNum);
    _Sound = PlayerPrefsMgr::GetInt(Keys::MyDataSound);
    _Music = PlayerPrefsMgr::GetInt(Keys::MyDataMusic);
    bomNum_ = PlayerPrefsMgr::GetInt(Keys::Bom_Num);
    refashNum_ = PlayerPrefsMgr::GetInt(Keys::Refash_Num);
    tipNum_ = PlayerPrefsMgr::GetInt(Keys::Tip_Num);
    // These calls write back the values just read and apply them, so the audio port has to be
    // registered before Load to receive them.
    SetMusic();
    SetSound();
}

void MyData::_CoinNum(int value) {
    _Coin = value;
    PlayerPrefsMgr::SetInt(Keys::MyDataCoinNum, _Coin);
}

void MyData::SetCoin(int num) {
    // The balance stops at its ends instead of wrapping, however large the reward.
    _CoinNum(std::clamp(engine::SaturatingAdd(_Coin, num), Keys::MyDataCoinNum.min,
                        Keys::MyDataCoinNum.max));
    if (num < 0) {
        TaskCounter::Complete(TaskType::USE_COIN, engine::SaturatingSub(0, num), false);
    } else {
        TaskCounter::Complete(TaskType::CLAIM_COIN_EVE_DAY, _Coin, true);
    }
    RefreshDisplays();
}

void MyData::SetCoinUnseen(int num) {
    const int before = _Coin;
    // Raised before SetCoin, which refreshes the displays: with 100 coins and a gain of 50 the
    // balance becomes 150 while they go on showing 100.
    unseen_ += std::max(0, num);
    SetCoin(num);
    // A balance stopped at its end holds less than was added.
    unseen_ = std::clamp(unseen_ - (before + std::max(0, num) - _Coin), 0, _Coin);
}

void MyData::CoinsLanded(int num) {
    unseen_ = std::clamp(unseen_ - std::max(0, num), 0, _Coin);
    RefreshDisplays();
}

void MyData::RefreshDisplays() {
    // A display may close itself while being refreshed, so walk a copy.
    const std::vector<ICoinDisplay*> displays = displays_;
    for (ICoinDisplay* d : displays) {
        d->SetGlobalData(ShownCoins(), 0);
    }
}

bool MyData::PayTool(int& count) {
    // Stock is used before coins. With no stock, 150 coins are enough and 149 are refused with
    // nothing changed.
    if (count <= 0 && _Coin < kToolPrice) {
        return false;
    }
    if (count <= 0) {
        // The bought tool is used up at once, so the count stays where it was.
        SetCoin(-kToolPrice);
        return true;
    }
    --count;
    // PayTool holds just a reference and cannot tell which tool it is, so all three counts are
    // stored.
    SetToolNum();
    return true;
}

bool MyData::Refash() {
    return PayTool(refashNum_);
}

bool MyData::Bom() {
    return PayTool(bomNum_);
}

bool MyData::OnTip() {
    return PayTool(tipNum_);
}

bool MyData::Pass() {
    return Unlock(kPassPrice);
}

bool MyData::Unlock(int num) {
    if (_Coin < num) {
        return false;
    }
    SetCoin(-num);
    return true;
}

void MyData::SetToolNum() {
    PlayerPrefsMgr::SetInt(Keys::Bom_Num, bomNum_);
    PlayerPrefsMgr::SetInt(Keys::Refash_Num, refashNum_);
    PlayerPrefsMgr::SetInt(Keys::Tip_Num, tipNum_);
}

void MyData::SetMusic() {
    PlayerPrefsMgr::SetInt(Keys::MyDataMusic, _Music);
    if (audio_ != nullptr) {
        audio_->SetMusicEnabled(_Music == 1);
    }
}

void MyData::SetSound() {
    PlayerPrefsMgr::SetInt(Keys::MyDataSound, _Sound);
    if (audio_ != nullptr) {
        audio_->SetSoundEnabled(_Sound != 0);
    }
}

void MyData::PbhSync(int maxLv) {
    if (leaderboard_ != nullptr) {
        leaderboard_->ReportScore(maxLv, PHB_LV_KEY);
    }
}

void MyData::AddCoinDisplay(ICoinDisplay* display) {
    // A display added twice would otherwise be refreshed twice for each change.
    if (display != nullptr &&
        std::find(displays_.begin(), displays_.end(), display) == displays_.end()) {
        displays_.push_back(display);
    }
}

void MyData::RemoveCoinDisplay(ICoinDisplay* display) {
    displays_.erase(std::remove(displays_.begin(), displays_.end(), display), displays_.end());
}

void MyData::ResetForTests() {
    _Coin = 0;
    unseen_ = 0;
    _Sound = 1;
    _Music = 1;
    bomNum_ = 1;
    refashNum_ = 1;
    tipNum_ = 1;
    displays_.clear();
    audio_ = nullptr;
    leaderboard_ = nullptr;
}
