/*
 * Fills the hooks through which other windows reach the shop, the tip panels, the rating request
 * and the online gift. The hooks are lambdas, so no window is asked for until one of them runs.
 * The gift window goes through an adapter that gives its owner the small IOnlineRewradWnd
 * interface.
 */
#include "windows/ShopAndGiftsSetup.h"

#include <memory>

#include "economy/GoodMgr.h"
#include "economy/OnlineReward.h"
#include "windows/GoodWnd.h"
#include "windows/HelpWindows.h"
#include "windows/OnlineRewradWnd.h"
#include "windows/ShopWnd.h"
#include "windows/WindowOpeners.h"

namespace {

// The gift window the gift button keeps, reached through its port.
class GiftWindow final : public IOnlineRewradWnd {
  public:
    GiftWindow() : wnd_(OnlineRewradWnd::Create()) {}
    // Open is judged by the inner window's Wnd component, because the inner object itself is kept
    // for as long as this adapter lives.
    bool IsOpen() const override { return wnd_->Wnd != nullptr; }
    void Show() override { wnd_->Show(); }
    void Update(int tick) override { wnd_->Update(tick, 0); }

  private:
    std::unique_ptr<OnlineRewradWnd> wnd_;
};

}  // namespace

void InstallShopAndGifts() {
    WindowOpeners::Set(WindowOpeners::kShop, [] { ShopWnd::Instance().Show(); });
    WindowOpeners::Set("BomTipWnd", [] { BomTipWnd::Instance().Show(); });
    WindowOpeners::Set("TipsWnd", [] { TipsWnd::Instance().Show(); });
    WindowLinks& links = WindowLinks::Get();
    links.shopOpen = [] { return ShopWnd::Exist(); };
    links.ratingPrompt = [] {
        // When JumpGoodWnd says no, the request ends here and nothing is shown.
        if (GoodMgr::JumpGoodWnd()) {
            GoodWnd::Instance().Show();
        }
    };
    HomeServices::Get().onlineReward = [](ui::GButton* button) -> std::unique_ptr<IOnlineReward> {
        return std::make_unique<OnlineReward>(button);
    };
    OnlineGiftLinks& gift = OnlineGiftLinks::Get();
    gift.makeWindow = [] { return std::make_unique<GiftWindow>(); };
    gift.buttonSound = [] { WindowBase::PlaySound(WindowBase::kButtonSound); };
}
