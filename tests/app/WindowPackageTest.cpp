#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainScript.h"
#include "app/ShowcaseScene.h"
#include "board_screen/LLLookWnd.h"
#include "economy/MyData.h"
#include "flow/GameCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/sdk/AdViews.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "windows/MainWnd.h"
#include "windows/UIBase.h"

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
