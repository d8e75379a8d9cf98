/*
 * Runs the shop window around one rewarded-video button. Construct wires the button, refreshes it
 * once and starts a timer; a finished video pays the coins, either with a flight or, when the
 * window has gone, without one. The bottom banner is removed on opening and asked for again on
 * closing.
 */
#include "windows/ShopWnd.h"

#include <string>

#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/UIUtils.h"
#include "foundation/TimeEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "services/TeskUtilsAds.h"

namespace {

// The gift counter is static and outlives any window, so it needs this hook to return to 0, where
// LeiJiaoCoin gives 35 again.
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { ShopWnd::_jiao = 0; });

}  // namespace

ShopWnd::ShopWnd() : UIBase<ShopWnd>("ShopWnd") {}

ShopWnd::~ShopWnd() = default;

void ShopWnd::Construct() {
    Init();
    // Sets the button and its line at once instead of leaving them stale until the first timer
    // tick.
    Update(0, 0);
    _Update = AddUpdateTimer(500);
}

void ShopWnd::Init() {
    TeskUtilsAds::BtmBannerDestory();
    auto* list = ui::Get<ui::GList>(Wnd, "list");
    _FreeItem = list != nullptr && list->numChildren() > 0
                    ? dynamic_cast<ui::GComponent*>(list->GetChildAt(0))
                    : nullptr;
    // Leaves _FreeBtn null and wires no click; Update checks for that null.
    if (_FreeItem == nullptr) {
        engine::Log::Error("ShopWnd: the list has no free-coins item");
        return;
    }
    _FreeBtn = ui::Get<ui::GButton>(_FreeItem, "freeBtn");
    ui::GetController(_FreeItem, "language");
    InitLanguage();
    ui::ReplaceClick(_FreeBtn, [this] { OnFree(); });
}

void ShopWnd::InitLanguage() {
    UIBase<ShopWnd>::InitLanguage();
    ui::Controller* language =
        _FreeItem != nullptr ? _FreeItem->FindController("language") : nullptr;
    // A language without its own page keeps the page already selected.
    if (language != nullptr && language->HasPage(AppParam::Lge())) {
        language->selectedPage(AppParam::Lge());
    }
}

void ShopWnd::Update(int /*t1*/, float /*t2*/) {
    const bool ready = TeskUtilsAds::CanLookVideo();
    if (_FreeBtn != nullptr) {
        _FreeBtn->enabled(ready);
    }
    // The line under the offer says whether a video is ready now or the next is on its way.
    if (ui::Controller* video = Wnd != nullptr ? Wnd->FindController("video") : nullptr) {
        video->selectedPage(ready ? "ready" : "waiting");
    }
}

void ShopWnd::OnFree() {
    PlaySound(kButtonSound);
    // The video may end after the shop has closed: the coins are paid then without the flight.
    TeskUtilsAds::OnShowVideo([life = life().token(), this](bool ok) {
        if (!ok) {
            return;
        }
        // Paid and committed now; the displays count the coins when they land.
        MyData::SetCoinUnseen(kVideoCoins);
        AnalyseUtils::Event("GET_COIN", "商店看了视频 :" + std::to_string(kVideoCoins));
        TaskMgr::CommitPayment();
        // The token is tested first: once it has expired, Wnd must not be read through this.
        if (life.expired() || Wnd == nullptr) {
            MyData::CoinsLanded(kVideoCoins);
            return;
        }
        // Lands the same 120 coins that SetCoinUnseen booked, so the displays catch up with the
        // balance.
        UIUtils::ShowCoin([] { MyData::CoinsLanded(kVideoCoins); },
                          Wnd->RootToLocal(AppParam::offxy), Wnd);
    });
}

void ShopWnd::close(ui::EventContext* context) {
    // The timer goes before the base class closes the window, and the reset keeps a repeated close
    // from destroying it twice.
    if (_Update) {
        _Update->Destroy();
        _Update.reset();
    }
    UIBase<ShopWnd>::close(context);
    TeskUtilsAds::OnShowBannerBtm();
}
