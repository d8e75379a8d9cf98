#pragma once

#include <memory>

#include "platform/ui/Types.h"
#include "windows/UIBase.h"

class Firework;

namespace ui {
class Controller;
class GButton;
class GProgressBar;
class GTextField;
}  // namespace ui

// The result of a level: won or finally lost. It shows the outcome and the coin reward (stars and
// seconds left on a win, one coin on a loss), offers to double the reward for a rewarded video,
// pays it with a coin flight and then starts the next level, restarts the level, or goes home.
// A tap on the background does nothing: the player leaves by one of the buttons.
class GameOverWnd : public UIBase<GameOverWnd> {
  public:
    GameOverWnd();
    ~GameOverWnd() override;

    using WindowBase::Show;
    // time: whole seconds left on the level clock (0 on a loss).
    void Show(bool isWin, int starNum, int time);

    // The reward a video pays instead of the plain one: twice it, and never less than this.
    static constexpr int kDoubleMinimum = 120;
    // From this level on a result leads on through an interstitial.
    static constexpr int kInterstitialFromLv = 5;

    static int StarCoins(int starNum) { return starNum / 4; }
    static int TimeCoins(int time) { return time <= 60 ? time / 10 : time / 5; }
    int GetDoubleNum() const;
    // Keeps a level won with these stars and seconds left as its result would, before the result
    // shows.
    static void HoldWin(int starNum, int time);

    void LookAds();
    void OnHome();
    void Next();
    // 0: the level was won (the next one starts), 1: lost (it starts again).
    static void UpdateLv(int selectIndex);
    void LastStep();
    void LihuaLuoxia();

    void ClosePanel() override {}
    void Update(int t1, float t2) override;
    // Speech: won or lost, the level and, for a win, the stars.
    std::string SpokenTitle() const override;

    ui::GProgressBar* _LoseCoin = nullptr;
    ui::GProgressBar* _TimeCoin = nullptr;
    ui::GProgressBar* _StarCoin = nullptr;
    ui::GButton* _TimeCom = nullptr;
    ui::GButton* _StarCom = nullptr;
    ui::GProgressBar* _Bar = nullptr;
    ui::GTextField* _LvLab = nullptr;
    ui::Controller* _Status = nullptr;
    ui::GButton* _NextBtn = nullptr;
    ui::GButton* _LookAdsBtn = nullptr;
    ui::GButton* _Closebtn = nullptr;
    ui::GButton* _Lvbtn = nullptr;
    ui::GButton* phbBtn = nullptr;
    ui::GButton* taskBtn = nullptr;
    ui::GButton* homeBtn = nullptr;
    ui::GButton* _ShareBtn = nullptr;
    bool _ishome = false;
    int _NextLv = 0;
    Firework* _louyan = nullptr;
    std::shared_ptr<Tesk::Time::TimeEvent> _taskRed;
    ui::Controller* _Red = nullptr;
    int _CoinNum = 0;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    void TaskDetour();
    void StopUpdates();
    // Where the coins of this window start their flight, in its own coordinates.
    ui::Vec2 CoinStart() const;
    static void NextFor(int outcome);

    // The coins this window has put into the wallet (or sent flying there) so far. A video's
    // answer may come after the window has gone: it then pays what the doubled reward still owes.
    std::shared_ptr<int> paid_ = std::make_shared<int>(0);
    bool closed_ = false;
    // The result shown, for SpokenTitle.
    bool won_ = false;
    int stars_ = 0;
    int level_ = 0;
};
