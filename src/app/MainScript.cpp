/*
 * Starts the game in stages and then drives it frame by frame. Awake hands Init to the bridge as a
 * callback, Init prepares sound, stored data, the interface package and the windows, and ShowMain
 * replaces the splash by the main window, after the animation or directly. Update does nothing
 * while there is no main window.
 */
#include "app/MainScript.h"

#include "app/SoundSwitches.h"
#include "board_screen/BoardScreenSetup.h"
#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/AccessOptions.h"
#include "foundation/AccessPlay.h"
#include "foundation/SoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "windows/MainWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/SettingsWindows.h"
#include "windows/ShopAndGiftsSetup.h"
#include "windows/SwitchScan.h"
#include "windows/TaskWnd.h"
#include "windows/ThemeWindows.h"
#include "windows/WindowFocus.h"

void MainScript::Awake() {
    Loop().targetFrameRate(kFrameRate);
    inst_ = this;
    ISDKUtils& bridge = SDKUtils::inst();
    bridge.Init();
    bridge.OnScreenReady([this] { Init(); });
}

void MainScript::OnDestroy() {
    // A later instance may already have taken the place, and then it must stay.
    if (inst_ == this) {
        inst_ = nullptr;
    }
    // The callback captures `this`, so the bridge must let go of it before the component is gone.
    SDKUtils::inst().OnScreenReady(nullptr);
}

void MainScript::PlayBg() {
    _Source = SoundManager::PlayMusic("背景");
}

void MainScript::Init() {
    PlayBg();
    // The wallet applies the stored music switch to the music that now plays.
    MyData::SetAudioSwitches(&SoundSwitches::Shared());
    MyData::Load();
    access_options::ApplyTextScale();
    access_play::ApplyHighContrast();
    access_play::ApplyVolumes();
    ImgMgr::Open();

    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(root.screenSize().x, root.screenSize().y);
    screen::UpdateOffset(root);

    const std::string package = engine::Resources::AssetRoot() + "/ui/Game";
    if (ui::UIPackage::AddPackage(package) == nullptr) {
        engine::Log::Error("MainScript: the interface package is missing under " + package);
        // The start ends here, with the music already playing but no splash and no main window.
        return;
    }
    // The installers run before the splash is built, so they are done when ShowMain opens the main
    // window, even if that happens at once.
    InstallBoardScreen(sceneObject());
    InstallThemeWindows();
    InstallSettingsWindows();
    InstallShopAndGifts();
    InstallTaskWindows();
    window_focus::InstallWindowFocus();
    switch_scan::InstallSwitchScan();
    splash_ = BuildSplash(root);
    ui::Transition* show = ui::GetTransition(splash_, "show");
    if (show == nullptr) {
        // Without a splash (or its animation) the game still starts.
        ShowMain();
        return;
    }
    show->Play([this] { ShowMain(); });
}

ui::GComponent* MainScript::BuildSplash(ui::GRoot& root) {
    auto object = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", "SplashWnd");
    if (!object) {
        return nullptr;
    }
    object->name("SplashWnd");
    // The root owns the splash from here on; the returned pointer is only borrowed.
    auto* splash = static_cast<ui::GComponent*>(root.AddChild(std::move(object)));
    screen::PlaceAtOffset(*splash, root);
    return splash;
}

void MainScript::ShowMain() {
    // The main window is shown before the splash is disposed, so no empty screen comes between
    // them.
    MainWnd::Instance().Show();
    if (splash_ != nullptr) {
        splash_->Dispose();
        splash_ = nullptr;
    }
}

void MainScript::Update() {
    if (MainWnd* main = MainWnd::Current()) {
        // The clock is set first, so the window's Update works with this frame's time.
        MainWnd::GameClock(static_cast<float>(Loop().time()));
        main->Update(static_cast<int>(Loop().deltaTimeMs()), 0);
    }
}
