// The task counts made by the real program, headless, from the events that make them: a level
// won by links (one of them the bomb tile's), each board tool, a video watched to its reward and
// an online minute; then a daily task claimed in the task window opened from the home screen.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

std::vector<std::string> Lines(const std::vector<json>& commands) {
    std::vector<std::string> lines;
    lines.reserve(commands.size());
    for (const json& c : commands) {
        lines.push_back(c.dump());
    }
    return lines;
}

json Advance(int ms) {
    return {{"cmd", "advance"}, {"ms", ms}};
}

json Tap(const std::string& path) {
    return {{"cmd", "tap"}, {"path", path}};
}

// The first step of each type, as the tasks command lists it.
json Step(const json& tasks, const std::string& type) {
    for (const char* page : {"daily", "achievements"}) {
        for (const json& t : tasks[page]) {
            if (t["type"] == type && t.value("lv", 1) == 1) {
                return t;
            }
        }
    }
    ADD_FAILURE() << "no task of type " << type;
    return json::object();
}

TEST(TaskEventsEndToEnd, EachEventIsCountedFromItsRealSource) {
    const testsupport::TempDir dir("task-events");
    // Level 3 arms a bomb tile; its pairs are all linked, so the level is won and the next starts.
    std::vector<json> script = {
        {{"cmd", "preset"},
         {"values",
          {{"IsGuide", 1},
           {"LLKMaxNum", 3},
           {"Tip_Num", 1},
           {"Refash_Num", 1},
           {"Bom_Num", 1},
           {"MyDataCoinNum", 1000},
           {"BomTipWnd", 1}}}},
        {{"cmd", "seed"}, {"value", 7}, {"generator", "both"}},
        Advance(2000),
        Tap("MainWnd/LoginBtn"),
        Advance(2000),
        {{"cmd", "tasks"}, {"id", 1}},
    };
    for (int i = 0; i < 20; ++i) {
        script.push_back({{"cmd", "move"}});
        script.push_back(Advance(300));
    }
    // The win's delay and the result's reward tweens, then on to the next level.
    script.push_back(Advance(9000));
    script.push_back(Tap("GameOverWnd/NextBtn"));
    script.push_back(Advance(4000));
    script.push_back({{"cmd", "tasks"}, {"id", 2}});
    for (const char* tool : {"tipbtn", "refashBtn", "bomBtn", "passBtn"}) {
        script.push_back(Tap(std::string("GameWnd/") + tool));
        script.push_back(Advance(2500));
    }
    script.push_back({{"cmd", "tasks"}, {"id", 3}});
    script.push_back({{"cmd", "ad_request"}, {"kind", "video"}});
    script.push_back({{"cmd", "ad_finish"}});
    script.push_back({{"cmd", "tasks"}, {"id", 4}});
    script.push_back(Advance(45000));
    script.push_back({{"cmd", "tasks"}, {"id", 5}});
    const auto s =
        testsupport::RunScriptLines(dir, Lines(script), "--config native.network=online");
    for (const json& a : s.answers) {
        EXPECT_NE(a.value("ok", true), false) << a.dump();
    }
    ASSERT_EQ(s.status, 0);

    // A level started counts the highest level reached.
    const json& started = s.Answer(1);
    EXPECT_EQ(Step(started, "COMPLETE_LV")["count"], 3);
    EXPECT_EQ(Step(started, "COMPLETE_LV_EVE_DAY")["state"], "claimable");
    EXPECT_EQ(Step(started, "CLEAR_BOM")["count"], 0);

    // Won: the bomb tile was linked, and the next level started.
    const json& won = s.Answer(2);
    EXPECT_EQ(Step(won, "CLEAR_BOM")["count"], 1);
    EXPECT_EQ(Step(won, "COMPLETE_LV")["count"], 4);

    // Each tool once; the pass (paid in coins) starts the level after.
    const json& tools = s.Answer(3);
    for (const char* type : {"USE_TIP", "USE_REFASH", "USE_BOM", "USE_PASS"}) {
        EXPECT_EQ(Step(tools, type)["count"], 1) << type;
    }
    EXPECT_EQ(Step(tools, "USE_TOOLS_EVE_DAY")["count"], 4);
    EXPECT_EQ(Step(tools, "USE_TOOLS_EVE_DAY")["state"], "claimable");
    EXPECT_EQ(Step(tools, "COMPLETE_LV")["count"], 5);
    EXPECT_EQ(Step(tools, "USE_COIN")["count"], 240) << "the pass is paid in coins";

    // A video watched to its reward counts for both video tasks.
    const json& watched = s.Answer(4);
    EXPECT_EQ(Step(watched, "LOOK_ADS")["count"], 1);
    EXPECT_EQ(Step(watched, "LOOK_ADS_EVE_DAY")["count"], 1);

    // Each minute online, whether in a level or not.
    EXPECT_EQ(Step(watched, "ONLINE_TIME")["count"], 0);
    EXPECT_EQ(Step(s.Answer(5), "ONLINE_TIME")["count"], 1);
    EXPECT_TRUE(s.Answer(5)["red"].get<bool>());
}

