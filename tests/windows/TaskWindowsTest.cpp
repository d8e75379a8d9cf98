/*
 * Drives the task window and the task toast with simulated finger taps, then compares what the
 * widgets show with the coin balance and the steps reported to the games service. The fixture
 * builds a new game world for each test. A test pushes task counts forward through TaskMgr or
 * TaskCounter, opens a page, taps, and runs frames so that flying coins land and closing windows
 * go. Most expected ids and rewards are read from the task table in use. Pages 0 and 1 list tasks
 * and page 2 the achievements; an item's status is 0 while unfinished, 1 when claimable and 2 once
 * claimed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/UserSDK.h"
#include "services/UserSDKMgr.h"
#include "support/FingerTap.h"
#include "support/GameWorld.h"
#include "windows/ScreenSpace.h"
#include "windows/TaskWnd.h"
#include "windows/TipWnd.h"
#include "windows/WindowOpeners.h"

namespace {

// The task window and the toast on the real task table and package, with the task manager of a
// game run, a calendar the test turns, and the local games service.
class TaskWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        world = std::make_unique<GameWorld>();
        // The override cuts the sign-in delay to 0, so a test that signs in needs just a few
        // frames. A failed load is fatal here and keeps the test body from running, since the
        // achievement ids are read from this config.
        ASSERT_TRUE(
            engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                                 {"games.sign_in_ms=0"}));
        // The lambda reads the member at each call, so a test turns the calendar by assigning to
        // day. It is set before the TaskMgr component is added, so the manager starts on the
        // test's date.
        TaskMgr::SetDayClock([this] { return day; });
        world->loop.CreateObject("tasks").AddComponent<TaskMgr>();
        ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        ui::GRoot::inst().SetScreenSize(640, 1136);
        screen::UpdateOffset(ui::GRoot::inst());
        PlugGameServices(world->loop, "");
        InstallTaskWindows();
        // A known start: several tests expect the balance to equal exactly the rewards they
        // claimed.
        MyData::_CoinNum(0);
    }
    void TearDown() override {
        // The services were plugged into the world's loop, so they are unplugged while that loop
        // still exists.
        UnplugGameServices();
        world.reset();
        // Openers set by a test may capture its local variables, which are gone by now, so they
        // must not survive into the next test.
        WindowOpeners::ResetForTests();
        engine::Log::SetEcho(true);
    }
    // Frames of the game and of the interface.
    void Frames(float seconds) {
        // World and interface advance in turn by the same small step, so game timers and window
        // animations stay together. Frames(2.5f) is about 125 passes.
        for (float t = 0; t < seconds; t += 0.02f) {
            world->Run(20, 20);
            ui::GRoot::inst().Update(0.02f);
        }
    }
    static void Tap(ui::GObject* target) { testsupport::FingerTap(target); }
    static TaskWnd& Open(int page) {
        TaskWnd::Instance().ShowPage(page);
        return TaskWnd::Instance();
    }
    // Scans the table for the first row with this type and step. A miss is recorded as a failure
    // but does not stop the test, so the caller goes on with -1.
    static int IdOf(TaskType t, int lv = 1) {
        for (const TaskData& d : TaskMgr::_Data()) {
            if (d.bType == t && d.lv == lv) {
                return d._ID;
            }
        }
        ADD_FAILURE() << "no task of type " << TaskTypeName(t);
        return -1;
    }
    // Taken from the table, so the coin checks keep working when a reward is edited. The id must
    // be one the table holds, as the result of Find is used at once.
    static int Reward(int id) { return TaskMgr::Find(id)->Reward; }
    // Returns the item objects the list holds at this moment. Claims reorder the list, so fetch
    // them again after one.
    static std::vector<ui::GComponent*> Items(const TaskWnd& wnd) {
        std::vector<ui::GComponent*> items;
        for (int i = 0; i < wnd.list->numChildren(); ++i) {
            items.push_back(dynamic_cast<ui::GComponent*>(wnd.list->GetChildAt(i)));
        }
        return items;
    }
    // The claim button carries its task's id as an int in its data, which ties an item on screen
    // to a table row. Any other stored type would make the cast throw.
    static int IdOfItem(const ui::GComponent* item) {
        return std::any_cast<int>(ui::Find<ui::GButton>(item, "ClaimBtn")->data());
    }
    // The item of the task, scrolled into view.
    static ui::GComponent* ItemOf(const TaskWnd& wnd, int id) {
        // The position in _SelectData is also the list index, so the row is found in the data
        // first and scrolled to before the items are searched.
        for (std::size_t i = 0; i < wnd._SelectData.size(); ++i) {
            if (wnd._SelectData[i]->_ID == id) {
                wnd.list->ScrollToView(static_cast<int>(i));
            }
        }
        for (ui::GComponent* item : Items(wnd)) {
            if (IdOfItem(item) == id) {
                return item;
            }
        }
        // Null means the page does not list the task; callers assert on it before they use the
        // item.
        return nullptr;
    }
    static int Status(const ui::GComponent* item) {
        return item->FindController("status")->selectedIndex();
    }
    static std::string Text(const ui::GComponent* in, const std::string& path) {
        return ui::Find<ui::GObject>(in, path)->text();
    }
    // No callback is passed, so a test runs some frames and then checks Status() itself.
    static void SignIn() { UserSDKMgr::SDK().Login_JinMo(nullptr); }

    // The date as year, month and day digits; the daily test moves it on by one to start a new
    // day.
    int day = 20261224;
    std::unique_ptr<GameWorld> world;
};

TEST_F(TaskWindowsTest, ADailyTaskClaimedInTheWindowThenTheNextDayBegins) {
    AppParam::Lge("English");
    // Three uses reach the daily tool task's target of 3, which makes it the one finished task in
    // the 1/5 below.
    for (int i = 0; i < 3; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_TIP);
    }
    const int tools = IdOf(TaskType::USE_TOOLS_EVE_DAY);
    TaskWnd& wnd = Open(1);
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "1/5");
    ui::GComponent* item = ItemOf(wnd, tools);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Status(item), 1);
    EXPECT_EQ(Text(item, "title"), "Tool Expert");
    EXPECT_EQ(Text(item, "desc"), "Use tools 3 times");
    EXPECT_EQ(Text(item, "coinLab"), "x80");
    // Two taps before the coins land: paid once, shown when they land.
    Tap(ui::Find<ui::GButton>(item, "ClaimBtn"));
    // The balance is raised by the first tap itself, while the shown amount waits for the coins to
    // land. In that gap the button can still be hit, and this tap must not add a second reward.
    Tap(ui::Find<ui::GButton>(item, "ClaimBtn"));
    EXPECT_EQ(MyData::_CoinNum(), Reward(tools));
    EXPECT_EQ(MyData::ShownCoins(), 0);
    Frames(2.5f);
    EXPECT_EQ(MyData::ShownCoins(), Reward(tools));
    EXPECT_EQ(MyData::_CoinNum(), Reward(tools));
    // Claimed, it stays for the rest of the day with its tick, and the count of tasks done holds.
    ui::GComponent* claimed = ItemOf(wnd, tools);
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(Status(claimed), 2);
    EXPECT_TRUE(ui::Find<ui::GObject>(claimed, "done")->onStageVisible());
    EXPECT_EQ(wnd._SelectData.back()->_ID, tools) << "after the open tasks";
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "1/5");
    EXPECT_FALSE(wnd._ClaimALlBtn->enabled());
    // Input must be back on once the claim has played out, or the window could not be closed by
    // the tap that follows.
    EXPECT_TRUE(ui::GRoot::inst().touchable());

    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.close_btn"));
    Frames(1);
    EXPECT_FALSE(TaskWnd::Exist());
    // The date turns while the window is closed, so it is the next opening that must show the new
    // day: progress back to 0/3, the done count to 0/5, and the coins kept.
    day = 20261225;
    TaskWnd& next = Open(1);
    ui::GComponent* again = ItemOf(next, tools);
    ASSERT_NE(again, nullptr) << "the tool task of the new day is listed again";
    EXPECT_EQ(Status(again), 0);
    EXPECT_EQ(Text(again, "count"), "0/3");
    EXPECT_EQ(Text(next.Wnd, "dipanel.allnum"), "0/5");
    EXPECT_EQ(MyData::_CoinNum(), Reward(tools));
}

TEST_F(TaskWindowsTest, ClaimAllPaysTheFirstFourClaimableItemsOnce) {
    // Together these calls bring all five daily tasks to their targets, which the 5/5 below
    // confirms.
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    TaskCounter::CompleteLv(3);
    for (int i = 0; i < 3; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_TIP);
        TaskMgr::CompleteLookAds();
    }
    // Set after the tasks are advanced, so the sums below start from exactly 1000.
    MyData::SetCoin(1000);
    TaskWnd& wnd = Open(1);
    std::vector<ui::GComponent*> items = Items(wnd);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "5/5");
    int expected = 1000;
    // The rewards are added up before the tap, because claiming moves the claimed items behind the
    // open one and items[i] would then mean other tasks.
    for (std::size_t i = 0; i < 4; ++i) {
        expected += Reward(IdOfItem(items[i]));
    }
    const int fifth = IdOfItem(items[4]);
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.claimAllBtn"));
    Frames(0.1f);
    // This second tap comes 0.1 s after the first, while the first batch is still being paid. It
    // must neither pay the four again nor take the fifth.
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.claimAllBtn"));
    Frames(3);
    EXPECT_EQ(MyData::_CoinNum(), expected);
    EXPECT_TRUE(TaskMgr::IsClaimable(fifth));
    // The open one first, then the four claimed with their ticks; the count of done stays.
    items = Items(wnd);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(IdOfItem(items[0]), fifth);
    EXPECT_EQ(Status(items[0]), 1);
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(Status(items[i]), 2) << i;
    }
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "5/5");
    EXPECT_TRUE(ui::GRoot::inst().touchable());
    // A second claim-all takes the one left and leaves the claimed alone.
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.claimAllBtn"));
    Frames(3);
    EXPECT_EQ(MyData::_CoinNum(), expected + Reward(fifth));
    EXPECT_FALSE(wnd._ClaimALlBtn->enabled());
    expected += Reward(fifth);

    // Nothing claimable on the page: nothing happens and taps still go through.
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.tab0"));
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "0/" + std::to_string(wnd._SelectData.size()));
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.claimAllBtn"));
    Frames(1);
    EXPECT_EQ(MyData::_CoinNum(), expected);
    EXPECT_TRUE(ui::GRoot::inst().touchable());
}

TEST_F(TaskWindowsTest, AnAchievementChainMovesToItsNextTargetInTheWindow) {
    AppParam::Lge("English");
    // Both steps share the type USE_BOM and differ in lv; each has its own id and reward.
    const int first = IdOf(TaskType::USE_BOM, 1);
    const int second = IdOf(TaskType::USE_BOM, 2);
    // Five uses meet the first target exactly.
    for (int i = 0; i < 5; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_BOM);
    }
    TaskWnd& wnd = Open(0);
    ui::GComponent* item = ItemOf(wnd, first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Status(item), 1);
    Tap(ui::Find<ui::GButton>(item, "ClaimBtn"));
    Frames(2.5f);
    EXPECT_EQ(MyData::_CoinNum(), Reward(first));
    ui::GComponent* next = ItemOf(wnd, second);
    ASSERT_NE(next, nullptr);
    // The count carries over into the next step: the same five uses now read 5/20, so the item is
    // unfinished again.
    EXPECT_EQ(Status(next), 0);
    EXPECT_EQ(Text(next, "count"), "5/20");

    // The achievements page: the bomber lit once, on its way to the second target.
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.tab2"));
    auto* achievements = ui::Find<ui::GList>(wnd.Wnd, "dipanel.chengjiulist");
    ui::GButton* bomber = nullptr;
    for (int i = 0; i < achievements->numChildren(); ++i) {
        auto* b = dynamic_cast<ui::GButton*>(achievements->GetChildAt(i));
        if (b != nullptr && b->title() == "Bomber") {
            bomber = b;
        }
    }
    ASSERT_NE(bomber, nullptr) << "the furthest achievement comes first";
    EXPECT_TRUE(bomber->enabled());
    // Level 1 is the step already reached, while the bar measures the way to the next one, 5 of
    // 20.
    EXPECT_EQ(bomber->FindController("lv")->selectedIndex(), 1);
    auto* bar = ui::Find<ui::GProgressBar>(bomber, "bar");
    EXPECT_EQ(bar->max(), 20);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(Text(bomber, "count"), "5/20");
}

TEST_F(TaskWindowsTest, TheToastShowsEachStepOnceAndReportsItToTheService) {
    AppParam::Lge("English");
    // Signing in comes first, because reports made while signed out are dropped and the step
    // counts below would stay at 0.
    SignIn();
    Frames(0.2f);
    ASSERT_TRUE(UserSDKMgr::SDK().Status());
    const std::string bomber = engine::Config::String("games.achievement.USE_BOM");
    // A task of the day: its own look and title, and it goes by itself.
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    // The toast window is made when it is first needed. Later checks reuse this pointer after the
    // toast has gone, so it must be hidden and not destroyed.
    TipWnd* tip = TipWnd::Made();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->_Model->selectedIndex(), TipWnd::kTaskModel);
    EXPECT_EQ(tip->com->title(), "Share the Fun");
    Frames(3.5f);
    EXPECT_FALSE(tip->Visible());

    // The fifth use reaches the first bomber step, which shows the toast and reports one step to
    // the service.
    for (int i = 0; i < 5; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_BOM);
    }
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->com->title(), "Bomber");
    EXPECT_EQ(tip->_Lv->selectedIndex(), 1);
    EXPECT_EQ(tip->_Model->selectedIndex(), TipWnd::kAchievementModel);
    EXPECT_EQ(sdk::GamesService::Achievement(bomber).steps, 1);
    Frames(3.5f);
    EXPECT_FALSE(tip->Visible()) << "the toast goes by itself";

    // A check finding the step at its target again shows and reports nothing more.
    TaskMgr::CheckRed();
    EXPECT_FALSE(tip->Visible());
    EXPECT_EQ(sdk::GamesService::Achievement(bomber).steps, 1);

    // The second step adds its two steps; the level milestone unlocks at once.
    for (int i = 5; i < 20; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_BOM);
    }
    EXPECT_EQ(tip->_Lv->selectedIndex(), 2);
    EXPECT_EQ(sdk::GamesService::Achievement(bomber).steps, 3);
    Frames(3.5f);
    // Reaching level 5 is the fifth completed task: the pioneer's toast follows at once.
    TaskCounter::CompleteLv(5);
    EXPECT_EQ(tip->com->title(), "Pioneer");
    EXPECT_EQ(
        sdk::GamesService::Achievement(engine::Config::String("games.achievement.COMPLETE_EVEDAY"))
            .steps,
        1);
    EXPECT_TRUE(
        sdk::GamesService::Achievement(engine::Config::String("games.achievement.COMPLETE_LV_I"))
            .unlocked);
    Frames(3.5f);

    // A tap on the toast opens the achievements.
    TaskMgr::CompleteLookAds();
    TaskMgr::CompleteLookAds();
    TaskMgr::CompleteLookAds();
    Frames(0.6f);
    Tap(tip->com);
    ASSERT_TRUE(TaskWnd::Exist());
    EXPECT_EQ(TaskWnd::Instance()._Tab->selectedIndex(), 2);
}

TEST_F(TaskWindowsTest, ReportsWhileSignedOutAreDropped) {
    // The same five uses as in the toast test, but without signing in: the player still sees the
    // toast, while the service keeps 0 steps.
    for (int i = 0; i < 5; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_BOM);
    }
    ASSERT_NE(TipWnd::Made(), nullptr);
    EXPECT_TRUE(TipWnd::Made()->Visible());
    EXPECT_EQ(
        sdk::GamesService::Achievement(engine::Config::String("games.achievement.USE_BOM")).steps,
        0);
}

// Rows an older or edited table may hold: a task paying nothing, a page with nothing on it, a step
// beyond the toast's designed levels.
TEST_F(TaskWindowsTest, AFreeTaskAnEmptyPageAndAStepBeyondTheDesign) {
    TaskData free;
    free._ID = 7;
    free._Name = "每日挑战";
    free._Desc = "今天开始一局游戏";
    free.bType = TaskType::COMPLETE_LV_EVE_DAY;
    free.IsDaily = 1;
    free.Reward = 0;
    free.IntParams = 1;
    // Replaces the whole table with this one daily row, so page 1 has a single item and page 0 has
    // none.
    TaskMgr::SetDefinitions({free});
    TaskCounter::CompleteLv(2);
    TaskWnd& wnd = Open(1);
    ui::GComponent* item = ItemOf(wnd, free._ID);
    ASSERT_NE(item, nullptr);
    // HideCoin switches to 1 for a reward of 0, so the item does not advertise coins. Claiming
    // must still mark the task claimed, with the balance left at 0.
    EXPECT_EQ(item->FindController("HideCoin")->selectedIndex(), 1);
    Tap(ui::Find<ui::GButton>(item, "ClaimBtn"));
    Frames(1);
    EXPECT_EQ(MyData::_CoinNum(), 0);
    EXPECT_TRUE(TaskMgr::GetStatus(free._ID).Claimed());
    ASSERT_EQ(wnd._SelectData.size(), 1u) << "the claimed task of the day stays listed";
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "1/1");
    EXPECT_FALSE(wnd._ClaimALlBtn->enabled());
    Tap(ui::Find<ui::GButton>(wnd.Wnd, "dipanel.tab0"));
    EXPECT_TRUE(wnd._SelectData.empty());
    EXPECT_EQ(Text(wnd.Wnd, "dipanel.allnum"), "0/0");
    EXPECT_TRUE(ui::GRoot::inst().touchable());

    TipWnd::inst().ShowTip(7, TaskType::USE_BOM);
    // Step 7 has no page of its own in the level controller, so the last page is shown instead of
    // an index out of range.
    EXPECT_EQ(TipWnd::inst()._Lv->selectedIndex(), TipWnd::inst()._Lv->pageCount() - 1);
}

TEST_F(TaskWindowsTest, TheGoButtonsLeadWhereTheTaskIsAdvanced) {
    std::vector<std::string> went;
    // Recorders stand in for the shop and the share dialog, so went holds exactly the places a tap
    // led to.
    WindowOpeners::Set(WindowOpeners::kShop, [&went] { went.emplace_back("shop"); });
    WindowLinks::Get().share = [&went] { went.emplace_back("share"); };
    struct Case {
        TaskType type;
        int page;
        const char* where;
    };
    // An empty where means that neither the shop nor sharing may open: for the level task the
    // button just closes the window.
    const Case cases[] = {
        {TaskType::LOOK_ADS_EVE_DAY, 1, "shop"}, {TaskType::CLAIM_COIN_EVE_DAY, 1, "shop"},
        {TaskType::LOOK_ADS, 0, "shop"},         {TaskType::SHARE_GAME_EVE_DAY, 1, "share"},
        {TaskType::COMPLETE_LV_EVE_DAY, 1, ""},
    };
    for (const Case& c : cases) {
        went.clear();
        // Each case opens the window anew, since the tap of the case before has closed it.
        TaskWnd& wnd = Open(c.page);
        ui::GComponent* item = ItemOf(wnd, IdOf(c.type));
        ASSERT_NE(item, nullptr) << TaskTypeName(c.type);
        Tap(ui::Find<ui::GButton>(item, "StartBtn"));
        Frames(1);
        EXPECT_EQ(went,
                  c.where[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.where})
            << TaskTypeName(c.type);
        EXPECT_FALSE(TaskWnd::Exist()) << TaskTypeName(c.type);
    }

    // After a level's result: the window's closing hands back once.
    int handedBack = 0;
    // The callback given here must run once when the window closes, not when it opens.
    WindowLinks::Get().tasksOnGameOver([&handedBack] { ++handedBack; });
    ASSERT_TRUE(TaskWnd::Exist());
    Tap(ui::Find<ui::GButton>(TaskWnd::Instance().Wnd, "dipanel.close_btn"));
    Frames(1);
    EXPECT_EQ(handedBack, 1);
    EXPECT_FALSE(TaskWnd::Exist());
}

}  // namespace
