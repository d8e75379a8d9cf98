#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "flow/GameCtrl.h"
#include "foundation/LgeLib.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/FingerTap.h"
#include "windows/ExitWnd.h"
#include "windows/LanguageWnd.h"
#include "windows/MainWnd.h"
#include "windows/PauseWnd.h"
#include "windows/SettingWnd.h"
#include "windows/SettingsWindows.h"
#include "windows/WindowOpeners.h"

namespace {

// A game mode whose screen records being hidden and shown again.
class RecordingScreen : public UI {
  public:
    void Show() override { calls.emplace_back("show"); }
    void Hide() override { calls.emplace_back("hide"); }
    std::vector<std::string> calls;
};

class RecordingMode : public CtrlMgr {
  public:
    explicit RecordingMode(RecordingScreen* screen) : screen_(screen) {}
    UI* _UICtrl() override { return screen_; }
    void Show() override {}

  private:
    RecordingScreen* screen_;
};

class SettingsWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        SDKUtils::Reset();
        MyData::ResetForTests();
        GameCtrl::ResetForTests();
        WindowOpeners::ResetForTests();
        ui::GRoot::ResetInstance();
        ui::UIPackage::RemoveAllPackages();
        ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        ui::GRoot::inst().SetScreenSize(640, 1136);
        WindowBase::SetSoundPlayer([](const std::string&) {});
    }
    void TearDown() override {
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        WindowBase::SetSoundPlayer(nullptr);
        GameCtrl::ResetForTests();
        ui::UIPackage::RemoveAllPackages();
        WindowOpeners::ResetForTests();
        MyData::ResetForTests();
        SDKUtils::Reset();
        PlayerPrefsMgr::ResetStatics();
    }
    static void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            ui::GRoot::inst().Update(0.02f);
        }
        WindowBase::CollectClosed();
    }
    static void Tap(const WindowBase& wnd, const std::string& path) {
        ui::GObject* target = ui::Find(wnd.Wnd, path);
        ASSERT_NE(target, nullptr) << path;
        testsupport::FingerTap(target);
    }
    static bool Selected(const WindowBase& wnd, const std::string& path) {
        auto* button = ui::Find<ui::GButton>(wnd.Wnd, path);
        return button != nullptr && button->selected();
    }
};

}  // namespace

// Both windows flip a switch the same way: anything but 1 becomes 1, 1 becomes 0; the value is
// stored and the button shows off as selected. The music plays only at exactly 1, so a damaged
// music value shows off.
TEST_F(SettingsWindowsTest, EachSwitchButtonFlipsStoresAndShowsItsSwitch) {
    struct Case {
        int before;
        bool shownOffBefore;  // music; the effects are off only at 0
        int after;
    };
    for (const char* window : {"PauseWnd", "SettingWnd"}) {
        for (const bool music : {false, true}) {
            for (const Case c :
                 {Case{1, false, 0}, Case{0, true, 1}, Case{5, true, 1}, Case{-3, true, 1}}) {
                SCOPED_TRACE(std::string(window) + (music ? " music " : " sound ") +
                             std::to_string(c.before));
                int& value = music ? MyData::_Music : MyData::_Sound;
                value = c.before;
                WindowBase* wnd = std::string(window) == "PauseWnd"
                                      ? static_cast<WindowBase*>(&PauseWnd::Instance())
                                      : &SettingWnd::Instance();
                const std::string button = music ? "MusicBtn" : "SoundBtn";
                const bool shownOff = music ? c.shownOffBefore : c.before == 0;
                EXPECT_EQ(Selected(*wnd, button), shownOff);
                Tap(*wnd, button);
                EXPECT_EQ(value, c.after);
                EXPECT_EQ(PlayerPrefsMgr::GetInt(music ? "MyDataMusic" : "MyDataSound"), c.after);
                EXPECT_EQ(Selected(*wnd, button), c.after == 0);
                wnd->Close();
                Frames(1);
            }
        }
    }
}

TEST_F(SettingsWindowsTest, TheFeedbackBodyLeavesFiveLinesAboveTheSeparator) {
    EXPECT_EQ(SettingWnd::EmailBody("Pelmora", "Keep this"),
              "\n\n\n\n\n---------------------------------------------------\nPelmora\nKeep this");
    EXPECT_EQ(SettingWnd::EmailBody("", "").size(), 5u + 51u + 2u);
}

