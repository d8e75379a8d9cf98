#pragma once

#include <algorithm>
#include <memory>

#include "windows/UIBase.h"

namespace Tesk::Time {
class TimeEvent;
}

namespace ui {
class GButton;
class GComponent;
}  // namespace ui

// The shop: a rewarded video pays kVideoCoins. While it is open the bottom banner is hidden (and
// a revive countdown holds, WindowLinks::shopOpen).
//
// The class also keeps the online gift's counter and the amounts derived from it: the gift of a
// run grows by 5 coins from 35 with each one claimed, up to 60.
class ShopWnd : public UIBase<ShopWnd> {
  public:
    static constexpr int kVideoCoins = 120;
    static constexpr int kGiftBase = 35;
    static constexpr int kGiftStep = 5;
    static constexpr int kGiftSteps = 5;

    ShopWnd();
    ~ShopWnd() override;

    void Update(int t1, float t2) override;
    // The free item's page too.
    void InitLanguage() override;
    void OnFree();

    // Online gifts claimed since the application started.
    static inline int _jiao = 0;
    static int LeiJiao() { return std::min(_jiao, kGiftSteps); }
    static void LeiJiao(int value) { _jiao = value; }
    // The gift due now, and the one after it.
    static int LeiJiaoCoin() { return LeiJiao() * kGiftStep + kGiftBase; }
    static int LeiJiaoNext() { return std::min(_jiao + 1, kGiftSteps) * kGiftStep + kGiftBase; }

    std::shared_ptr<Tesk::Time::TimeEvent> _Update;
    ui::GButton* _FreeBtn = nullptr;
    ui::GComponent* _FreeItem = nullptr;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    void Init();
};
