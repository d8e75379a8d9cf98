/*
 * Keeps the big banner up for as long as the exit question is open: Construct shows it, and close
 * removes it before the base closes the window.
 */
#include "windows/ExitWnd.h"

#include "platform/engine/Application.h"
#include "platform/ui/WindowKit.h"
#include "services/TeskUtilsAds.h"

ExitWnd::ExitWnd() : UIBase<ExitWnd>("ExitWnd") {}

void ExitWnd::Construct() {
    TeskUtilsAds::OnShowBigBanner();
    ui::Bind<ui::GButton>(Wnd, "OkBtn", [] {
        PlaySound(kButtonSound);
        engine::Application::Quit();
    });
    ui::Bind<ui::GButton>(Wnd, "cancelBtn", [this] { Close(); });
}

void ExitWnd::close(ui::EventContext* context) {
    TeskUtilsAds::BigBannerDestory();
    UIBase<ExitWnd>::close(context);
}
