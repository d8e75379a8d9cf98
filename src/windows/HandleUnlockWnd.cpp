/*
 * Runs a purchase dialog from its texts to the payment. Show with a price stores the price and
 * callback and fills in the labels, but does not open the window; that is left to the inherited
 * Show. A tap on the button charges the stored price: success runs the callback and closes,
 * refusal swaps the price for a notice until a delayed call restores it and opens the shop.
 */
#include "windows/HandleUnlockWnd.h"

#include <string>
#include <utility>

#include "economy/MyData.h"
#include "foundation/LgeLib.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "windows/WindowOpeners.h"

HandleUnlockWnd::HandleUnlockWnd() : UIBase<HandleUnlockWnd>("HandleUnlockWnd") {}

void HandleUnlockWnd::Construct() {
    _tipLab = ui::Get<ui::GTextField>(Wnd, "tipLab");
    _descLab = ui::Get<ui::GRichTextField>(Wnd, "descLab");
    _shortLab = ui::Get<ui::GTextField>(Wnd, "shortLab");
    _OpenBtn = ui::Bind<ui::GButton>(Wnd, "openbtn", [this] { OnOpen(); });
}

void HandleUnlockWnd::Show(int coin, int lv, std::function<void()> cb) {
    _CallBack = std::move(cb);
    _CoinNum = coin;
    const std::string& lge = AppParam::Lge();
    if (_tipLab != nullptr) {
        _tipLab->text(LgeLib::Format(LgeLib::UnlockTips[lge], {std::to_string(lv)}));
    }
    if (_descLab != nullptr) {
        _descLab->text(LgeLib::Format(LgeLib::UnlockDesc[lge],
                                      {"[color=#ff0000]" + std::to_string(coin) + "[/color]"}));
    }
}

void HandleUnlockWnd::ShowShortOfCoins() {
    // A second tap while the notice stands adds no second shop.
    if (_shortPending) {
        return;
    }
    if (_shortLab == nullptr) {
        WindowOpeners::Open(WindowOpeners::kShop);
        return;
    }
    _shortPending = true;
    ShowNotice(true);
    Wnd->DelayedCall(kShortNoticeSeconds, [this] {
        _shortPending = false;
        ShowNotice(false);
        WindowOpeners::Open(WindowOpeners::kShop);
    });
}

void HandleUnlockWnd::ShowNotice(bool shortOfCoins) {
    if (_shortLab != nullptr) {
        _shortLab->visible(shortOfCoins);
    }
    if (_descLab != nullptr) {
        _descLab->visible(!shortOfCoins);
    }
}

void HandleUnlockWnd::OnOpen() {
    // A tap that reaches the button while the dialog closes after a purchase pays nothing more.
    if (closing() || Wnd == nullptr) {
        return;
    }
    // A refusal leaves _CallBack and _CoinNum as they are, so the player can come back from the
    // shop and tap again.
    if (!MyData::Unlock(_CoinNum)) {
        PlaySound(kButtonSound);
        ShowShortOfCoins();
        return;
    }
    if (_CallBack) {
        // Moved out and emptied before the call, so the callback runs once and may itself call
        // Show with a new one without losing it.
        auto callback = std::move(_CallBack);
        _CallBack = nullptr;
        callback();
    }
    Close();
}
