#pragma once

#include <memory>
#include <string>

#include "economy/GiftPorts.h"

namespace ui {
class GButton;
class Transition;
}  // namespace ui

// The gift button of the home screen: it counts 15 minutes down on the game clock from the moment
// it was built (and again from each press of the ready button), shows what is left on the button,
// wobbles when the gift is ready, and then opens the online gift window (OnlineGiftLinks makes
// it).
class OnlineReward final : public IOnlineReward {
  public:
    static constexpr int kWaitSeconds = 900;

    explicit OnlineReward(ui::GButton* button);
    ~OnlineReward() override;
    OnlineReward(const OnlineReward&) = delete;
    OnlineReward& operator=(const OnlineReward&) = delete;

    void Update(int tick) override;

    // "HH:MM:SS" of remaining seconds (at least 0).
    static std::string Label(int remaining);

    // The Unix second (TimeMgr::sTimestamp) the countdown started at.
    int _Time = 0;
    // The remaining seconds last shown; -1 before the first update.
    int _diff = -1;
    static inline std::string _TimeLab;
    ui::GButton* libao_btn = nullptr;
    std::unique_ptr<IOnlineRewradWnd> _OnlineRewradWnd;
    ui::Transition* _Show = nullptr;

  private:
    void SetTime();
    void OnReward();
};
