/*
 * Plays game events into the static task manager and checks what it counts, lists, tips, pays and
 * stores. An event raises the count of one or more tasks; a count that reaches its target makes
 * the task claimable, and the reward that a claim returns is paid separately through MyData. The
 * task state is static, so the fixture clears it around each test, and Start has to run before a
 * test looks anything up. A restart is played by handing the saved text to a second Start, with
 * the test's own day number as the calendar. Task ids are looked up by type and step, so the
 * expectations follow the table's ids, targets and rewards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "economy/Task.h"
#include "economy/TaskMgr.h"
#include "flow/ImgMgr.h"
#include "foundation/LanguageManager.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "services/AndroidUtils.h"
#include "support/GameWorld.h"

namespace {

// A run of the game with the task manager on the real task table and a calendar the test turns.
class TaskMgrTest : public ::testing::Test {
  protected:
    // The manager's state is static and would carry over from an earlier test in the same process,
    // so it is cleared before the test as well as after it.
    void SetUp() override {
        engine::Log::SetEcho(false);
        TaskMgr::ResetForTests();
    }
    // The world goes first because it owns the manager component; the static state is cleared once
    // no component is left to use it.
    void TearDown() override {
        world.reset();
        TaskMgr::ResetForTests();
        engine::Log::SetEcho(true);
    }
    // A start of the process: the stored values stay, everything else is fresh.
    void Start(const std::string& storedTask = {}) {
        // Assigning the new world directly would build it while the old one still exists, as
        // make_unique runs before the old pointer is released. The explicit reset keeps two worlds
        // from overlapping on the same static state.
        world.reset();
        // The world starts from a reset process: the calendar and the tips are plugged after.
        world = std::make_unique<GameWorld>();
        // The clock captures the fixture and reads the day at each call, so a test turns the
        // calendar just by assigning to the field, without plugging the clock again.
        TaskMgr::SetDayClock([this] { return day; });
        TaskMgr::SetTipHandler([this](int lv, TaskType t) { tips.emplace_back(lv, t); });
        // The text has to be in the preferences before the component is created below, so that the
        // manager finds it as it would at a real start. An empty argument writes nothing, which
        // makes a first run.
        if (!storedTask.empty()) {
            PlayerPrefsMgr::SetString("Task", storedTask);
        }
        // The object in the world owns the component. This pointer is only borrowed and is stale
        // after the next Start, which replaces it.
        mgr = world->loop.CreateObject("tasks").AddComponent<TaskMgr>();
    }
    static int Count(int id) { return TaskMgr::GetStatus(id).Params(); }
    // Returns the first table row with this type and step. A missing row records a failure but
    // does not stop the test, and the -1 that comes back is no valid id for Def.
    static int IdOf(TaskType t, int lv = 1) {
        for (const TaskData& d : TaskMgr::_Data()) {
            if (d.bType == t && d.lv == lv) {
                return d._ID;
            }
        }
        ADD_FAILURE() << "no task of type " << TaskTypeName(t) << " step " << lv;
        return -1;
    }
    // Dereferences the lookup without a check, so the id must be in the table: Find gives null for
    // an id the table lacks.
    static const TaskData& Def(int id) { return *TaskMgr::Find(id); }

    // Year, month and day written as one decimal number; the last two digits are the day of the
    // month.
    int day = 20261224;
    // The tips shown so far, oldest first, each as the step and the type of the task.
    std::vector<std::pair<int, TaskType>> tips;
    std::unique_ptr<GameWorld> world;
    TaskMgr* mgr = nullptr;
};

TEST_F(TaskMgrTest, TheTableHasDailyTasksAndRisingChainsWithTexts) {
    Start();
    ASSERT_FALSE(TaskMgr::_Data().empty());
    int daily = 0;
    for (const TaskData& d : TaskMgr::_Data()) {
        // The flag is an int of 0 or 1, so the sum is the number of daily tasks.
        daily += d.IsDaily;
        EXPECT_GT(d.IntParams, 0) << d._ID;
        EXPECT_NE(LanguageManager::GetSingleDataForChina(d._Name), nullptr) << d._Name;
        EXPECT_NE(LanguageManager::GetSingleDataForChina(d._Desc), nullptr) << d._Desc;
        // Every step of a chain follows the one before with a higher target.
        if (d.lv > 1) {
            // IdOf records a failure when the step before is missing, so this also checks that a
            // chain has no gaps.
            const TaskData& before = Def(IdOf(d.bType, d.lv - 1));
            EXPECT_LT(before.IntParams, d.IntParams) << d._ID;
            EXPECT_EQ(before.achievement, d.achievement);
        }
    }
    // The four that ClaimingFourAtOncePaysEachOnce claims and the coin task it leaves behind.
    EXPECT_EQ(daily, 5);
}

// Each event the game reports today, from its real source where it has one.
TEST_F(TaskMgrTest, EachTypeIsCountedFromItsEvent) {
    Start();
    // 400 - 150 leaves 250 and counts 150 as spent. 250 + 700 then gives 950, so the daily coin
    // task ends on the balance and not on the 700 received.
    MyData::_CoinNum(400);
    MyData::SetCoin(-150);
    EXPECT_EQ(Count(IdOf(TaskType::USE_COIN)), 150);
    MyData::SetCoin(700);
    // Set mode: the count is the new balance.
    EXPECT_EQ(Count(IdOf(TaskType::CLAIM_COIN_EVE_DAY)), 950);

    // The 3 is the argument of the call and not an amount: the count goes up by one.
    ImgMgr::SetStatus(3);
    EXPECT_EQ(Count(IdOf(TaskType::LOCK_THEME)), 1);

    AndroidUtils share(nullptr);
    share.Clipboard("title", "text");
    EXPECT_EQ(Count(IdOf(TaskType::SHARE_GAME_EVE_DAY)), 1);

    // Showing level 7 sets all four level counts to 7 at once, so they follow the level number and
    // not the number of levels played in this run.
    world->ShowLevel(7);
    for (TaskType t : {TaskType::COMPLETE_LV, TaskType::COMPLETE_LV_I, TaskType::COMPLETE_LV_SUPER,
                       TaskType::COMPLETE_LV_EVE_DAY}) {
        EXPECT_EQ(Count(IdOf(t)), 7) << TaskTypeName(t);
    }

    // The events whose sources come with the board's tools, the videos and the continue window.
    struct Case {
        TaskType type;
        std::function<void()> event;
        // The running total of the daily tools task after this event, not what the event adds.
        int toolsOfTheDay;
    };
    // The order of the rows matters, as the last column builds up from row to row. The four tools
    // take it from 1 to 4, and the other events must leave it at 4.
    const std::vector<Case> cases = {
        {TaskType::USE_TIP, [] { TaskMgr::CompleteTool(TaskType::USE_TIP); }, 1},
        {TaskType::USE_BOM, [] { TaskMgr::CompleteTool(TaskType::USE_BOM); }, 2},
        {TaskType::USE_REFASH, [] { TaskMgr::CompleteTool(TaskType::USE_REFASH); }, 3},
        {TaskType::USE_PASS, [] { TaskMgr::CompleteTool(TaskType::USE_PASS); }, 4},
        {TaskType::LOOK_ADS, [] { TaskMgr::CompleteLookAds(); }, 4},
        {TaskType::CLEAR_BOM, [] { TaskCounter::Complete(TaskType::CLEAR_BOM, 1, false); }, 4},
        {TaskType::CONTINUE, [] { TaskCounter::Complete(TaskType::CONTINUE, 1, false); }, 4},
        {TaskType::ONLINE_TIME, [] { TaskCounter::Complete(TaskType::ONLINE_TIME, 1, false); }, 4},
    };
    for (const Case& c : cases) {
        c.event();
        EXPECT_EQ(Count(IdOf(c.type)), 1) << TaskTypeName(c.type);
        EXPECT_EQ(Count(IdOf(TaskType::USE_TOOLS_EVE_DAY)), c.toolsOfTheDay)
            << TaskTypeName(c.type);
    }
    // The single CompleteLookAds in the list above fed this daily task as well as the LOOK_ADS
    // achievement.
    EXPECT_EQ(Count(IdOf(TaskType::LOOK_ADS_EVE_DAY)), 1);
}

TEST_F(TaskMgrTest, ReachingATargetExactlyTipsAndCountsACompletedTask) {
    Start();
    const int tools = IdOf(TaskType::USE_TOOLS_EVE_DAY);
    const int pioneer = IdOf(TaskType::COMPLETE_EVEDAY);
    // The dot is checked before each use, so it has to stay dark up to one short of the target and
    // light with the last use.
    for (int i = 0; i < Def(tools).IntParams; ++i) {
        EXPECT_FALSE(TaskMgr::_IsRed());
        TaskMgr::CompleteTool(TaskType::USE_TIP);
    }
    EXPECT_TRUE(TaskMgr::IsClaimable(tools));
    EXPECT_TRUE(TaskMgr::_IsRed());
    EXPECT_EQ(Count(pioneer), 1);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), (std::pair<int, TaskType>{1, TaskType::USE_TOOLS_EVE_DAY}));

    // A count that jumps past the target is claimable without a tip or a completed task.
    tips.clear();
    // The balance starts 50 below the target and 120 more takes it to 70 above, so the count
    // passes the target without ever being equal to it. Tips and the completed-task count depend
    // on that equality; being claimable does not.
    const int coins = IdOf(TaskType::CLAIM_COIN_EVE_DAY);
    MyData::_CoinNum(Def(coins).IntParams - 50);
    MyData::SetCoin(120);
    EXPECT_TRUE(TaskMgr::IsClaimable(coins));
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(Count(pioneer), 1);
}

TEST_F(TaskMgrTest, APioneerStepOneShortCountsItsOwnCompletion) {
    Start();
    const int pioneer = IdOf(TaskType::COMPLETE_EVEDAY);
    const int target = Def(pioneer).IntParams;
    // One share reaches its own target and raises this count from target - 1 to target. That is
    // itself a task reaching its target exactly, so it counts once more and ends on target + 1. It
    // is then past the target, so the counting stops there.
    TaskMgr::GetStatus(pioneer).Params(target - 1);
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    EXPECT_EQ(Count(pioneer), target + 1);
}

TEST_F(TaskMgrTest, ADailyTaskClaimedThenTheNextDayBegins) {
    Start();
    const int share = IdOf(TaskType::SHARE_GAME_EVE_DAY);
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    const int coins = MyData::_CoinNum();
    // Claim only marks the task and returns the reward; the coins move when the result is handed
    // to AddTaskReward. A refused claim returns 0, so passing it on pays nothing.
    MyData::AddTaskReward(TaskMgr::Claim(share));
    EXPECT_EQ(MyData::_CoinNum(), coins + Def(share).Reward);
    EXPECT_EQ(TaskMgr::Claim(share), 0) << "a second claim pays nothing";
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    EXPECT_EQ(TaskMgr::Claim(share), 0) << "claimed for the day";

    day = 20261225;
    std::vector<const TaskData*> list;
    // The list itself is not read. The call stands for the player opening the daily page, after
    // which the count and the claim mark must be those of the new day.
    TaskMgr::GetDatas(1, list);
    EXPECT_EQ(Count(share), 0);
    EXPECT_FALSE(TaskMgr::GetStatus(share).Claimed());
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    EXPECT_EQ(TaskMgr::Claim(share), Def(share).Reward);
}

// What the player's calendar may do between two looks at the tasks.
TEST_F(TaskMgrTest, TheDailyResetFollowsTheCalendarDay) {
    struct Case {
        const char* what;
        int later;
        bool reset;
    };
    // The next-month row would fail if only the day of the month were compared, as both days end
    // in 24. The set-back row would fail if only a later day restarted the tasks: any different
    // day does.
    const std::vector<Case> cases = {
        {"the same day", 20261224, false},
        {"the next day", 20261225, true},
        {"a day skipped", 20261226, true},
        {"the same day of the next month", 20270124, true},
        {"a clock set back a day", 20261223, true},
    };
    for (const Case& c : cases) {
        // The row before left its later day here, so the day is put back before the new start.
        day = 20261224;
        Start();
        const int tools = IdOf(TaskType::USE_TOOLS_EVE_DAY);
        const int bombs = IdOf(TaskType::USE_BOM);
        // One bomb raises both the daily tools count and the bomb achievement, so a single event
        // shows which of them a new day clears.
        TaskMgr::CompleteTool(TaskType::USE_BOM);
        TaskMgr::Save();
        // A restart on the later day.
        PlayerPrefsMgr::Flush();
        // Copied out before the restart, because the new world starts from a reset process; Start
        // then puts the text back.
        const std::string stored = PlayerPrefsMgr::GetString("Task");
        day = c.later;
        Start(stored);
        TaskMgr::CheckRed();
        EXPECT_EQ(Count(tools), c.reset ? 0 : 1) << c.what;
        EXPECT_EQ(Count(bombs), 1) << c.what << ": achievements never restart";
    }
}

TEST_F(TaskMgrTest, ALevelPlayedAcrossMidnightCountsForTheNewDay) {
    Start();
    const int tools = IdOf(TaskType::USE_TOOLS_EVE_DAY);
    TaskMgr::CompleteTool(TaskType::USE_TIP);
    TaskMgr::CompleteTool(TaskType::USE_TIP);
    // Midnight passes while the level plays; no check has run since.
    day = 20261225;
    // The event has to apply the new day before it adds itself. Adding first would lose this use
    // and give 0, and not noticing the day would give 3.
    TaskMgr::CompleteTool(TaskType::USE_BOM);
    EXPECT_EQ(Count(tools), 1) << "yesterday's tools do not count for today";
    EXPECT_EQ(TaskMgr::GetStatus(tools)._Time, 20261225);
}

TEST_F(TaskMgrTest, TheRedDotGoesOutWhenTheNewDayDropsTheOnlyClaimableTask) {
    Start();
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    EXPECT_TRUE(TaskMgr::_IsRed());
    day = 20261225;
    // No event and no list call follows midnight here, so one second of the running loop must be
    // enough for the manager to notice the new day itself.
    world->Run(1000);
    EXPECT_FALSE(TaskMgr::_IsRed());
}

TEST_F(TaskMgrTest, ATaskExactlyAtItsTargetLightsTheRedDotAgainAfterARestart) {
    Start();
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    const int share = IdOf(TaskType::SHARE_GAME_EVE_DAY);
    ASSERT_EQ(Count(share), Def(share).IntParams);
    // The argument is built before Start begins, so the text is taken from the old state before
    // the world is replaced.
    Start(TaskMgr::ToJson());
    world->Run(100);
    EXPECT_EQ(Count(share), Def(share).IntParams);
    EXPECT_TRUE(TaskMgr::_IsRed());
}

TEST_F(TaskMgrTest, ClaimingFourAtOncePaysEachOnce) {
    Start();
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    // Three tool uses and three videos bring their two daily tasks to their targets. With the
    // share above and the level below, four are claimable.
    for (int i = 0; i < 3; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_TIP);
        TaskMgr::CompleteLookAds();
    }
    world->ShowLevel(3);
    std::vector<const TaskData*> list;
    // The return value is the number of claimable tasks, while the list also holds the unfinished
    // coin task.
    EXPECT_EQ(TaskMgr::GetDatas(1, list), 4);
    const int before = MyData::_CoinNum();
    int expected = 0;
    // Two taps of "claim all" on the same four items, and a tap of each item's own button.
    for (int round = 0; round < 3; ++round) {
        // Relies on the claimable tasks standing first in the list, so that indexes 0 to 3 are
        // exactly those four.
        for (int i = 0; i < 4; ++i) {
            if (round == 0) {
                // Summed in the first round only; the claims of the two later rounds must add
                // nothing to the coins.
                expected += list[static_cast<std::size_t>(i)]->Reward;
            }
            MyData::AddTaskReward(TaskMgr::Claim(list[static_cast<std::size_t>(i)]->_ID));
        }
    }
    EXPECT_EQ(MyData::_CoinNum(), before + expected);
    std::vector<const TaskData*> after;
    // Claimed daily tasks drop out of the list, so of the five only the unclaimed coin task
    // remains.
    EXPECT_EQ(TaskMgr::GetDatas(1, after), 0);
    EXPECT_EQ(after.size(), 1u) << "only the coin task is left";
}

TEST_F(TaskMgrTest, EachPageListsOnlyItsOwnKindOfTask) {
    Start();
    for (const int page : {0, 1}) {
        std::vector<const TaskData*> list;
        TaskMgr::GetDatas(page, list);
        EXPECT_FALSE(list.empty()) << page;
        for (const TaskData* d : list) {
            EXPECT_EQ(d->IsDaily, page) << "task " << d->_ID << " on page " << page;
        }
        // Nothing done yet: every share is 0, and tasks of equal share keep the table's order.
        EXPECT_TRUE(
            std::is_sorted(list.begin(), list.end(),
                           [](const TaskData* a, const TaskData* b) { return a->_ID < b->_ID; }))
            << page;
    }
}

TEST_F(TaskMgrTest, AnAchievementChainShowsOneStepAtATime) {
    Start();
    const int first = IdOf(TaskType::USE_BOM, 1);
    const int second = IdOf(TaskType::USE_BOM, 2);
    // The id of the bomb step that the achievement page lists, or -1 when it lists none.
    auto shown = [] {
        std::vector<const TaskData*> list;
        TaskMgr::GetDatas(0, list);
        for (const TaskData* d : list) {
            if (d->bType == TaskType::USE_BOM) {
                return d->_ID;
            }
        }
        return -1;
    };
    EXPECT_EQ(shown(), first);
    for (int i = 0; i < Def(first).IntParams; ++i) {
        TaskMgr::CompleteTool(TaskType::USE_BOM);
    }
    // A reached step keeps its place until it is claimed; only the claim brings up the next one.
    EXPECT_EQ(shown(), first);
    EXPECT_GT(TaskMgr::Claim(first), 0);
    EXPECT_EQ(shown(), second);
    // The next step counted every bomb from the start.
    EXPECT_EQ(Count(second), Def(first).IntParams);
    EXPECT_FALSE(TaskMgr::IsClaimable(second));
}

TEST_F(TaskMgrTest, OnlineMinutesCountThisRunOnly) {
    Start();
    const int online = IdOf(TaskType::ONLINE_TIME);
    TaskCounter::Complete(TaskType::ONLINE_TIME, 4, false);
    TaskMgr::Save();
    const std::string stored = PlayerPrefsMgr::GetString("Task");
    Start(stored);
    // The 4 minutes were saved, yet the count starts from 0 again, unlike the bomb achievement,
    // which keeps its count over a restart.
    EXPECT_EQ(Count(online), 0);
}

TEST_F(TaskMgrTest, ChangesAreSavedWithinAMinuteAndAtOnceOnQuit) {
    Start();
    TaskMgr::CompleteTool(TaskType::USE_PASS);
    // 59 seconds after the change nothing may be stored yet; the 2 seconds below bring it to 61,
    // past the minute.
    world->Run(59000);
    EXPECT_EQ(PlayerPrefsMgr::GetString("Task"), "");
    world->Run(2000);
    const std::string saved = PlayerPrefsMgr::GetString("Task");
    EXPECT_NE(saved.find("\"_Parms\":1"), std::string::npos) << saved;

    TaskMgr::CompleteTool(TaskType::USE_PASS);
    // Called directly with no loop time in between, so the save cannot come from the timer.
    mgr->OnApplicationQuit();
    // Written through to the platform store, not only to the cache.
    EXPECT_EQ(engine::PlatformStore::GetString("Task"), TaskMgr::ToJson());
}

TEST_F(TaskMgrTest, TheSavedFormIsTheMapWrapper) {
    Start();
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    const int share = IdOf(TaskType::SHARE_GAME_EVE_DAY);
    // The returned reward is dropped on purpose, since only the claim mark in the saved text
    // matters here.
    TaskMgr::Claim(share);
    const std::string json = TaskMgr::ToJson();
    EXPECT_EQ(json.rfind("{\"keys\":[", 0), 0u) << json;
    // The _ID inside a state stays 0; the task a state belongs to is given by its place in the
    // keys list.
    EXPECT_NE(json.find("{\"_ID\":0,\"_Parms\":1,\"_Sum\":0,\"_Claimed\":true,\"_Time\":20261224}"),
              std::string::npos)
        << json;
    // Read back as a restart does.
    Start(json);
    EXPECT_TRUE(TaskMgr::GetStatus(share).Claimed());
    EXPECT_EQ(Count(share), 1);
}

// Stored values that are damaged or come from an older table: what can be kept is kept, one
// error is logged, and nothing is paid twice.
TEST_F(TaskMgrTest, ADamagedOrOlderValueKeepsWhatItCan) {
    // This first start only makes the table available, so that the texts below can be built with
    // its ids.
    Start();
    const int bombs = IdOf(TaskType::USE_BOM);
    const int share = IdOf(TaskType::SHARE_GAME_EVE_DAY);
    const std::string b = std::to_string(bombs);
    const std::string s = std::to_string(share);
    const std::string ok = R"({"_ID":0,"_Parms":3,"_Sum":0,"_Claimed":false,"_Time":20261224})";
    struct Case {
        const char* what;
        std::string text;
        int bombCount;
        bool shareClaimable;
    };
    // Each row breaks one thing. With a key given twice the first state wins, so the count is 3
    // and not 40. A negative count falls back to 0, while one too large for an int is held at the
    // largest int.
    const std::vector<Case> cases = {
        {"not JSON", "{\"keys\":[1,", 0, false},
        {"not the map shape", "[1,2,3]", 0, false},
        {"more keys than values", "{\"keys\":[" + b + "," + s + "],\"values\":[" + ok + "]}", 3,
         false},
        {"a key twice",
         "{\"keys\":[" + b + "," + b + "],\"values\":[" + ok +
             R"(,{"_ID":0,"_Parms":40,"_Sum":0,"_Claimed":false,"_Time":1}]})",
         3, false},
        {"a state that is not an object", "{\"keys\":[" + b + "],\"values\":[7]}", 0, false},
        {"a count of the wrong kind",
         "{\"keys\":[" + b + R"(],"values":[{"_Parms":"x","_Claimed":false,"_Time":0}]})", 0,
         false},
        {"a negative count",
         "{\"keys\":[" + b + R"(],"values":[{"_Parms":-5,"_Claimed":false,"_Time":0}]})", 0, false},
        {"a count beyond an int",
         "{\"keys\":[" + b + R"(],"values":[{"_Parms":1e30,"_Claimed":false,"_Time":0}]})",
         2147483647, false},
        // A reached target without its claim mark may have been paid already.
        {"no claim mark on a reached target",
         "{\"keys\":[" + s + R"(],"values":[{"_ID":0,"_Parms":1,"_Sum":0,"_Time":20261224}]})", 0,
         false},
    };
    for (const Case& c : cases) {
        // Opened before the start, because the error is logged while the stored text is read.
        engine::LogCapture log;
        Start(c.text);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.what;
        EXPECT_EQ(Count(bombs), c.bombCount) << c.what;
        EXPECT_EQ(TaskMgr::IsClaimable(share), c.shareClaimable) << c.what;
        EXPECT_EQ(TaskMgr::Claim(share), 0) << c.what;
        // Counting goes on from what was kept.
        TaskMgr::CompleteTool(TaskType::USE_BOM);
        // A kept count of 3 becomes 4, while the largest int stays as it is and does not wrap
        // round to a negative number.
        EXPECT_EQ(Count(bombs), engine::SaturatingAdd(c.bombCount, 1)) << c.what;
    }
}

// A state whose task the table no longer has (a table change, an older version) is no damage:
// it is kept unused, counts and shows nowhere, and is written back with the others, so a table
// that has the task again finds its progress.
TEST_F(TaskMgrTest, StatesOfTasksTheTableLacksAreKeptAndWrittenBack) {
    Start();
    const std::string b = std::to_string(IdOf(TaskType::USE_BOM));
    const std::string gone = R"({"_ID":0,"_Parms":7,"_Sum":0,"_Claimed":true,"_Time":20261101})";
    const std::string ok = R"({"_ID":0,"_Parms":3,"_Sum":0,"_Claimed":false,"_Time":20261224})";
    engine::LogCapture log;
    Start("{\"keys\":[9999," + b + "],\"values\":[" + gone + "," + ok + "]}");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(TaskMgr::Find(9999), nullptr);
    EXPECT_FALSE(TaskMgr::_IsRed());
    std::vector<const TaskData*> listed;
    TaskMgr::GetDatas(-1, listed);
    for (const TaskData* d : listed) {
        EXPECT_NE(d->_ID, 9999);
    }
    TaskMgr::CompleteTool(TaskType::USE_BOM);
    TaskMgr::Save();
    const std::string saved = PlayerPrefsMgr::GetString("Task");
    EXPECT_NE(saved.find("9999"), std::string::npos) << saved;
    // Searches for the whole state text, so the fields must come back with the same values, in the
    // same order and without added spaces.
    EXPECT_NE(saved.find(gone), std::string::npos) << saved;

    // The next start reads it back as it was.
    Start(saved);
    // A status can be read for an id that Find does not know, which is how the kept state is
    // reached here.
    EXPECT_EQ(Count(9999), 7);
    EXPECT_TRUE(TaskMgr::GetStatus(9999).Claimed());
    // The 3 that were stored and the one bomb used before the save.
    EXPECT_EQ(Count(IdOf(TaskType::USE_BOM)), 4);
}

TEST_F(TaskMgrTest, AnOlderTableTargetBelowTheCountIsClaimableOnce) {
    Start();
    const int bombs = IdOf(TaskType::USE_BOM);
    // Counted on a table whose first step was higher: the count is past today's target.
    Start("{\"keys\":[" + std::to_string(bombs) +
          R"(],"values":[{"_ID":0,"_Parms":17,"_Sum":0,"_Claimed":false,"_Time":20261201}]})");
    // No event of this run reached the target, so being claimable must come from comparing the
    // stored 17 with it, at or above. The reward is the normal one for the step and is paid once.
    EXPECT_TRUE(TaskMgr::IsClaimable(bombs));
    EXPECT_EQ(TaskMgr::Claim(bombs), Def(bombs).Reward);
    EXPECT_EQ(TaskMgr::Claim(bombs), 0);
}

TEST_F(TaskMgrTest, AnOlderDayOfMonthStampStillRestartsTheDailyTasks) {
    Start();
    const int share = IdOf(TaskType::SHARE_GAME_EVE_DAY);
    const std::string k = std::to_string(share);
    struct Case {
        int stamp;
        bool kept;
    };
    // The stamps hold only a day of the month. The test's day ends in 24, so stamp 24 counts as
    // today and the claim mark stays, while 23 is another day and the task restarts. Neither is
    // treated as damage, so no error is logged.
    for (const Case c : {Case{24, true}, Case{23, false}}) {
        engine::LogCapture log;
        Start("{\"keys\":[" + k +
              R"(],"values":[{"_ID":0,"_Parms":1,"_Sum":0,"_Claimed":true,"_Time":)" +
              std::to_string(c.stamp) + "}]}");
        TaskMgr::CheckRed();
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        EXPECT_EQ(TaskMgr::GetStatus(share).Claimed(), c.kept) << c.stamp;
    }
}

}  // namespace
