// Where the task toast lies: over nothing a player needs, on the board screen and at home.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/TaskCounter.h"
#include "economy/TaskType.h"
#include "support/GameSession.h"

namespace {

using nlohmann::json;
using testsupport::GameSession;

struct Box {
    double x, y, w, h;
};

Box Global(const json& object) {
    const json& g = object.at("global");
    return {g[0].get<double>(), g[1].get<double>(), g[2].get<double>(), g[3].get<double>()};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Shows the toast of a task of the day and returns it when its entry has ended.
Box ToastShown(GameSession& s) {
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    s.Advance(600);
    const json toast = s.Object("TipWnd/tips");
    EXPECT_TRUE(toast.value("visible", false));
    return Global(toast);
}

}  // namespace

TEST(ToastPlacement, DuringPlayTheToastHidesNeitherTheCountersNorTheBoardNorTheTools) {
    GameSession s("toast-board");
    s.StartLevel(6);
    const Box toast = ToastShown(s);
    EXPECT_GE(toast.y, 0);
    EXPECT_LE(toast.y + toast.h, 1136.5) << "on the screen";
    for (const char* part :
         {"pauseBtn", "wenhaoBtn", "levelPill", "CoinBtn", "starBtn", "bar", "lightBtn",
          "boardPanel", "tipbtn", "refashBtn", "bomBtn", "passBtn"}) {
        const json object = s.Object(std::string("GameWnd/") + part);
        ASSERT_TRUE(object.contains("global")) << part;
        // The tool buttons' lower edge is their lip's shadow: a few pixels may lie under it.
        Box box = Global(object);
        box.h -= 8;
        EXPECT_FALSE(Overlap(toast, box)) << part << " lies under the toast";
    }
}

TEST(ToastPlacement, AtHomeTheToastHidesNoneOfTheButtons) {
    GameSession s("toast-home");
    s.Send({{"cmd", "preset"}, {"values", {{"IsGuide", 1}}}});
    s.Advance(2000);
    const Box toast = ToastShown(s);
    for (const char* part : {"LoginBtn", "imgBtn", "taskBtn", "phbBtn", "libaoBtn", "CoinBtn"}) {
        const json object = s.Object(std::string("MainWnd/") + part);
        ASSERT_TRUE(object.contains("global")) << part;
        EXPECT_FALSE(Overlap(toast, Global(object))) << part << " lies under the toast";
    }
}
