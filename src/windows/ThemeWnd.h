#pragma once

#include <functional>

#include "platform/ui/Types.h"
#include "windows/UIBase.h"

namespace ui {
class GButton;
class GList;
class GObject;
}  // namespace ui

// The theme list: every tile theme in slot order, locked ones with the level that frees them and
// a tap to buy them, free ones switched on and off for the draw of new boards. At least
// ImgMgr::kMinInUse themes stay in use. The window's coin display is where coins fly while it
// exists.
class ThemeWnd : public UIBase<ThemeWnd> {
  public:
    ThemeWnd();

    // Where a coin flight ends inside component (the root when none): the coin icon's middle in
    // its local coordinates (see windows/ScreenSpace.h for why no offset is added).
    static ui::Vec2 GoldPos(const ui::GObject* component);

    // Stores the theme state.
    using WindowBase::Update;
    void Update();

    // The item renderer of the list; public for the list's and the tests' use.
    void RenderItem(int index, ui::GObject* item);

    // Called once, when the window starts closing.
    std::function<void()> _CallBack;
    // The coin icon's middle in screen coordinates.
    static inline ui::Vec2 _CoinPos{};
    ui::GList* _List = nullptr;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    void Init();
    void Toggle(int index, ui::GButton* item);
    void Buy(int index, int lv);
    void ShowTip();
};
