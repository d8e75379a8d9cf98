#include "windows/GameOverWnd.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "flow/ImgMgr.h"
#include "flow/Narration.h"
#include "flow/PendingResult.h"
#include "flow/PooledEffects.h"
#include "flow/UIUtils.h"
#include "foundation/LgeLib.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/StoredKeys.h"
#include "foundation/TimeEvent.h"
#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "services/TeskUtilsAds.h"
#include "windows/MainWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/ThemeIcon.h"
#include "windows/WindowOpeners.h"

namespace {

constexpr float kBarSeconds = 0.6f;
constexpr float kCoinBarSeconds = 1.0f;
constexpr float kCoinBarDelay = 0.5f;
constexpr float kNextDelay = 0.5f;
constexpr int kUpdateEveryMs = 500;

std::string LvText(int lv) {
    return LgeLib::Lv[AppParam::Lge()] + std::to_string(lv);
}

// Pays the coins about to fly in, with the result's mark that nothing more is owed, as one
// write committed before the flight.
void PayCoins(int amount, const std::string& why) {
    if (amount > 0) {
        MyData::SetCoinUnseen(amount);
        AnalyseUtils::Event("GET_COIN", why + std::to_string(amount));
    }
    PendingResult::Paid();
    TaskMgr::CommitPayment();
}

// Calls the entry of another window's module, or says once per call that it is not there.
template <class F, class... Args>
bool CallLink(const F& link, const char* what, Args&&... args) {
    if (!link) {
        engine::Log::Warning(std::string("GameOverWnd: no ") + what + " in this build");
        return false;
    }
    link(std::forward<Args>(args)...);
    return true;
}

}  // namespace

GameOverWnd::GameOverWnd() : UIBase<GameOverWnd>("GameOverWnd") {}

GameOverWnd::~GameOverWnd() = default;

void GameOverWnd::Construct() {
    _LoseCoin = ui::Get<ui::GProgressBar>(Wnd, "loseCoin");
    _TimeCoin = ui::Get<ui::GProgressBar>(Wnd, "timeCoin");
    _StarCoin = ui::Get<ui::GProgressBar>(Wnd, "starCoin");
    _TimeCom = ui::Get<ui::GButton>(Wnd, "timeCom");
    _StarCom = ui::Get<ui::GButton>(Wnd, "starCom");
    _Bar = ui::Get<ui::GProgressBar>(Wnd, "bar");
    _LvLab = ui::Get<ui::GTextField>(Wnd, "lvLab");
    _Status = ui::GetController(Wnd, "Status");
    _Lvbtn = ui::Get<ui::GButton>(Wnd, "lvbtn");

    taskBtn = ui::Bind<ui::GButton>(Wnd, "starBtn", [this] { TaskDetour(); });
    _Red = ui::GetController(taskBtn, "red");
    homeBtn = ui::Bind<ui::GButton>(Wnd, "homeBtn", [this] { OnHome(); });
    phbBtn = ui::Bind<ui::GButton>(Wnd, "phbBtn",
                                   [] { CallLink(WindowLinks::Get().leaderboard, "leaderboard"); });
    _NextBtn = ui::Bind<ui::GButton>(Wnd, "NextBtn", [this] { Close(); });
    _LookAdsBtn = ui::Bind<ui::GButton>(Wnd, "LookAdsBtn", [this] { LookAds(); });
    _Closebtn = ui::Bind<ui::GButton>(Wnd, "closebtn", [this] { Close(); });
    _ShareBtn =
        ui::Bind<ui::GButton>(Wnd, "shareBtn", [] { CallLink(WindowLinks::Get().share, "share"); });

    _NextLv = ImgMgr::GetNextLv();
    if (_Lvbtn != nullptr) {
        _Lvbtn->title(LvText(_NextLv));
    }
    // Sets the red dot and the video button right away instead of leaving them as designed until
    // the first timer tick.
    Update(0, 0);
    _taskRed = AddUpdateTimer(kUpdateEveryMs);
}

void GameOverWnd::TaskDetour() {
    const auto& tasks = WindowLinks::Get().tasksOnGameOver;
    if (!tasks) {
        engine::Log::Warning("GameOverWnd: no task window in this build");
        return;
    }
    Hide();
    // The way back uses the base's Show without arguments, so the result is not set up again and
    // _CoinNum does not grow a second time.
    tasks(life().Guard([this] { Show(); }));
}

void GameOverWnd::Update(int /*t1*/, float /*t2*/) {
    if (_Red != nullptr) {
        const auto& red = HomeServices::Get().taskRedDot;
        _Red->selectedIndex(red && red() ? 1 : 0);
    }
    if (_LookAdsBtn != nullptr) {
        _LookAdsBtn->enabled(TeskUtilsAds::CanLookVideo());
    }
}

