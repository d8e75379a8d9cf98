/*
 * Connects the shop, tip, rating and online gift code to the places from which other windows reach
 * it. Everything is stored as a callback, so the conditions inside are evaluated at each call.
 */
#include "windows/ShopAndGiftsSetup.h"

#include <memory>

#include "economy/GoodMgr.h"
#include "economy/OnlineReward.h"
#include "windows/GoodWnd.h"
#include "windows/HelpWindows.h"
#include "windows/ShopWnd.h"
#include "windows/WindowOpeners.h"

void InstallShopAndGifts() {
    WindowOpeners::Set(WindowOpeners::kShop, [] { ShopWnd::Instance().Show(); });
    WindowOpeners::Set("BomTipWnd", [] { BomTipWnd::Instance().Show(); });
    WindowOpeners::Set("TipsWnd", [] { TipsWnd::Instance().Show(); });
    WindowLinks& links = WindowLinks::Get();
    links.shopOpen = [] { return ShopWnd::Exist(); };
    links.ratingPrompt = [] {
        // JumpGoodWnd decides at the moment of asking; when it says no, nothing opens.
        if (GoodMgr::JumpGoodWnd()) {
            GoodWnd::Instance().Show();
        }
    };
    HomeServices::Get().onlineReward = [](ui::GButton* button) -> std::unique_ptr<IOnlineReward> {
        // Each call makes a new controller for the given button and hands its ownership to the
        // caller.
        return std::make_unique<OnlineReward>(button);
    };
}
