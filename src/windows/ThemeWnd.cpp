/*
 * Lists the tile themes and lets the player unlock them or switch them in and out of use.
 * RenderItem reads each theme's state from ImgMgr and gives its button one of two actions, Buy or
 * Toggle. Both write the change back to ImgMgr and save it. Closing runs the callback left in
 * _CallBack by whoever opened the list.
 */
#include "windows/ThemeWnd.h"

#include <string>
#include <utility>

#include "flow/ImgMgr.h"
#include "foundation/LgeLib.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "windows/HandleUnlockWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/ThemeIcon.h"

namespace {

// The coin position is static and would otherwise outlast the window it was measured in.
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { ThemeWnd::_CoinPos = {}; });

}  // namespace

ThemeWnd::ThemeWnd() : UIBase<ThemeWnd>("ThemeWnd") {}

void ThemeWnd::Construct() {
    InitCoin();
    if (_CoinBtn != nullptr) {
        _CoinBtn->SetRenderLayerDeep(AppParam::CoinTopLayer);
        // Measured here for GoldPos, which converts it from screen coordinates for a given
        // component.
        CoinIconMiddle(_CoinPos);
    }
    // Checked before the list is drawn, so a damaged save shows what the draw will use.
    ImgMgr::KeepEnoughInUse();
    Init();
}

void ThemeWnd::Init() {
    _List = ui::Get<ui::GList>(Wnd, "list");
    if (_List == nullptr) {
        return;
    }
    // Set before the count, since giving the list its count is what calls for rows to be drawn.
    _List->itemRenderer([this](int index, ui::GObject* item) { RenderItem(index, item); });
    _List->SetVirtual();
    _List->numItems(ImgMgr::_MaxNum());
}

void ThemeWnd::RenderItem(int index, ui::GObject* item) {
    auto* button = dynamic_cast<ui::GButton*>(item);
    if (button == nullptr || index < 0 || index >= ImgMgr::_MaxNum()) {
        return;
    }
    // Named after its slot, so scripts and tests reach a theme by path ("ThemeWnd/list/theme5").
    button->name("theme" + std::to_string(index));
    // Sort turns the list slot into a picture set number, which counts from 1.
    button->icon(ThemeIcon(ImgMgr::Sort[static_cast<std::size_t>(index)]));
    const int lv = ImgMgr::GetLv(index);
    const std::string& lge = AppParam::Lge();
    ui::Controller* status = ui::GetController(button, "status");
    // All three conditions are needed. With _MaxLv at 20, a theme of level 20 is locked and one of
    // level 19 is not; level 0 is never locked, and a status of 1 opens a theme whatever its
    // level.
    const bool locked = lv != 0 && lv >= ImgMgr::_MaxLv && ImgMgr::GetStatus(index) != 1;
    if (locked) {
        button->title(LgeLib::Lv[lge] + std::to_string(lv));
        if (status != nullptr) {
            status->selectedIndex(0);
        }
        if (auto* desc = ui::Get<ui::GTextField>(button, "unlockDesc")) {
            desc->text(LgeLib::UnlockTips[lge]);
        }
        // A locked theme is never shown in use, whatever the stored list says.
        button->selected(false);
        ui::ReplaceClick(button, [this, index, lv] { Buy(index, lv); });
    } else {
        button->title("");
        if (status != nullptr) {
            status->selectedIndex(1);
        }
        button->selected(ImgMgr::GetOpen(index) == 1);
        ui::ReplaceClick(button, [this, index, button] { Toggle(index, button); });
    }
}

void ThemeWnd::Toggle(int index, ui::GButton* item) {
    PlaySound(kButtonSound);
    // Refuses only to switch off a theme when no more than kMinInUse are in use; switching one on
    // always passes.
    if (ImgMgr::GetOpen(index) == 1 && ImgMgr::GetAllOpenNum() <= ImgMgr::kMinInUse) {
        ShowTip();
        return;
    }
    ImgMgr::SetOpen(index);
    // Read back from ImgMgr, so the mark follows the stored state.
    item->selected(ImgMgr::GetOpen(index) == 1);
    Update();
}

void ThemeWnd::ShowTip() {
    if (auto* tip = ui::Get<ui::GButton>(Wnd, "tip")) {
        tip->title(LgeLib::TIPS[AppParam::Lge()]);
    }
    if (ui::Transition* show = ui::GetTransition(Wnd, "showTip")) {
        // Stopped first so that a repeated tap plays the tip from its beginning.
        show->Stop(false, false);
        show->Play();
    }
}

void ThemeWnd::Buy(int index, int lv) {
    PlaySound(kButtonSound);
    // Read once, so the price shown and the price reported are the same.
    const int price = ImgMgr::GetOpenCoin(index);
    // The purchase holds only what it pays for: it completes even if this window has gone.
    HandleUnlockWnd::Instance().Show(price, lv, [index, price] {
        ImgMgr::SetStatus(index);
        // With the window gone only the redraw is skipped; the unlock is still set and saved.
        if (ThemeWnd* themes = ThemeWnd::Current(); themes != nullptr && themes->_List != nullptr) {
            themes->_List->numItems(ImgMgr::_MaxNum());
        }
        ImgMgr::Save();
        AnalyseUtils::Event("USE",
                            "购买主题-" + std::to_string(index) + ",:" + std::to_string(price));
    });
}

void ThemeWnd::Update() {
    ImgMgr::Save();
}

ui::Vec2 ThemeWnd::GoldPos(const ui::GObject* component) {
    return screen::ScreenToLocal(_CoinPos, component);
}

void ThemeWnd::close(ui::EventContext* context) {
    // Runs before the base class closes the window, and is cleared first so that it cannot run
    // twice.
    if (_CallBack) {
        auto callback = std::move(_CallBack);
        _CallBack = nullptr;
        callback();
    }
    UIBase<ThemeWnd>::close(context);
}
