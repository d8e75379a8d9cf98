/*
 * Builds the home screen and keeps it alive from frame to frame. Construct wires the buttons,
 * selects the puzzle as game mode and records where the coin icon sits; features such as sign-in,
 * banner and leaderboard come through optional hooks in HomeServices and are skipped when unset.
 * Update works from the shared clock_, which has to be fed from outside: it pulses the themes
 * button, counts online minutes, refreshes the red dot and asks to be woken for the next of these.
 */
#include "windows/MainWnd.h"

#include <algorithm>

#include "economy/TaskCounter.h"
#include "flow/GameCtrl.h"
#include "flow/LLLookCtrl.h"
#include "foundation/AccessOptions.h"
#include "foundation/LgeLib.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "windows/ScreenSpace.h"
#include "windows/WindowOpeners.h"

namespace {

// _CoinPos is static and outlives the window, so it needs a reset of its own.
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { MainWnd::_CoinPos = {}; });

}  // namespace

MainWnd::MainWnd() : UIBase<MainWnd>("MainWnd") {}

MainWnd::~MainWnd() = default;

void MainWnd::Construct() {
    HomeServices& services = HomeServices::Get();
    if (services.silentSignIn) {
        services.silentSignIn([](bool) {});
    }
    if (services.showBannerBottom) {
        services.showBannerBottom();
    }
    _Show = ui::GetTransition(Wnd, "show");

    // Configured while still owned here, as SelectGame takes the controller over. InitLanguage at
    // the end of Construct asks GameCtrl for the level number, so the mode is selected before
    // that.
    auto ctrl = std::make_unique<LLLookCtrl>();
    if (services.configurePuzzle) {
        services.configurePuzzle(*ctrl);
    }
    GameCtrl::SelectGame(std::move(ctrl));

    _MaxLabel = ui::Get<ui::GTextField>(Wnd, "MaxLabel");

    ui::Bind<ui::GButton>(Wnd, "LoginBtn", [this] { Login(); });
    _imgBtn = ui::Bind<ui::GButton>(Wnd, "imgBtn", [this] { Img(); });
    auto* gift = ui::Get<ui::GButton>(Wnd, "libaoBtn");
    if (services.onlineReward) {
        // The controller gets the gift button and belongs to this window, whose Update drives it.
        _OnlineReward = services.onlineReward(gift);
    } else {
        // Until the online reward controller exists, the gift button opens its window directly.
        ui::OnClick(gift, [] {
            PlaySound(kButtonSound);
            WindowOpeners::Open(WindowOpeners::kOnlineGift);
        });
    }
    ui::Bind<ui::GButton>(Wnd, "SettingBtn", [this] { OnSetting(); });
    ui::Bind<ui::GButton>(Wnd, "exitBtn", [] {
        PlaySound(kButtonSound);
        WindowOpeners::Open(WindowOpeners::kExit);
    });
    taskBtn = ui::Bind<ui::GButton>(Wnd, "taskBtn", [] {
        PlaySound(kButtonSound);
        WindowOpeners::Open(WindowOpeners::kTasks);
    });
    _phbBtn = ui::Bind<ui::GButton>(Wnd, "phbBtn", [] {
        PlaySound(kButtonSound);
        HomeServices& s = HomeServices::Get();
        if (!s.interactiveSignIn) {
            engine::Log::Warning("MainWnd: no games service in this build; no leaderboard");
            return;
        }
        // The answer may come after the window has gone: the leaderboard is the service's own.
        s.interactiveSignIn([](bool ok) {
            // The hook is looked up when the answer arrives, not when the button is tapped.
            if (ok && HomeServices::Get().showLeaderboard) {
                HomeServices::Get().showLeaderboard();
            }
        });
    });

    InitCoin();
    if (_CoinBtn != nullptr) {
        _CoinBtn->SetRenderLayerDeep(AppParam::CoinTopLayer);
        // Fills _CoinPos, which GoldPos converts for coin flights. Without a coin button it keeps
        // its earlier value.
        CoinIconMiddle(_CoinPos);
    }
    if (taskBtn != nullptr) {
        // Fetched before RefreshRedDot, which does nothing while _Red is null.
        _Red = ui::GetController(taskBtn, "red");
    }
    RefreshRedDot();
    InitLanguage();
}

void MainWnd::Show() {
    // A transition still running is left alone, so a repeated Show does not restart it. The
    // reduced motion setting is read again before each play.
    if (_Show != nullptr && !_Show->isPlaying()) {
        _Show->still(access_options::ReducedMotion());
        _Show->Play();
    }
    UIBase<MainWnd>::Show();
}

void MainWnd::InitLanguage() {
    UIBase<MainWnd>::InitLanguage();
    if (_MaxLabel != nullptr) {
        _MaxLabel->text(LgeLib::Lv[AppParam::Lge()] +
                        std::to_string(GameCtrl::inst().GetAllPassNum()));
    }
}

void MainWnd::Update(int t1, float /*t2*/) {
    const float now = clock_;
    // Counted from the frame that noticed it, not from the due time: a pulse at 26.4 seconds puts
    // the next one after 52.4.
    if (now - _Time > kPulseEvery) {
        _Time = now;
        if (_imgBtn != nullptr && !access_options::ReducedMotion()) {
            ui::GTween::Kill(_imgBtn);
            // A pulse cut short would leave the button swollen.
            _imgBtn->SetScale(1, 1);
            _imgBtn->TweenScale({1.1f, 1.1f}, 0.5f)
                .SetEase(ui::EaseType::Linear)
                .SetRepeat(3, true);
        }
    }
    if (_OnlineReward) {
        _OnlineReward->Update(t1);
    }
    if (now - _OneMinTime > kMinuteEvery) {
        _OneMinTime = now;
        // One call counts one minute, however far past 60 seconds the clock has moved, and the
        // next minute starts from now.
        TaskCounter::Complete(TaskType::ONLINE_TIME, 1, false);
    }
    // The next pulse and the next counted minute come in frames of their own, however long
    // the screen sleeps meanwhile (a moment past the due time: both wait for more than it).
    const float wait = std::min(_Time + kPulseEvery, _OneMinTime + kMinuteEvery) - now;
    // Both timestamps were brought up to date above, so the wait is not negative. With now at 40,
    // _Time at 30 and _OneMinTime at 0, the due times are 56 and 60, which gives 16 seconds, or
    // 16001 ms.
    Tesk::Time::TimeMgr::WakeInMs(static_cast<double>(wait) * 1000.0 + 1.0);
    RefreshRedDot();
}

void MainWnd::RefreshRedDot() {
    if (_Red == nullptr) {
        return;
    }
    const auto& red = HomeServices::Get().taskRedDot;
    // A missing hook counts as no red dot.
    _Red->selectedIndex(red && red() ? 1 : 0);
}

ui::Vec2 MainWnd::GoldPos(const ui::GObject* component) {
    return screen::ScreenToLocal(_CoinPos, component);
}

void MainWnd::OnSetting() {
    PlaySound(kButtonSound);
    WindowOpeners::Open(WindowOpeners::kSettings);
}

void MainWnd::Img() {
    PlaySound(kButtonSound);
    WindowOpeners::Open(WindowOpeners::kThemes);
}

void MainWnd::Login() {
    PlaySound(kButtonSound);
    GameCtrl::inst().Show();
    // Hidden rather than closed, so a later Show brings back this same window with its timestamps
    // intact.
    Hide();
}
