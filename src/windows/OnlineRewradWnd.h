#pragma once

#include "windows/UIBase.h"

namespace ui {
class GTextField;
}

// The online gift: ShopWnd::LeiJiaoCoin coins, or four times as many after a rewarded video.
// Every way of closing it claims the plain gift. The online reward controller makes it with
// Create() and keeps it.
class OnlineRewradWnd : public UIBase<OnlineRewradWnd> {
  public:
    static constexpr int kVideoFactor = 4;

    OnlineRewradWnd();
    ~OnlineRewradWnd() override;

    void OnClaim();
    void OnDoubleClaim();
    void Close() override;
    void ClosePanel() override;
    // The amounts, in the current language.
    void InitLanguage() override;

  protected:
    void Construct() override;

  private:
    // Flies the coins, then pays amount and closes; the closing plays the button sound with it.
    void Pay(int amount, const char* event, bool withSound);
    bool paying_ = false;
    ui::GTextField* _descLab = nullptr;
    ui::GTextField* _title = nullptr;
};