int GameOverWnd::GetDoubleNum() const {
    // Saturating: a reward is never near the limit, but the doubling must not wrap.
    const long long doubled = 2LL * _CoinNum;
    // A reward of 30 doubles to 60 and is raised to 120, while 75 gives 150. The upper bound fits
    // an int, so the cast loses nothing.
    return static_cast<int>(std::clamp<long long>(doubled, kDoubleMinimum, 1'000'000'000LL));
}

std::string GameOverWnd::SpokenTitle() const {
    // One sentence, not the shown title and label run together ("YOU WIN! LEVEL: 2").
    const std::string level = std::to_string(level_);
    return won_ ? narration::Words("你赢了第{0}关，{1}颗星", {level, std::to_string(stars_)})
                : narration::Words("你输了第{0}关", {level});
}

void GameOverWnd::HoldWin(int starNum, int time) {
    // Uses the same formulas as Show: 45 stars give 45 / 4 = 11 and 80 seconds give 80 / 5 = 16,
    // so 27 coins are held.
    PendingResult::Hold(ImgMgr::_MaxLv, true, StarCoins(starNum) + TimeCoins(time));
}

void GameOverWnd::Show(bool isWin, int starNum, int time) {
    const int n = GameCtrl::inst().GetAllPassNum();
    if (isWin) {
        AnalyseUtils::FinishLevel(n);
    } else {
        AnalyseUtils::FailLevel(n);
    }
    won_ = isWin;
    stars_ = starNum;
    level_ = n;
    WindowBase::Show();
    const std::string lge = AppParam::Lge();
    // The level logic stored the board, with its clock's pace, before the result opened.
    const bool calm = PlayerPrefsMgr::GetInt(Keys::BoxCalm) == 1;
    if (_LvLab != nullptr) {
        // The level that was played, won or lost.
        _LvLab->text(LvText(n));
    }
    if (Wnd == nullptr) {
        return;
    }
    Wnd->text(isWin ? LgeLib::YOUWIN[lge] : LgeLib::YOU_CLOSE[lge]);
    if (ui::Controller* panelStatus = ui::GetController(Wnd, "dipanel.status")) {
        panelStatus->selectedIndex(isWin ? 2 : 7);
    }
    if (_Status != nullptr) {
        _Status->selectedIndex(isWin ? 0 : 1);
    }
    if (_Bar != nullptr) {
        _Bar->max(_NextLv);
        _Bar->value(ImgMgr::_MaxLv - 1);
    }

    if (isWin) {
        if (_Bar != nullptr) {
            _Bar->TweenValue(ImgMgr::_MaxLv, kBarSeconds)
                .OnComplete([this, life = std::weak_ptr<void>(life())] {
                    if (life.expired() || std::lround(_Bar->value()) != std::lround(_Bar->max())) {
                        return;
                    }
                    CallLink(WindowLinks::Get().unlock, "unlock window",
                             ThemeIconName(ImgMgr::GetIndex()));
                });
        }
        LihuaLuoxia();
        if (_StarCom != nullptr) {
            _StarCom->title(std::to_string(starNum));
        }
        if (_TimeCom != nullptr) {
            _TimeCom->title(std::to_string(time));
            // A level played on a calmer clock shows the tortoise in place of the clock.
            _TimeCom->icon(calm ? "ui://Game/icon_calm" : "ui://Game/icon_clock");
        }
        const int a = StarCoins(starNum);
        const int c = TimeCoins(time);
        ui::GRoot& root = ui::GRoot::inst();
        root.touchable(false);
        if (_StarCoin != nullptr) {
            _StarCoin->max(a);
            _StarCoin->TweenValue(a, kCoinBarSeconds).SetDelay(kCoinBarDelay).OnComplete([] {
                ui::GRoot::inst().touchable(true);
            });
        } else {
            root.touchable(true);
        }
        if (_TimeCoin != nullptr) {
            _TimeCoin->max(c);
            _TimeCoin->TweenValue(c, kCoinBarSeconds).SetDelay(kCoinBarDelay);
        }
        _CoinNum += a + c;
    } else {
        _CoinNum += 1;
        if (_LoseCoin != nullptr) {
            _LoseCoin->max(1);
            _LoseCoin->value(1);
        }
        if (ui::GObject* panel = Wnd->FindChild("dipanel")) {
            panel->text("YOU LOSE!");
        }
    }
    SoundManager::PlayClip(isWin ? "胜利" : "失败", 1);
    // Levels played on a calmer clock stay out of the leaderboard.
    if (!calm) {
        MyData::PbhSync(ImgMgr::_MaxLv);
    }
    if (_LookAdsBtn != nullptr) {
        _LookAdsBtn->title("x" + std::to_string(GetDoubleNum()));
    }
    // Counted and paid when the player leaves this window; until then the store holds the
    // result, so a game closed on it still gets the level and the coins.
    PendingResult::Hold(ImgMgr::_MaxLv, isWin, _CoinNum);
}

void GameOverWnd::LihuaLuoxia() {
    // One firework per window: the pointer is kept until LastStep returns it to the pool, and a
    // second call must not overwrite it.
    if (_louyan != nullptr) {
        return;
    }
    if (auto* firework = static_cast<Firework*>(PoolsMgr::Get(PoolType::Firework))) {
        _louyan = firework->SetValue();
    }
}

ui::Vec2 GameOverWnd::CoinStart() const {
    const ui::GRoot& root = ui::GRoot::inst();
    // Goes through screen coordinates because offxy is taken in the root's space and the flight
    // needs the window's. Both callers have checked Wnd before they come here.
    return screen::ScreenToLocal(root.LocalToGlobal(AppParam::offxy), Wnd);
}

void GameOverWnd::LookAds() {
    const int doubled = GetDoubleNum();
    TeskUtilsAds::OnShowVideo(
        [this, life = std::weak_ptr<void>(life()), paid = paid_, doubled](bool ok) {
            if (!ok) {
                return;
            }
            // What the doubled reward still owes after what this window paid already.
            const int rest = std::max(0, doubled - *paid);
            *paid += rest;
            PayCoins(rest, "结算界面看视频:");
            if (life.expired() || closed_ || Wnd == nullptr) {
                MyData::CoinsLanded(rest);
                return;
            }
            _CoinNum = 0;
            UIUtils::ShowCoin(
                [this, life, rest] {
                    MyData::CoinsLanded(rest);
                    if (!life.expired() && !closed_) {
                        Close();
                    }
                },
                CoinStart(), Wnd);
        });
}

void GameOverWnd::close(ui::EventContext* /*context*/) {
    if (closed_) {
        return;
    }
    closed_ = true;
    StopUpdates();
    if (_CoinNum == 0 || Wnd == nullptr) {
        LastStep();
        return;
    }
    // Counted as paid from now on: a video's late answer pays only what is left over.
    const int amount = _CoinNum;
    *paid_ += amount;
    _CoinNum = 0;
    PayCoins(amount, "结算界面过关奖励 :");
    UIUtils::ShowCoin(
        [this, life = std::weak_ptr<void>(life()), amount] {
            MyData::CoinsLanded(amount);
            if (!life.expired()) {
                LastStep();
            }
        },
        CoinStart(), Wnd);
}

void GameOverWnd::StopUpdates() {
    if (_taskRed) {
        _taskRed->Destroy();
        _taskRed.reset();
    }
}

void GameOverWnd::LastStep() {
    WindowBase::close(nullptr);
    if (_louyan != nullptr) {
        PoolsMgr::Reset(_louyan);
        _louyan = nullptr;
    }
    // The window is gone by then: what follows holds only what it needs.
    const bool home = _ishome;
    const int outcome = _Status != nullptr ? _Status->selectedIndex() : 0;
    ui::GRoot::inst().timers().CallLaterUnbound(kNextDelay, [home, outcome] {
        if (home) {
            // A level won is passed whichever way the player leaves its result: home from a
            // win must not make the player win it again.
            if (outcome == 0) {
                GameCtrl::inst().PassLv();
            }
            PendingResult::Clear();
            PlayerPrefsMgr::Commit();
            GameCtrl::inst().Close();
            MainWnd::Instance().Show();
        } else {
            NextFor(outcome);
        }
    });
}

void GameOverWnd::Next() {
    NextFor(_Status != nullptr ? _Status->selectedIndex() : 0);
}

void GameOverWnd::NextFor(int outcome) {
    if (ImgMgr::_MaxLv < kInterstitialFromLv || TeskUtilsAds::inst() == nullptr ||
        TeskUtilsAds::IsShowingAd()) {
        // Without an ad manager no answer would ever come; and while a video still plays (its
        // window closed under it) a request would take the place of the video's answer.
        UpdateLv(outcome);
        return;
    }
    // The answer's value is ignored: the game goes on whether or not the interstitial was shown.
    TeskUtilsAds::OnShowInterstitial([outcome](bool) { UpdateLv(outcome); });
}

void GameOverWnd::UpdateLv(int selectIndex) {
    if (selectIndex == 0) {
        GameCtrl::inst().NextLv();
    } else {
        GameCtrl::inst().ReStart();
    }
    PendingResult::Clear();
    // The level counted and its result cleared, as one write.
    PlayerPrefsMgr::Commit();
    CallLink(WindowLinks::Get().ratingPrompt, "rating prompt");
}

void GameOverWnd::OnHome() {
    // Set before Close, which can reach LastStep immediately when no coins are due, and LastStep
    // copies the flag.
    _ishome = true;
    PlaySound(kButtonSound);
    Close();
}
