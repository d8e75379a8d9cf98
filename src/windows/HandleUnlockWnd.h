#pragma once

#include <functional>

#include "windows/UIBase.h"

namespace ui {
class GButton;
class GRichTextField;
class GTextField;
}  // namespace ui

// The confirmation before a theme is bought with coins: its price in red and the buy button.
// With too few coins the dialog says so in place of the price, then the shop opens and the
// dialog stays.
class HandleUnlockWnd : public UIBase<HandleUnlockWnd> {
  public:
    HandleUnlockWnd();

    // Fills in the dialog for a theme freed at level lv that costs coin coins; cb runs once after
    // the coins have been paid.
    void Show(int coin, int lv, std::function<void()> cb);
    using WindowBase::Show;
    // The buy button.
    void OnOpen();

    ui::GTextField* _tipLab = nullptr;
    ui::GRichTextField* _descLab = nullptr;
    ui::GButton* _OpenBtn = nullptr;
    int _CoinNum = 0;
    std::function<void()> _CallBack;

    // How long the notice of too few coins stands before the shop opens.
    static constexpr float kShortNoticeSeconds = 1.4F;

  protected:
    void Construct() override;

  private:
    void ShowShortOfCoins();
    void ShowNotice(bool shortOfCoins);

    ui::GTextField* _shortLab = nullptr;
    bool _shortPending = false;
};
