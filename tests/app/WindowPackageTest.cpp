#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainScript.h"
#include "app/ShowcaseScene.h"
#include "board_screen/LLLookWnd.h"
#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/sdk/AdViews.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "windows/ContinueWnd.h"
#include "windows/ExitWnd.h"
#include "windows/GameOverWnd.h"
#include "windows/GoodWnd.h"
#include "windows/HandleUnlockWnd.h"
#include "windows/HelpWindows.h"
#include "windows/LanguageWnd.h"
#include "windows/MainWnd.h"
#include "windows/OnlineRewradWnd.h"
#include "windows/PauseWnd.h"
#include "windows/SettingWnd.h"
#include "windows/ShopWnd.h"
#include "windows/TaskWnd.h"
#include "windows/ThemeWnd.h"
#include "windows/TipWnd.h"
#include "windows/UIBase.h"
#include "windows/UnlockWnd.h"

namespace {

// Every window and scene built on the designed packages, each built the way the game builds it.
// Its lookups record what it needs; the needs are then checked against the packages as they stand
// in assets/, freshly read, so a renamed child, a changed kind or a dropped animation fails here
// with its component and path named. A new window joins by adding a line.
struct Window {
    const char* name;
    std::function<bool(ui::GRoot&)> build;
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

bool AddGame() {
    return ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game") != nullptr;
}

// The local ad network's full-screen ads, as its presenter draws them.
bool BuildAd(ui::GRoot& root, sdk::AdKind kind) {
    if (!AddGame()) {
        return false;
    }
    sdk::ToolkitAdPresenter presenter(root, "Game", [] { return std::string("Arabic"); });
    presenter.OpenOverlay(kind, "u/1", 15);
    presenter.UpdateOverlay(5, false);
    return presenter.overlay() != nullptr;
}

// The theme list with a locked theme and the refusal tip, so the list item's locked parts and
// the tip are asked for too.
bool BuildThemes(ui::GRoot& /*root*/) {
    if (!AddGame()) {
        return false;
    }
    ThemeWnd& wnd = ThemeWnd::Instance();
    ImgMgr::LvClose.fill(0);
    ImgMgr::LvClose[0] = 1;
    ImgMgr::LvClose[1] = 1;
    ImgMgr::LvClose[2] = 1;
    if (auto* item = dynamic_cast<ui::GButton*>(wnd._List->GetItemObject(0))) {
        item->FireClick();
    }
    ImgMgr::ResetDefaults();
    return wnd.Wnd != nullptr;
}

// A daily task and an achievement step, so the task lists render an item of each kind.
bool BuildTasks() {
    if (!AddGame()) {
        return false;
    }
    TaskData daily;
    daily._ID = 1;
    daily._Name = daily._Desc = "每日视频";
    daily.bType = TaskType::LOOK_ADS_EVE_DAY;
    daily.IsDaily = 1;
    daily.Reward = 100;
    daily.IntParams = 3;
    TaskData step = daily;
    step._ID = 441;
    step.bType = TaskType::USE_BOM;
    step.IsDaily = 0;
    step.lv = 1;
    step.achievement = "轰炸机";
    TaskMgr::SetDefinitions({daily, step});
    TaskWnd& wnd = TaskWnd::Instance();
    wnd.ShowPage(0);
    wnd.ShowPage(1);
    const bool built = wnd.Wnd != nullptr;
    TaskMgr::ResetForTests();
    return built;
}

// The toast of an achievement step and of a task of the day.
bool BuildTip() {
    if (!AddGame()) {
        return false;
    }
    TipWnd& tip = TipWnd::inst();
    tip.ShowTip(1, TaskType::USE_BOM);
    tip.ShowTip(1, TaskType::LOOK_ADS_EVE_DAY);
    const bool built = tip.Wnd != nullptr;
    TipWnd::Reset();
    return built;
}

const Window kWindows[] = {
    {"showcase",
     [](ui::GRoot& root) { return ShowcaseScene::Build(root, PELMORA_SOURCE_ASSETS) != nullptr; }},
    {"SplashWnd",
     [](ui::GRoot& root) {
         ui::GComponent* splash = AddGame() ? MainScript::BuildSplash(root) : nullptr;
         return ui::GetTransition(splash, "show") != nullptr;
     }},
    {"MainWnd", [](ui::GRoot&) { return AddGame() && MainWnd::Instance().Wnd != nullptr; }},
    {"AdVideo", [](ui::GRoot& root) { return BuildAd(root, sdk::AdKind::Rewarded); }},
    {"AdInterstitial", [](ui::GRoot& root) { return BuildAd(root, sdk::AdKind::Interstitial); }},
    {"GameWnd", [](ui::GRoot&) { return AddGame() && LLLookWnd::Instance().Wnd != nullptr; }},
    {"TaskWnd", [](ui::GRoot&) { return BuildTasks(); }},
    {"TipWnd", [](ui::GRoot&) { return BuildTip(); }},
    {"ThemeWnd", BuildThemes},
    {"HandleUnlockWnd",
     [](ui::GRoot&) {
         if (!AddGame()) {
             return false;
         }
         HandleUnlockWnd::Instance().Show(720, 10, [] {});
         return HandleUnlockWnd::Instance().Wnd != nullptr;
     }},
    {"UnlockWnd",
     [](ui::GRoot&) {
         if (!AddGame()) {
             return false;
         }
         UnlockWnd::Instance().Show("tj_4");
         return UnlockWnd::Instance().Wnd != nullptr;
     }},
    {"PauseWnd", [](ui::GRoot&) { return AddGame() && PauseWnd::Instance().Wnd != nullptr; }},
    {"SettingWnd", [](ui::GRoot&) { return AddGame() && SettingWnd::Instance().Wnd != nullptr; }},
    {"LanguageWnd", [](ui::GRoot&) { return AddGame() && LanguageWnd::Instance().Wnd != nullptr; }},
    {"ExitWnd", [](ui::GRoot&) { return AddGame() && ExitWnd::Instance().Wnd != nullptr; }},
    {"GameOverWnd",
     [](ui::GRoot&) {
         if (!AddGame()) {
             return false;
         }
         GameOverWnd& wnd = GameOverWnd::Instance();
         wnd.Show(true, 8, 100);
         wnd.Show(false, 0, 0);
         return wnd.Wnd != nullptr;
     }},
    {"ContinueWnd",
     [](ui::GRoot&) {
         if (!AddGame()) {
             return false;
         }
         ContinueWnd& wnd = ContinueWnd::Instance();
         wnd.Show(false, 120000, nullptr);
         wnd.Show(true, 120000, nullptr);
         return wnd.Wnd != nullptr;
     }},
    {"ShopWnd", [](ui::GRoot&) { return AddGame() && ShopWnd::Instance()._FreeBtn != nullptr; }},
    {"OnlineRewradWnd",
     [](ui::GRoot&) {
         // Its controller owns it; what it looked up stays recorded when it goes.
         const auto gift = AddGame() ? OnlineRewradWnd::Create() : nullptr;
         return gift && gift->Wnd != nullptr;
     }},
    {"GoodWnd", [](ui::GRoot&) { return AddGame() && GoodWnd::Instance().good_btn != nullptr; }},
    {"BomTipWnd", [](ui::GRoot&) { return AddGame() && BomTipWnd::Instance().Wnd != nullptr; }},
    {"TipsWnd", [](ui::GRoot&) { return AddGame() && TipsWnd::Instance().Wnd != nullptr; }},
    // The tutorial's corner circle, made on the board screen while a tutorial link draws.
    {"Quan",
     [](ui::GRoot&) { return AddGame() && LLLookWnd::Instance().YindaoQuan(2) != nullptr; }},
};

class WindowPackageTest : public ::testing::TestWithParam<Window> {
  protected:
    void SetUp() override {
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        ui::UIPackage::RemoveAllPackages();
        ui::GRoot::ResetInstance();
    }
    void TearDown() override {
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        GameCtrl::ResetForTests();
        MyData::ResetForTests();
        PlayerPrefsMgr::ResetStatics();
        ui::UIPackage::RemoveAllPackages();
    }
};

TEST_P(WindowPackageTest, EveryNameTheWindowAsksForIsInThePackage) {
    ui::GRoot& root = ui::GRoot::inst();
    ASSERT_TRUE(GetParam().build(root));
    const ui::RequiredNames& needs = root.requiredNames();
    ASSERT_FALSE(needs.entries().empty()) << "the window looks up nothing through the kit";

    ui::UIPackage::RemoveAllPackages();
    engine::LogCapture log;
    for (const std::string& fault : needs.Check(std::string(PELMORA_SOURCE_ASSETS) + "/ui"))
        ADD_FAILURE() << fault;
    for (const auto& e : log.Entries())
        ADD_FAILURE() << e.text;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPackageTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The showcase's needs are recorded where its designs hold them: the scene's own children and
// animations under "Main", the switch of each task under the list item's design.
TEST(WindowPackageNeeds, TheShowcaseRecordsItsChildrenUnderTheirDesigns) {
    ui::UIPackage::RemoveAllPackages();
    ui::GRoot::ResetInstance();
    ui::GRoot& root = ui::GRoot::inst();
    ASSERT_NE(ShowcaseScene::Build(root, PELMORA_SOURCE_ASSETS), nullptr);
    std::vector<std::string> recorded;
    for (const auto& [key, names] : root.requiredNames().entries()) {
        for (const auto& n : names)
            recorded.push_back(key.first + "/" + key.second + ":" + n.path);
    }
    EXPECT_EQ(recorded, (std::vector<std::string>{"Showcase/ListItem:done", "Showcase/Main:list",
                                                  "Showcase/Main:playBtn", "Showcase/Main:show",
                                                  "Showcase/Main:toast"}));
    ui::GRoot::ResetInstance();
    ui::UIPackage::RemoveAllPackages();
}

}  // namespace
