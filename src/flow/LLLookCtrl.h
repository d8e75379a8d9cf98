#pragma once

#include <array>
#include <functional>
#include <memory>

#include "flow/AnalyticsReports.h"
#include "flow/CtrlMgr.h"
#include "flow/GRootTouch.h"
#include "flow/SoundManagerPlayer.h"
#include "flow/ThemeProgress.h"
#include "flow/TimerDelayedCalls.h"
#include "puzzle/LLLookModel.h"
#include "puzzle/LevelPorts.h"

class ILLLookWnd;
class LLLookLogic;
class UI;

// The board screen as the controller needs it: shown and hidden through UI, driven by the level
// logic through ILLLookWnd. Both usually point at the same window.
struct BoardScreen {
    UI* ui = nullptr;
    ILLLookWnd* wnd = nullptr;
};

// The controller of the connect puzzle: owns the level logic and the three board presets, picks
// the preset of each level and feeds the logic its clock steps.
class LLLookCtrl : public CtrlMgr {
  public:
    LLLookCtrl();
    ~LLLookCtrl() override;

    bool isGuide = false;
    std::unique_ptr<LLLookLogic> _Logic;
    std::array<LLLookModel, 3> _Model;

    // The per-frame step registered with the timer manager; tick in whole 16 ms steps.
    void Update(int tick, float f);

    UI* _UICtrl() override;
    void Show() override { Show(false); }
    void Show(bool restart);
    void ReStart() override { Show(true); }
    void NextLv() override;
    void PassLv() override;
    void Close() override;
    int GetAllPassNum() override;

    // The level after lv; the last level of the range is played again rather than counted past.
    static int NextLevel(int lv);
    // Index into _Model of the preset level lv is played on.
    static int PresetIndex(int lv);

    // The board screen, created by the provider on first use.
    void SetScreenProvider(std::function<BoardScreen()> provider);
    // The windows, effects and services the level logic calls. Empty delayed-call, sound, touch,
    // analytics and progress ports are filled with calls on the timer manager, the sound table, the
    // toolkit's root, the analytics gateway and the tile themes.
    void SetPorts(const LevelPorts& ports);

  private:
    BoardScreen& Screen();

    std::function<BoardScreen()> screenProvider_;
    BoardScreen screen_;
    bool screenMade_ = false;
    TimerDelayedCalls timerCalls_;
    SoundManagerPlayer sounds_;
    GRootTouch touch_;
    AnalyticsReports analytics_;
    ThemeProgress progress_;
    // Expires with the controller, so the timer registration, which is never removed, falls
    // silent instead of calling a controller that is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
