/*
 * Checks the theme list, the purchase dialog and the unlock notice by tapping them as a player
 * would and reading back the widgets, the balance and the stored lists. ImgMgr holds the state
 * they share: LvStatus marks bought themes and LvClose marks themes in use, where 1 means on, and
 * both are indexed by slot. Whether a slot is locked depends on LvStatus and on _MaxLv, the
 * player's level. Tests set these fields before the window opens or an item is drawn, since that
 * is when they are shown. The fixture resets the process state around each test, so no purchase or
 * switch carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "board_screen/LLLookWnd.h"
#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/LgeLib.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "support/FingerTap.h"
#include "support/RecordingTaskCounter.h"
#include "support/TempDir.h"
#include "windows/HandleUnlockWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/ThemeWnd.h"
#include "windows/UnlockWnd.h"
#include "windows/WindowOpeners.h"

namespace {

using Event = RecordingTaskCounter::Event;

// Counts the events that match in all three fields, so a report with another amount or flag is
// left out.
int ThemeUnlocks(const RecordingTaskCounter& tasks) {
    return static_cast<int>(std::count(tasks.events.begin(), tasks.events.end(),
                                       Event{TaskType::LOCK_THEME, 1, false}));
}

class ThemeWndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset before anything else, so that the package, language and openers below are set up
        // on a clean state.
        ResetProcessState();
        WindowOpeners::ResetForTests();
        // Saved preferences go to a store in memory, so a test reads back only what was written
        // during its own run.
        engine::PlatformStore::OpenInMemory();
        ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        ui::GRoot::inst().SetScreenSize(640, 1136);
        screen::UpdateOffset(ui::GRoot::inst());
        AppParam::Lge("English");
        WindowBase::SetSoundPlayer([](const std::string&) {});
        // Counts openings instead of showing a shop, so tests can tell one opening from two or
        // none.
        WindowOpeners::Set(WindowOpeners::kShop, [this] { ++shopOpened; });
    }
    void TearDown() override {
        WindowBase::SetSoundPlayer(nullptr);
        WindowOpeners::ResetForTests();
        ResetProcessState();
    }
    // Only the interface is stepped here; these tests run no game world.
    static void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            ui::GRoot::inst().Update(0.02f);
        }
    }
    // A finger on the middle of the object: whatever lies on top takes it.
    static void Tap(ui::GObject* target) { testsupport::FingerTap(target); }
    static ThemeWnd& OpenThemes() {
        ThemeWnd& wnd = ThemeWnd::Instance();
        wnd.Show();
        // Lets the opening animation finish, so that a tap aimed at an item's middle lands on it.
        Frames(0.6f);
        return wnd;
    }
    // Looks the item up afresh in the open window, so a result is never a leftover from a window
    // closed earlier.
    static ui::GButton* Item(int slot) {
        return ui::Find<ui::GButton>(ThemeWnd::Instance().Wnd, "list.theme" + std::to_string(slot));
    }
    // The raw saved text, so a test checks what was written and not just the values in memory.
    static std::string StoredClose() { return PlayerPrefsMgr::GetString("LvClose"); }

    int shopOpened = 0;
};

// Slot 5 shows the boundary: it belongs to level 10, so it is locked at level 10 and free at 11. A
// locked theme is not shown as selected even when LvClose marks it in use.
TEST_F(ThemeWndTest, AThemeIsLockedWhileItsLevelIsAtOrAheadAndItIsNotBought) {
    struct Case {
        int level, slot, bought, inUse;
        bool locked;
        const char* title;
        bool selected;
    };
    const Case cases[] = {
        {1, 0, 0, 1, false, "", true},        // free from the start
        {1, 4, 0, 0, false, "", false},       // free, switched off
        {10, 5, 0, 1, true, "Lv-10", false},  // its level is the current one: still locked
        {11, 5, 0, 1, false, "", true},       // the level after
        {1, 22, 1, 1, false, "", true},       // bought early
        {1, 22, 1, 0, false, "", false},      // bought, switched off
        {1600, 22, 0, 1, true, "Lv-1600", false},
    };
    ThemeWnd& wnd = ThemeWnd::Instance();
    auto made = ui::UIPackage::CreateObjectAs<ui::GButton>("Game", "ThemeItem");
    ASSERT_NE(made, nullptr);
    // One item is drawn for every case in turn, so RenderItem must set each property again: the
    // "Lv-10" left by the third case has to be cleared for the fourth.
    ui::GButton* item = made.get();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " slot " + std::to_string(c.slot));
        ImgMgr::ResetDefaults();
        ImgMgr::_MaxLv = c.level;
        ImgMgr::LvStatus[static_cast<std::size_t>(c.slot)] = c.bought;
        ImgMgr::LvClose[static_cast<std::size_t>(c.slot)] = c.inUse;
        wnd.RenderItem(c.slot, item);
        EXPECT_EQ(ui::GetController(item, "status")->selectedIndex(), c.locked ? 0 : 1);
        EXPECT_EQ(item->title(), c.title);
        EXPECT_EQ(item->selected(), c.selected);
        EXPECT_EQ(item->icon(), "ui://Game/tj_" + std::to_string(ImgMgr::Sort[c.slot] - 1));
        if (c.locked) {
            EXPECT_EQ(ui::Find<ui::GTextField>(item, "unlockDesc")->text(),
                      LgeLib::UnlockTips["English"]);
        }
    }
}

// Free themes switch off down to three in use; then turning one off is refused with the tip.
// Locked themes a stored list marks in use are not counted.
TEST_F(ThemeWndTest, SwitchingOffStopsAtThreeThemesInUse) {
    OpenThemes();
    // Five themes, slots 0 to 4, are free at the start and all in use, so this leaves four. Only
    // slot 0 changes in the stored list; the locked slots keep their 1.
    Tap(Item(0));
    EXPECT_FALSE(Item(0)->selected());
    EXPECT_EQ(StoredClose(), "{\"target\":[0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}");
    Tap(Item(1));  // 4 in use: allowed
    EXPECT_EQ(ImgMgr::GetAllOpenNum(), 3);

    Tap(Item(2));  // 3 in use: refused
    // The button must spring back to selected, because a refused tap may not leave the picture and
    // LvClose saying different things.
    EXPECT_TRUE(Item(2)->selected());
    EXPECT_EQ(ImgMgr::GetOpen(2), 1);
    EXPECT_EQ(ui::Get<ui::GButton>(ThemeWnd::Instance().Wnd, "tip")->title(),
              LgeLib::TIPS["English"]);
    EXPECT_TRUE(ui::GetTransition(ThemeWnd::Instance().Wnd, "showTip")->isPlaying());

    Tap(Item(0));  // turning one on is always allowed
    EXPECT_TRUE(Item(0)->selected());
    EXPECT_EQ(ImgMgr::GetAllOpenNum(), 4);

    // The window is closed before the list is changed, so that reopening draws the items from the
    // new values.
    ThemeWnd::Instance().Close();
    Frames(1);
    ImgMgr::ResetDefaults();
    ImgMgr::LvClose[3] = 0;
    ImgMgr::LvClose[4] = 0;  // three free themes on, every locked one marked on
    OpenThemes();
    // Counting the locked slots marked on would give far more than three and let this through.
    // Only slots 0 to 2 count, so it is refused.
    Tap(Item(0));
    EXPECT_TRUE(Item(0)->selected());
    EXPECT_EQ(ImgMgr::GetOpen(0), 1);
}

TEST_F(ThemeWndTest, ADamagedListWithTooFewThemesInUseIsMendedWhenTheListOpens) {
    // No theme at all is in use. Opening the list switches on the first three slots, logs one
    // error and saves the result at once.
    ImgMgr::LvClose.fill(0);
    engine::LogCapture log;
    OpenThemes();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(Item(slot)->selected(), slot < 3) << slot;
    }
    EXPECT_EQ(StoredClose(), "{\"target\":[1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}");
}

TEST_F(ThemeWndTest, BuyingTakesThePriceOnceAndShowsTheThemeUnlockedAtOnce) {
    RecordingTaskCounter tasks;
    // The price depends on the level: slot 5 costs 560 here, against 720 at level 1.
    ImgMgr::_MaxLv = 5;
    ImgMgr::LvClose[6] = 0;  // stored as off before it was ever free
    MyData::SetCoin(2000);
    OpenThemes();

    Tap(Item(5));
    Frames(0.6f);
    ASSERT_TRUE(HandleUnlockWnd::Exist());
    HandleUnlockWnd& dialog = HandleUnlockWnd::Instance();
    EXPECT_EQ(dialog._CoinNum, 560);
    EXPECT_EQ(dialog._tipLab->text(), LgeLib::UnlockTips["English"]);
    EXPECT_EQ(dialog._descLab->text(),
              LgeLib::Format(LgeLib::UnlockDesc["English"], {"[color=#ff0000]560[/color]"}));
    Tap(dialog._OpenBtn);
    // Called directly, so the press arrives even though the dialog is closing. The price must
    // still be taken once: 2000 - 560 = 1440.
    dialog.OnOpen();  // a second press while it closes
    EXPECT_EQ(MyData::_CoinNum(), 1440);
    EXPECT_EQ(ThemeUnlocks(tasks), 1);
    EXPECT_EQ(ImgMgr::GetStatus(5), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetString("LvStatus"),
              "{\"target\":[0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}");
    // Checked before more frames run: the list behind the dialog has to change with the purchase
    // and not when the dialog has gone.
    EXPECT_EQ(ui::GetController(Item(5), "status")->selectedIndex(), 1);
    EXPECT_TRUE(Item(5)->selected());
    Frames(1);
    EXPECT_FALSE(HandleUnlockWnd::Exist());

    Tap(Item(6));  // 960 coins
    Frames(0.6f);
    Tap(HandleUnlockWnd::Instance()._OpenBtn);
    Frames(1);
    // 1440 - 960 = 480.
    EXPECT_EQ(MyData::_CoinNum(), 480);
    EXPECT_EQ(ui::GetController(Item(6), "status")->selectedIndex(), 1);
    // Buying unlocks a theme but does not switch it on, so the stored 0 for slot 6 still holds.
    EXPECT_FALSE(Item(6)->selected());
    EXPECT_EQ(shopOpened, 0);
}

TEST_F(ThemeWndTest, TooFewCoinsOpenTheShopAndChangeNothing) {
    RecordingTaskCounter tasks;
    // One coin short, which tests the edge of the price check.
    MyData::SetCoin(719);  // slot 5 costs 720 at level 1
    OpenThemes();
    Tap(Item(5));
    Frames(0.6f);
    Tap(HandleUnlockWnd::Instance()._OpenBtn);
    // First the reason, then the shop; more taps meanwhile open no second shop.
    Frames(0.5f);
    EXPECT_EQ(shopOpened, 0);
    Tap(HandleUnlockWnd::Instance()._OpenBtn);
    Frames(HandleUnlockWnd::kShortNoticeSeconds);
    EXPECT_EQ(shopOpened, 1);
    // The dialog stays open beneath the shop, so the player can come back to it and try again.
    EXPECT_TRUE(HandleUnlockWnd::Exist());
    EXPECT_EQ(MyData::_CoinNum(), 719);
    EXPECT_EQ(ImgMgr::GetStatus(5), 0);
    EXPECT_EQ(ui::GetController(Item(5), "status")->selectedIndex(), 0);
    EXPECT_EQ(ThemeUnlocks(tasks), 0);
}

// The window the notice came from, built from a package of its own under the result window's
// name: the notice finds it by that name.
class ResultStandIn : public UIBase<ResultStandIn> {
  public:
    ResultStandIn() : UIBase<ResultStandIn>("GameOverWnd") {}
    // The component GameOverWnd is taken from this package, which the test writes to disk and adds
    // before it first asks for the instance.
    std::string PkgName() const override { return "ThemeTestResult"; }
};

TEST_F(ThemeWndTest, TheUnlockNoticeGoesToTheThemesAndBackToTheBoardAndResult) {
    testsupport::TempDir dir("theme");
    std::filesystem::create_directories(dir.File("pkg/components"));
    std::ofstream(dir.File("pkg/package.json")) << R"({"name": "ThemeTestResult"})";
    std::ofstream(dir.File("pkg/components/GameOverWnd.json"))
        << R"({"type": "component", "size": [640, 1136]})";
    ASSERT_NE(ui::UIPackage::AddPackage(dir.File("pkg")), nullptr);

    RecordingTaskCounter tasks;
    // The board is created before the result window, so the result starts on top; returning from
    // the themes must restore that order.
    LLLookWnd& board = LLLookWnd::Instance();
    ResultStandIn& result = ResultStandIn::Instance();
    UnlockWnd::Instance().Show("tj_4");
    Frames(0.6f);
    EXPECT_EQ(UnlockWnd::Instance()._ICon->url(), "ui://Game/tj_4");
    EXPECT_EQ(tasks.events, (std::vector<Event>{{TaskType::LOCK_THEME, 1, false}}));

    Tap(ui::Get(UnlockWnd::Instance().Wnd, "settingBtn"));
    // Going to the themes hides the board at once, while the notice itself needs some frames to
    // close.
    EXPECT_FALSE(board.Visible());
    ASSERT_TRUE(ThemeWnd::Exist());
    Frames(1);
    EXPECT_FALSE(UnlockWnd::Exist());

    Tap(ui::Get(ThemeWnd::Instance().Wnd, "close_btn"));
    Frames(1);
    EXPECT_FALSE(ThemeWnd::Exist());
    EXPECT_TRUE(board.Visible());
    ui::GRoot& root = ui::GRoot::inst();
    // A higher child index in the root is drawn later and so lies on top.
    EXPECT_GT(root.GetChildIndex(result.Wnd), root.GetChildIndex(board.Wnd))
        << "the result window is on top of the board again";

    // The other way out: OK closes the notice and must not open the themes.
    UnlockWnd::Instance().Show("tj_4");
    Frames(0.6f);
    Tap(ui::Get(UnlockWnd::Instance().Wnd, "okBtn"));
    Frames(1);
    EXPECT_FALSE(UnlockWnd::Exist());
    EXPECT_FALSE(ThemeWnd::Exist());
}

TEST_F(ThemeWndTest, AnUnknownPictureIsOneErrorAndNoIcon) {
    // Capturing starts before Show, since the error is logged during that call. The window still
    // opens, with an empty icon address.
    engine::LogCapture log;
    UnlockWnd::Instance().Show("tj_99");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("tj_99"));
    EXPECT_TRUE(UnlockWnd::Instance()._ICon->url().empty());
}

}  // namespace
