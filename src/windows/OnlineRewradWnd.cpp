#include "windows/OnlineRewradWnd.h"

#include <string>

#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/UIUtils.h"
#include "foundation/LgeLib.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "services/TeskUtilsAds.h"
#include "windows/ShopWnd.h"

OnlineRewradWnd::OnlineRewradWnd() : UIBase<OnlineRewradWnd>("OnlineRewradWnd") {}

OnlineRewradWnd::~OnlineRewradWnd() = default;

void OnlineRewradWnd::Construct() {
    ui::Bind<ui::GButton>(Wnd, "DoubleClaimBtn", [this] { OnDoubleClaim(); });
    ui::Bind<ui::GButton>(Wnd, "ClaimBtn", [this] { OnClaim(); });
    _descLab = ui::Get<ui::GTextField>(Wnd, "descLab");
    _title = ui::Get<ui::GTextField>(Wnd, "title");
    InitLanguage();
}

void OnlineRewradWnd::InitLanguage() {
    UIBase<OnlineRewradWnd>::InitLanguage();
    if (_descLab != nullptr) {
        _descLab->text(LgeLib::Format(LgeLib::NextCoin[AppParam::Lge()],
                                      {std::to_string(ShopWnd::LeiJiaoNext())}));
    }
    if (_title != nullptr) {
        _title->text("x" + std::to_string(ShopWnd::LeiJiaoCoin()));
    }
}

void OnlineRewradWnd::ClosePanel() {
    // The close button and the background claim the gift too.
    ui::ReplaceClick(close_btn, [this] { Close(); });
    ui::OnClick(close_panel, [this] { Close(); });
}

void OnlineRewradWnd::Close() {
    Pay(ShopWnd::LeiJiaoCoin(), "在线礼包:", true);
}

void OnlineRewradWnd::OnClaim() {
    Close();
}

void OnlineRewradWnd::OnDoubleClaim() {
    PlaySound(kButtonSound);
    if (paying_) {
        return;
    }
    // The window may have gone when the video ends (the gift button's controller replaced it):
    // the coins are paid all the same.
    TeskUtilsAds::OnShowVideo([life = life().token(), this](bool ok) {
        if (!ok) {
            return;
        }
        const int amount = ShopWnd::LeiJiaoCoin() * kVideoFactor;
        if (life.expired() || Wnd == nullptr) {
            MyData::SetCoin(amount);
            AnalyseUtils::Event("GET_COIN", "在线礼包 看了视频:" + std::to_string(amount));
            ShopWnd::LeiJiao(ShopWnd::LeiJiao() + 1);
            TaskMgr::CommitPayment();
            return;
        }
        Pay(amount, "在线礼包 看了视频:", false);
    });
}

void OnlineRewradWnd::Pay(int amount, const char* event, bool withSound) {
    // One gift per window, however many ways of closing are tapped during the flight.
    if (paying_ || Wnd == nullptr) {
        return;
    }
    paying_ = true;
    // Paid and committed now; the displays count the coins when they land.
    MyData::SetCoinUnseen(amount);
    AnalyseUtils::Event("GET_COIN", event + std::to_string(amount));
    ShopWnd::LeiJiao(ShopWnd::LeiJiao() + 1);
    TaskMgr::CommitPayment();
    UIUtils::ShowCoin(
        [life = life().token(), this, amount, withSound] {
            MyData::CoinsLanded(amount);
            // The coin also lands when the window is disposed under it: nothing left to close.
            if (life.expired() || Wnd == nullptr || Wnd->isDisposed()) {
                return;
            }
            if (withSound) {
                UIBase<OnlineRewradWnd>::Close();
            } else {
                close(nullptr);
            }
        },
        Wnd->RootToLocal(AppParam::offxy), Wnd);
}
