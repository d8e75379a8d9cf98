#include "windows/GoodWnd.h"

#include <string>

#include "economy/GoodMgr.h"
#include "flow/GameCtrl.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/SDKUtils.h"

GoodWnd::GoodWnd() : UIBase<GoodWnd>("GoodWnd") {}

GoodWnd::~GoodWnd() = default;

void GoodWnd::Construct() {
    good_btn = ui::Bind<ui::GButton>(Wnd, "good_btn", [this] {
        PlaySound(kButtonSound);
        Good();
        Wnd->DelayedCall(kCloseDelay, [this] { close(nullptr); });
    });
}

void GoodWnd::Good() {
    // A store page that did not open (the bridge logged why) is no rating: the request comes
    // again at a later prompt.
    if (!SDKUtils::inst().JumpAppStore()) {
        return;
    }
    GoodMgr::JumGoodOk();
    AnalyseUtils::Event("good", std::to_string(GameCtrl::inst().GetAllPassNum()));
}
