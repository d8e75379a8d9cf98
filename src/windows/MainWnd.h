#pragma once

#include <memory>

#include "platform/ui/Types.h"
#include "windows/UIBase.h"

namespace ui {
class Controller;
class GButton;
class GTextField;
}  // namespace ui

class IOnlineReward;

// The home screen: the play button, the level caption, the coin display and the buttons to the
// themes, tasks, leaderboard, online gift, settings and exit. Building it makes the puzzle
// controller the current game mode. The entry component drives its Update every frame while it
// exists, shown or hidden.
class MainWnd : public UIBase<MainWnd> {
  public:
    MainWnd();
    ~MainWnd() override;

    void Show() override;
    void InitLanguage() override;
    void Update(int t1, float t2) override;

    // Where a coin flight ends inside component (the root when none): the coin icon's middle in
    // its local coordinates. See windows/ScreenSpace.h for why no offset is added.
    static ui::Vec2 GoldPos(const ui::GObject* component);

    void OnSetting();
    void Img();
    void Login();

    // Seconds between two pulses of the themes button, and between two counted online minutes.
    static constexpr float kPulseEvery = 26;
    static constexpr float kMinuteEvery = 60;

    std::unique_ptr<IOnlineReward> _OnlineReward;
    ui::GButton* _imgBtn = nullptr;
    float _Time = 0;
    float _OneMinTime = 0;
    // The coin icon's middle in screen coordinates.
    static inline ui::Vec2 _CoinPos{};
    ui::Transition* _Show = nullptr;
    ui::GButton* taskBtn = nullptr;
    ui::Controller* _Red = nullptr;
    ui::GTextField* _MaxLabel = nullptr;
    ui::GButton* _phbBtn = nullptr;

    // The game clock in seconds: time since the start. Tests set it; the entry component feeds
    // it from the frame loop.
    static void GameClock(float seconds) { clock_ = seconds; }
    static float GameClock() { return clock_; }

  protected:
    void Construct() override;

  private:
    void RefreshRedDot();
    static inline float clock_ = 0;
};
