#pragma once

#include <string>

#include "windows/UIBase.h"

namespace ui {
class GLoader;
}

// The notice that the level just won has freed a theme, with its icon, and the way to the theme
// list. Opening it counts one theme unlock for the tasks.
class UnlockWnd : public UIBase<UnlockWnd> {
  public:
    UnlockWnd();

    // Shows the notice with the package item named title as the icon ("tj_4").
    void Show(const std::string& title);
    using WindowBase::Show;

    ui::GLoader* _ICon = nullptr;

  protected:
    void Construct() override;

  private:
    void GoToThemes();
};
