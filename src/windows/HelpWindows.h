#pragma once

#include "platform/ui/GComponent.h"
#include "platform/ui/WindowKit.h"
#include "windows/UIBase.h"

// The explanation shown the first time a bomb tile appears, and the help panel of the board
// screen. Both are their designed content and close through their button or the background.
class BomTipWnd : public UIBase<BomTipWnd> {
  public:
    BomTipWnd() : UIBase<BomTipWnd>("BomTipWnd") {}

  protected:
    // The base closes through them; the design must have both.
    void Construct() override {
        ui::Get<ui::GButton>(Wnd, "close_btn");
        ui::Get(Wnd, "close_panel");
    }
};

class TipsWnd : public UIBase<TipsWnd> {
  public:
    TipsWnd() : UIBase<TipsWnd>("TipsWnd") {}

  protected:
    void Construct() override {
        ui::Get<ui::GButton>(Wnd, "close_btn");
        ui::Get(Wnd, "close_panel");
    }
};