// The language window marks the current language; a choice is stored and every open window
// shows it at once; the same language again is stored again; an index outside the list is one
// error and changes nothing.
TEST_F(SettingsWindowsTest, ChoosingALanguage) {
    AppParam::Lge("Korean");
    MainWnd& home = MainWnd::Instance();
    SettingWnd& settings = SettingWnd::Instance();
    LanguageWnd& languages = LanguageWnd::Instance();
    EXPECT_TRUE(Selected(languages, "panel/8"));
    EXPECT_EQ(ui::Find<ui::GTextField>(settings.Wnd, "lgeBtn/desc")->text(), "한국어");

    Tap(languages, "panel/3");
    EXPECT_EQ(AppParam::Lge(), "Russian");
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "Russian");
    EXPECT_EQ(ui::Find<ui::GButton>(home.Wnd, "LoginBtn")->title(), "ИГРАТЬ");
    EXPECT_EQ(ui::Find<ui::GTextField>(settings.Wnd, "lgeBtn/desc")->text(), "Русский");
    EXPECT_TRUE(Selected(languages, "panel/3"));
    EXPECT_FALSE(Selected(languages, "panel/8"));

    // Again: stored again, and the home screen's texts set by code are written anew.
    PlayerPrefsMgr::SetString("lge", "");
    auto* level = ui::Find<ui::GTextField>(home.Wnd, "MaxLabel");
    level->text("?");
    Tap(languages, "panel/3");
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "Russian");
    EXPECT_EQ(level->text().rfind("Ур. ", 0), 0u) << level->text();

    // The settings caption names each language as the language window does: as its speakers
    // write it.
    for (int i = 0; i < 10; ++i) {
        const std::string& key = languages.Lge[static_cast<std::size_t>(i)];
        EXPECT_EQ(ui::Find<ui::GButton>(languages.Wnd, "panel/" + std::to_string(i))->title(),
                  LgeLib::Lge[key])
            << key;
    }

    for (const int index : {-1, 10, 99}) {
        engine::LogCapture log;
        languages.Choose(index);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << index;
        EXPECT_EQ(AppParam::Lge(), "Russian");
        EXPECT_TRUE(Selected(languages, "panel/3"));
    }
}

// The option rows read mirrored in Arabic, chosen while the settings are open: the icon on the
// right, the caption right-aligned beside it, the language's name on the left. A row held down
// sinks where it is drawn, and the same direction twice moves nothing.
TEST_F(SettingsWindowsTest, TheOptionRowsMirrorInArabicPressedOrNot) {
    SettingWnd& settings = SettingWnd::Instance();
    LanguageWnd& languages = LanguageWnd::Instance();
    struct Look {
        ui::Vec2 icon;
        float title = 0;
        ui::AlignType titleAlign = ui::AlignType::Left;
        ui::AlignType descAlign = ui::AlignType::Left;
    };
    const auto look = [&settings](const char* row) {
        const auto* button = ui::Find<ui::GComponent>(settings.Wnd, row);
        const auto* title = ui::Find<ui::GTextField>(button, "title");
        return Look{ui::Find<ui::GObject>(button, "icon")->xy(), title->x(), title->format().align,
                    ui::Find<ui::GTextField>(button, "desc")->format().align};
    };
    const auto expect = [&look](const char* row, Look want) {
        const Look got = look(row);
        EXPECT_EQ(got.icon.x, want.icon.x) << row;
        EXPECT_EQ(got.icon.y, want.icon.y) << row;
        EXPECT_EQ(got.title, want.title) << row;
        EXPECT_EQ(got.titleAlign, want.titleAlign) << row;
        EXPECT_EQ(got.descAlign, want.descAlign) << row;
    };
    using ui::AlignType;
    // The row is 480 wide, its icon 68 at 18 from the left, its caption 360 wide at 100.
    const Look ltr{{18, 10}, 100, AlignType::Left, AlignType::Right};
    const Look rtl{{394, 10}, 20, AlignType::Right, AlignType::Left};
    const auto pressed = [](Look l) {
        l.icon.y += 6;
        return l;
    };

    Tap(languages, "panel/7");
    ASSERT_EQ(AppParam::Lge(), "Arabic");
    for (const char* row : {"lgeBtn", "emailBtn", "ysqBtn"}) {
        expect(row, rtl);
    }
    // The language window lies over the settings: the row is held down through its switch.
    ui::Controller* held =
        ui::Find<ui::GComponent>(settings.Wnd, "lgeBtn")->GetController("button");
    held->selectedPage("down");
    expect("lgeBtn", pressed(rtl));
    held->selectedPage("up");
    expect("lgeBtn", rtl);

    Tap(languages, "panel/7");
    expect("emailBtn", rtl);
    Tap(languages, "panel/0");
    ASSERT_EQ(AppParam::Lge(), "English");
    for (const char* row : {"lgeBtn", "emailBtn", "ysqBtn"}) {
        expect(row, ltr);
    }
    held->selectedPage("down");
    expect("lgeBtn", pressed(ltr));
}

