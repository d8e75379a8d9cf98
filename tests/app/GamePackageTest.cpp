/*
 * Checks the "Game" UI package straight from the source assets, without running the game. A
 * fixture loads it afresh for each test, and whatever gets logged during loading counts as a
 * failure. One test builds two windows and looks up, by name, their children, transitions and
 * controllers; the other walks the numbered picture items and tests their emoji against the emoji
 * font. Packages, the UI root and the font library are shared by the whole process, so the fixture
 * clears them between tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"
#include "services/ISDKUtils.h"

namespace {

const std::string kGame = std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game";

class GamePackage : public ::testing::Test {
  protected:
    // Packages left by an earlier test go first, and the capture starts before the load so that it
    // sees the load's messages. A null package ends the set-up at once, and GoogleTest then skips
    // the test body but still runs TearDown.
    void SetUp() override {
        ui::UIPackage::RemoveAllPackages();
        engine::LogCapture log;
        package = ui::UIPackage::AddPackage(kGame);
        ASSERT_NE(package, nullptr);
        for (const auto& e : log.Entries()) {
            ADD_FAILURE() << e.text;
        }
    }
    void TearDown() override {
        ui::UIPackage::RemoveAllPackages();
        ui::GRoot::ResetInstance();
        render::FontLibrary::Shutdown();
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value;
    // callers must therefore check the result before dereferencing it.
    std::unique_ptr<ui::GComponent> Build(const char* name) {
        auto object = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    ui::UIPackage* package = nullptr;
};

}  // namespace

TEST_F(GamePackage, TheStartScreensHaveWhatTheStartUpAsksFor) {
    auto splash = Build("SplashWnd");
    ASSERT_TRUE(splash);
    EXPECT_NE(splash->FindTransition("show"), nullptr);
    // Windows are placed by their centre at the screen offset.
    EXPECT_TRUE(splash->pivotAsAnchor());

    auto main = Build("MainWnd");
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->pivotAsAnchor());
    EXPECT_NE(main->FindTransition("show"), nullptr);
    for (const char* button : {"LoginBtn", "imgBtn", "libaoBtn", "SettingBtn", "CoinBtn", "exitBtn",
                               "taskBtn", "phbBtn"}) {
        // The cast gives null both for a missing child and for one of another type, so either
        // fails here under the button's name.
        EXPECT_NE(dynamic_cast<ui::GButton*>(main->FindChild(button)), nullptr) << button;
    }
    EXPECT_NE(main->FindChild("MaxLabel"), nullptr);
    auto* coin = main->FindChild("CoinBtn")->asCom();
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->FindChild("icon"), nullptr);
    auto* task = main->FindChild("taskBtn")->asCom();
    ASSERT_NE(task->FindController("red"), nullptr);
    EXPECT_TRUE(task->FindController("red")->HasPage("1"));
    EXPECT_NE(main->FindChild("libaoBtn")->asCom()->FindTransition("show"), nullptr);

    // One page per interface language, so the window's texts follow the language.
    ui::Controller* language = main->FindController("language");
    ASSERT_NE(language, nullptr);
    // Checked in one direction only: a language in Fonts() without a page fails, a page without a
    // language goes unnoticed.
    for (const auto& [name, index] : ISDKUtils::Fonts()) {
        EXPECT_TRUE(language->HasPage(name)) << name;
    }
}

TEST_F(GamePackage, HoldsTwentyThreePictureSetsOfTwentyOneDistinctPictures) {
    render::FontLibrary& fonts = render::FontLibrary::Shared();
    ASSERT_TRUE(fonts.Has(render::Face::Emoji));
    for (int s = 0; s < 23; ++s) {
        // Starts empty for each set, so a picture may recur in another set but not within its own.
        std::set<std::string> seen;
        EXPECT_NE(ui::UIPackage::FindItemByURL("ui://Game/tj_" + std::to_string(s)), nullptr) << s;
        for (int i = 0; i < 21; ++i) {
            const std::string name = std::to_string(s) + "_" + std::to_string(i);
            const auto item = ui::UIPackage::FindItemByURL("ui://Game/" + name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(seen.insert(item->emoji).second) << name << " repeats " << item->emoji;
            // The picture's first character must have a picture in the emoji font.
            const auto cps = engine::DecodeUtf8(item->emoji);
            // Must stop the test here, since front() on an empty sequence is undefined.
            ASSERT_FALSE(cps.empty()) << name;
            EXPECT_TRUE(fonts.Provides(render::Face::Emoji, cps.front()))
                << name << " " << item->emoji;
        }
    }
    // Sets run from 0 to 22, so 23_0 would be the first picture of a 24th; adding a set means
    // raising the loop bound too.
    EXPECT_EQ(ui::UIPackage::FindItemByURL("ui://Game/23_0"), nullptr);
}
