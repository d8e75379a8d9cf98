/*
 * Runs the pause dialog from its opening to its closing: Construct puts up the big banner and
 * binds the buttons, and close takes the banner down again. Going home and restarting both close
 * the window first and touch the level only kLeaveDelay seconds later, from a timer callback that
 * holds no pointer to the window. The two sound switches flip their setting through sound_toggles
 * and then redraw both buttons. Sharing and the leaderboard use nothing of the window, so other
 * windows can call them too.
 */
#include "windows/PauseWnd.h"

#include "flow/GameCtrl.h"
#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/WindowKit.h"
#include "services/TeskUtilsAds.h"
#include "windows/MainWnd.h"
#include "windows/SettingWnd.h"
#include "windows/SoundToggles.h"
#include "windows/WindowOpeners.h"

PauseWnd::PauseWnd() : UIBase<PauseWnd>("PauseWnd") {}

void PauseWnd::Construct() {
    TeskUtilsAds::OnShowBigBanner();
    _ThemeBtn = ui::Bind<ui::GButton>(Wnd, "themeBtn", [this] { OnTheme(); });
    _ShareBtn = ui::Bind<ui::GButton>(Wnd, "shareBtn", [] { OnShare(); });
    _ContinueBtn = ui::Bind<ui::GButton>(Wnd, "continueBtn", [this] { Close(); });
    _SoundBtn = ui::Bind<ui::GButton>(Wnd, "SoundBtn", [this] { OnSound(); });
    _MusicBtn = ui::Bind<ui::GButton>(Wnd, "MusicBtn", [this] { OnMusic(); });
    _HomeBtn = ui::Bind<ui::GButton>(Wnd, "homeBtn", [this] { OnHome(); });
    _ReStartBtn = ui::Bind<ui::GButton>(Wnd, "restarBtn", [this] { OnReStart(); });
    _PhbBtn = ui::Bind<ui::GButton>(Wnd, "phbBtn", [] { OnbPhb(); });
    sound_toggles::Show(_SoundBtn, _MusicBtn);
}

void PauseWnd::OnTheme() {
    WindowLinks& links = WindowLinks::Get();
    UI* board = GameCtrl::inst()._UICtrl();
    if (links.themes) {
        // With no board screen there is nothing to hide, but the theme window is opened all the
        // same.
        if (board != nullptr) {
            board->Hide();
        }
        // The board screen lives as long as the controller does; ask for it again when the
        // theme window closes rather than keep a pointer that may have gone.
        links.themes([] {
            if (UI* screen = GameCtrl::inst()._UICtrl()) {
                screen->Show();
            }
        });
    } else {
        // Without a way back the board stays shown under the theme window.
        engine::Log::Warning("PauseWnd: the theme window gives no answer in this build");
        WindowOpeners::Open(WindowOpeners::kThemes);
    }
    Close();
}

void PauseWnd::OnHome() {
    PlaySound(kButtonSound);
    Close();
    // The callback captures nothing and looks both singletons up when it runs, so it does not
    // depend on this window still existing. The controller closes before the home screen is shown.
    ui::GRoot::inst().timers().CallLaterUnbound(kLeaveDelay, [] {
        GameCtrl::inst().Close();
        MainWnd::Instance().Show();
    });
}

void PauseWnd::OnReStart() {
    PlaySound(kButtonSound);
    Close();
    ui::GRoot::inst().timers().CallLaterUnbound(kLeaveDelay, [] { GameCtrl::inst().ReStart(); });
}

void PauseWnd::OnMusic() {
    sound_toggles::FlipMusic();
    sound_toggles::Show(_SoundBtn, _MusicBtn);
}

void PauseWnd::OnSound() {
    sound_toggles::FlipSound();
    sound_toggles::Show(_SoundBtn, _MusicBtn);
}

void PauseWnd::OnbPhb() {
    PlaySound(kButtonSound);
    HomeServices& services = HomeServices::Get();
    if (!services.interactiveSignIn) {
        engine::Log::Warning("PauseWnd: no games service in this build; no leaderboard");
        return;
    }
    // The answer may come after the window has gone: the leaderboard is the service's own.
    services.interactiveSignIn([](bool ok) {
        // The service is read again when the answer arrives, and a failed sign-in ends here
        // without a message.
        if (ok && HomeServices::Get().showLeaderboard) {
            HomeServices::Get().showLeaderboard();
        }
    });
}

void PauseWnd::OnShare() {
    SettingWnd::OnShare();
}

void PauseWnd::close(ui::EventContext* context) {
    // Undoes the OnShowBigBanner of Construct, before the base class carries out the closing.
    TeskUtilsAds::BigBannerDestory();
    UIBase<PauseWnd>::close(context);
}
