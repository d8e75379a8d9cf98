#pragma once

#include <functional>
#include <memory>

#include "windows/UIBase.h"

namespace ui {
class GButton;
class GTextField;
}  // namespace ui

// The revive offer when a level's clock has run out or a bomb tile has exploded: a rewarded video
// brings the player back, a ten-second countdown ends the offer. The countdown stands still while
// the shop is open or a video plays. A tap on the background does nothing.
class ContinueWnd : public UIBase<ContinueWnd> {
  public:
    ContinueWnd();
    ~ContinueWnd() override;

    static constexpr int kCountdownMs = 10000;
    // The vertical shift of the countdown when the bomb text takes its place.
    static constexpr float kBomShift = 55;

    using WindowBase::Show;
    // time: the level's full time budget in ms; b hears once, when the window closes, true when
    // the level is over (no revive) and false when the player revived.
    void Show(bool isBom, int time, std::function<void(bool)> b);

    void OnBuy();
    // Stops the countdown and tells the caller.
    void _Close();

    void ClosePanel() override {}
    void Update(int t1, float t2) override;

    ui::GButton* continueBtn = nullptr;
    bool isOverUI = true;
    ui::GTextField* timeLabel = nullptr;
    std::shared_ptr<Tesk::Time::TimeEvent> _TimeEvent;
    std::function<void(bool)> cb;
    int sumTime = kCountdownMs;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    bool closed_ = false;
};
