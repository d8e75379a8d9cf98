#pragma once

#include "windows/UIBase.h"

namespace ui {
class GButton;
}

// The request to rate the game: its button opens the store page and closes the window a moment
// later; after that the request never comes again.
class GoodWnd : public UIBase<GoodWnd> {
  public:
    GoodWnd();
    ~GoodWnd() override;

    // Opens the store page and, when it opened, records that the player has rated.
    static void Good();

    static constexpr float kCloseDelay = 0.3f;

    ui::GButton* good_btn = nullptr;

  protected:
    void Construct() override;
};