TEST(TaskEventsEndToEnd, ADailyTaskClaimedInTheWindowOfTheRealProgram) {
    const testsupport::TempDir dir("task-claim");
    // A level started today makes the daily level task claimable; the next start is at home.
    const std::vector<json> first = {
        {{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 2}}}},
        Advance(2000),
        Tap("MainWnd/LoginBtn"),
        Advance(1000),
        {{"cmd", "quit"}},
    };
    ASSERT_EQ(testsupport::RunScriptLines(dir, Lines(first)).status, 0);

    const std::vector<json> second = {
        Advance(12000),
        {{"cmd", "wallet"}, {"id", 1}},
        Tap("MainWnd/taskBtn"),
        Advance(1000),
        {{"cmd", "object"}, {"path", "TaskWnd/dipanel/allnum"}, {"id", 2}},
        // Two taps on the claim button of the daily level task.
        {{"cmd", "tap"}, {"path", "TaskWnd/dipanel/list/task_3/ClaimBtn"}, {"id", 3}},
        {{"cmd", "tap"}, {"path", "TaskWnd/dipanel/list/task_3/ClaimBtn"}},
        Advance(3000),
        {{"cmd", "wallet"}, {"id", 4}},
        {{"cmd", "tasks"}, {"id", 5}},
        {{"cmd", "object"}, {"path", "TaskWnd/dipanel/allnum"}, {"id", 6}},
        {{"cmd", "object"}, {"path", "TaskWnd/dipanel/list/task_3"}, {"id", 7}},
    };
    const auto s = testsupport::RunScriptLines(dir, Lines(second));
    const int before = s.Answer(1)["coins"];
    EXPECT_EQ(s.Answer(2)["object"]["text"], "1/5");
    EXPECT_TRUE(s.Answer(3)["ok"].get<bool>()) << s.Answer(3).dump();
    EXPECT_EQ(s.Answer(4)["coins"].get<int>(), before + 50) << "paid once for two taps";
    EXPECT_EQ(Step(s.Answer(5), "COMPLETE_LV_EVE_DAY")["state"], "claimed");
    EXPECT_EQ(s.Answer(6)["object"]["text"], "1/5") << "the claimed task still counts as done";
    EXPECT_EQ(s.Answer(7)["object"]["controllers"]["status"], "2") << "listed with its tick";
}

TEST(TaskEventsEndToEnd, TheGoButtonOfALevelTaskStartsALevelFromTheHomeScreen) {
    const testsupport::TempDir dir("task-go");
    const std::vector<json> script = {
        {{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 2}}}},
        Advance(2000),
        Tap("MainWnd/taskBtn"),
        Advance(1000),
        {{"cmd", "tap"}, {"path", "TaskWnd/dipanel/list/task_3/StartBtn"}, {"id", 1}},
        Advance(2000),
        {{"cmd", "windows"}, {"id", 2}},
        {{"cmd", "tasks"}, {"id", 3}},
    };
    const auto s = testsupport::RunScriptLines(dir, Lines(script));
    EXPECT_TRUE(s.Answer(1)["ok"].get<bool>()) << s.Answer(1).dump();
    json shown = json::object();
    for (const json& w : s.Answer(2)["windows"]) {
        shown[w["name"].get<std::string>()] = w["visible"];
    }
    EXPECT_EQ(shown, json::parse(R"({"MainWnd":false,"GameWnd":true})")) << shown.dump();
    EXPECT_EQ(Step(s.Answer(3), "COMPLETE_LV_EVE_DAY")["state"], "claimable");
}

}  // namespace
