/*
 * Opens the leaderboard and achievements screens from the game's own UI package and checks what
 * their rows show. The data comes from GamesService, which the fixture sets up with a signed-in
 * player, one score and two achievements; GamesScreens reads it and fills lists whose items are
 * then found by name. Service, screens, root and packages are all shared by the process, so each
 * test begins and ends by clearing them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/sdk/GamesScreens.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"

namespace {

using sdk::GamesScreens;
using sdk::GamesService;

class GamesScreensTest : public ::testing::Test {
  protected:
    // The order counts: the package must be loaded before a screen can be built from it, and the
    // player must be signed in before the score is reported.
    void SetUp() override {
        engine::Log::SetEcho(false);
        ui::UIPackage::RemoveAllPackages();
        ui::GRoot::ResetInstance();
        ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        GamesService::Reset();
        GamesScreens::Reset();
        GamesService::Settings s;
        s.delaySeconds = 0;
        s.playerName = "Mira";
        GamesService::Configure(s);
        GamesService::Open({});
        GamesService::Authenticate(true, nullptr);
        // Signing in is finished by the service's clock and not by the call itself. With the delay
        // set to 0, a tenth of a second is enough.
        GamesService::Advance(0.1);
        GamesService::ReportScore("board", 40);
        // The last number is the count of steps: "steps" needs 6, while "once" has 0 because it is
        // reached in one go.
        GamesService::DefineAchievements({{"steps", "时光旅行", 6}, {"once", "扬帆起航", 0}});
        // Only "steps" is given titles, so that "once" can show what a row does without one.
        GamesScreens::SetAchievementTitles(
            {{"steps", {{"English", "Time Traveler"}, {"Arabic", "مسافر عبر الزمن"}}}});
    }
    // Screens and service go first, while the root and the packages they were built from are still
    // there.
    void TearDown() override {
        GamesScreens::Reset();
        GamesService::Reset();
        ui::GRoot::ResetInstance();
        ui::UIPackage::RemoveAllPackages();
        engine::Log::SetEcho(true);
    }
    // The item of the list showing that row, once the list has laid it out.
    static ui::GComponent* Item(ui::GComponent* screen, int index) {
        auto* list = ui::Get<ui::GList>(screen, "list");
        // Gives null when the list is missing or the child is no component, so callers can check
        // one result for either fault.
        return list == nullptr ? nullptr : dynamic_cast<ui::GComponent*>(list->GetChildAt(index));
    }
};

TEST_F(GamesScreensTest, EveryNameTheScreensAskForIsInThePackage) {
    ui::GRoot& root = ui::GRoot::inst();
    // Both screens are opened so that the names they look up are noted in the root's list, which
    // is checked below.
    ASSERT_NE(GamesScreens::ShowLeaderboard("board"), nullptr);
    ASSERT_NE(GamesScreens::ShowAchievements(), nullptr);
    // The check is given the folder of packages and runs with none loaded.
    ui::UIPackage::RemoveAllPackages();
    engine::LogCapture log;
    for (const std::string& fault :
         root.requiredNames().Check(std::string(PELMORA_SOURCE_ASSETS) + "/ui")) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GamesScreensTest, TheLeaderboardHighlightsThePlayerAmongTheRivals) {
    ui::GComponent* screen = GamesScreens::ShowLeaderboard("board");
    ASSERT_NE(screen, nullptr);
    auto* list = ui::Get<ui::GList>(screen, "list");
    ASSERT_NE(list, nullptr);
    const auto rows = GamesService::LoadScores("board", GamesScreens::kRows);
    // The item count must equal the rows the service gives for the same limit. The loop below goes
    // over the children instead, which are the items the list has built.
    ASSERT_EQ(list->numItems(), static_cast<int>(rows.size()));
    int highlighted = 0;
    for (int i = 0; i < list->numChildren(); ++i) {
        auto* item = dynamic_cast<ui::GComponent*>(list->GetChildAt(i));
        ASSERT_NE(item, nullptr);
        // Index 1 of the "me" controller marks the player's own row. Its score of 40 and the name
        // Mira both come from SetUp.
        if (ui::GetController(item, "me")->selectedIndex() == 1) {
            ++highlighted;
            EXPECT_EQ(ui::Get<ui::GTextField>(item, "score")->text(), "40");
            EXPECT_NE(ui::Get<ui::GTextField>(item, "name")->text().find("Mira"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(highlighted, 1) << "the player's row is in view, and only it is lit";
}

TEST_F(GamesScreensTest, TheAchievementsShowProgressAndCloseWithTheButton) {
    // Three of six steps give "3/6" and leave the state at 0, while a progress of 100 completes
    // the other achievement and sets its state to 1.
    GamesService::IncrementSteps("steps", 3);
    GamesService::ReportProgress("once", 100);
    ui::GComponent* screen = GamesScreens::ShowAchievements();
    ASSERT_NE(screen, nullptr);
    ui::GComponent* steps = Item(screen, 0);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(ui::Get<ui::GTextField>(steps, "title")->text(), "Time Traveler");
    EXPECT_EQ(ui::Get<ui::GTextField>(steps, "count")->text(), "3/6");
    EXPECT_EQ(ui::GetController(steps, "state")->selectedIndex(), 0);
    ui::GComponent* once = Item(screen, 1);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(ui::GetController(once, "state")->selectedIndex(), 1);
    EXPECT_EQ(ui::Get<ui::GTextField>(once, "title")->text(), "once") << "no title: its id";

    auto* close = ui::Get<ui::GObject>(screen, "close_btn");
    ASSERT_NE(close, nullptr);
    // A tap at the button's middle, as a finger gives it.
    const ui::Vec2 at = close->LocalToGlobal({close->width() / 2, close->height() / 2});
    ui::GRoot::inst().TouchBegin(0, at);
    ui::GRoot::inst().TouchEnd(0, at);
    // Open returns null once the screen has gone, which shows that the tap reached the button.
    EXPECT_EQ(GamesScreens::Open(GamesScreens::kAchievements), nullptr);
}

TEST_F(GamesScreensTest, ArabicMirrorsTheRowsOnce) {
    GamesScreens::SetLanguage("Arabic");
    ui::GComponent* screen = GamesScreens::ShowAchievements();
    ui::GComponent* item = Item(screen, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ui::GetController(item, "rtl")->selectedIndex(), 1);
    auto* title = ui::Get<ui::GTextField>(item, "title");
    EXPECT_EQ(title->format().align, ui::AlignType::Right);
    EXPECT_EQ(title->text(), "مسافر عبر الزمن");
    // Rendered again, it stays mirrored.
    ui::Get<ui::GList>(screen, "list")->RefreshVirtualList();
    // Items are filled again on each refresh. Mirroring that swapped whatever alignment it found
    // would turn the title back to the left here.
    EXPECT_EQ(title->format().align, ui::AlignType::Right);

    GamesScreens::SetLanguage("English");
    screen = GamesScreens::ShowAchievements();
    // A row shown in English after Arabic must be back at the left, so the mirroring is undone as
    // well as applied.
    EXPECT_EQ(ui::Get<ui::GTextField>(Item(screen, 0), "title")->format().align,
              ui::AlignType::Left);
}

}  // namespace