// Closing the language window shows the settings window half a second later, also when it was
// not open before.
TEST_F(SettingsWindowsTest, ClosingTheLanguageWindowShowsTheSettings) {
    LanguageWnd::Instance().Close();
    Frames(0.4f);
    EXPECT_FALSE(SettingWnd::Exist());
    Frames(0.2f);
    ASSERT_TRUE(SettingWnd::Exist());
    EXPECT_TRUE(SettingWnd::Instance().Visible());
    EXPECT_FALSE(LanguageWnd::Exist());
}

// The themes button hides the board screen while the theme window is open and shows it again
// when that window answers; without an answer to wait for the board stays shown.
TEST_F(SettingsWindowsTest, TheThemesButtonHidesTheBoardUntilTheThemesClose) {
    RecordingScreen screen;
    GameCtrl::SelectGame(std::make_unique<RecordingMode>(&screen));
    std::function<void()> onClose;
    WindowLinks::Get().themes = [&onClose](std::function<void()> cb) { onClose = std::move(cb); };
    Tap(PauseWnd::Instance(), "themeBtn");
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"hide"}));
    Frames(1);
    EXPECT_FALSE(PauseWnd::Exist());
    ASSERT_TRUE(onClose);
    onClose();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"hide", "show"}));

    WindowLinks::Get().themes = nullptr;
    int opened = 0;
    WindowOpeners::Set(WindowOpeners::kThemes, [&opened] { ++opened; });
    screen.calls.clear();
    engine::LogCapture log;
    Tap(PauseWnd::Instance(), "themeBtn");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// The leaderboard action signs in with the service's screens and shows the leaderboard only
// when that succeeded. The start-up plugs it and the share action into the other windows' links.
TEST_F(SettingsWindowsTest, TheLeaderboardAndShareActionsOtherWindowsUse) {
    InstallSettingsWindows();
    for (const char* name : {"SettingWnd", "ExitWnd", "PauseWnd", "LanguageWnd"}) {
        EXPECT_TRUE(WindowOpeners::Has(name)) << name;
    }
    ASSERT_TRUE(WindowLinks::Get().leaderboard);
    ASSERT_TRUE(WindowLinks::Get().share);

    HomeServices& services = HomeServices::Get();
    int shown = 0;
    services.showLeaderboard = [&shown] { ++shown; };
    for (const bool ok : {false, true}) {
        services.interactiveSignIn = [ok](const HomeServices::SignInCallback& cb) { cb(ok); };
        WindowLinks::Get().leaderboard();
        EXPECT_EQ(shown, ok ? 1 : 0) << ok;
    }
    Tap(PauseWnd::Instance(), "phbBtn");
    EXPECT_EQ(shown, 2);

    // Without a native side the share is one logged failure, never a crash.
    engine::LogCapture log;
    WindowLinks::Get().share();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(SettingsWindowsTest, TheExitWindowQuitsThroughTheApplication) {
    int quits = 0;
    engine::Application::SetQuitHandler([&quits] { ++quits; });
    Tap(ExitWnd::Instance(), "OkBtn");
    EXPECT_EQ(quits, 1);
    engine::Application::Reset();
}
