// The accessibility options through the real program, headless: the settings window's page, the
// automation command, a calmer clock on the board and in the result, and reduced motion.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LiveGame.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::Cmd;

class Game : public testsupport::HomeGame {
  public:
    using HomeGame::HomeGame;

    bool Shown(const std::string& path) { return Object(path).value("visible", false); }
    json Int(const std::string& key) {
        return Send({{"cmd", "prefs"}, {"int", json::array({key})}})["values"][key];
    }
};

}  // namespace

// Every option starts off; the page shows each one's value, a tap changes it, the automation reads
// the same values, and they are still there in the next session.
TEST(AccessibilityEndToEnd, SettingsPageStoresEachOption) {
    testsupport::TempDir dir("access-page");
    const std::string data = dir.File("data");
    {
        Game g(data);
        EXPECT_EQ(g.Send(Cmd("access")).value("reduced_motion", true), false);
        EXPECT_EQ(g.Send(Cmd("access")).value("clock", ""), "normal");
        g.Tap("MainWnd/SettingBtn");
        g.Advance(1200);
        EXPECT_EQ(g.Text("SettingWnd/panel"), "SETTINGS");
        EXPECT_FALSE(g.Shown("SettingWnd/motionBtn"));
        g.Tap("SettingWnd/accessBtn");
        g.Advance(300);
        EXPECT_EQ(g.Text("SettingWnd/panel"), "ACCESSIBILITY");
        EXPECT_FALSE(g.Shown("SettingWnd/lgeBtn"));
        EXPECT_TRUE(g.Shown("SettingWnd/motionBtn"));
        EXPECT_EQ(g.Text("SettingWnd/motionBtn/desc"), "Off");
        EXPECT_EQ(g.Text("SettingWnd/clockBtn/desc"), "Off");

        g.Tap("SettingWnd/motionBtn");
        EXPECT_EQ(g.Text("SettingWnd/motionBtn/desc"), "On");
        const char* paces[] = {"Half speed", "Stopped", "Off", "Half speed"};
        for (const char* pace : paces) {
            g.Tap("SettingWnd/clockBtn");
            EXPECT_EQ(g.Text("SettingWnd/clockBtn/desc"), pace);
        }
        // Larger text goes round its three sizes, and the page's own texts grow with it at once.
        EXPECT_EQ(g.Text("SettingWnd/textBtn/desc"), "100%");
        const double designed = g.Object("SettingWnd/textBtn/desc")["fontSize"].get<double>();
        const char* sizes[] = {"125%", "150%", "100%", "125%"};
        for (const char* size : sizes) {
            g.Tap("SettingWnd/textBtn");
            EXPECT_EQ(g.Text("SettingWnd/textBtn/desc"), size);
        }
        EXPECT_EQ(g.Object("SettingWnd/textBtn/desc")["fontSize"].get<double>(),
                  std::round(designed * 1.25));
        const json options = g.Send(Cmd("access"));
        EXPECT_EQ(options["reduced_motion"], true);
        EXPECT_EQ(options["clock"], "half");
        EXPECT_EQ(options["text_scale"], 125);
        EXPECT_EQ(g.Int("AccessMotion"), 1);
        EXPECT_EQ(g.Int("AccessClock"), 1);
        EXPECT_EQ(g.Int("AccessText"), 125);

        g.Tap("SettingWnd/backBtn");
        g.Advance(300);
        EXPECT_TRUE(g.Shown("SettingWnd/lgeBtn"));
        EXPECT_EQ(g.Text("SettingWnd/panel"), "SETTINGS");
        g.Close();
    }
    Game again(data);
    const json options = again.Send(Cmd("access"));
    EXPECT_EQ(options["reduced_motion"], true);
    EXPECT_EQ(options["clock"], "half");
    EXPECT_EQ(options["text_scale"], 125);
    // The page is in the interface language, from the Language table.
    again.Tap("MainWnd/SettingBtn");
    again.Advance(1200);
    again.Tap("SettingWnd/accessBtn");
    again.Advance(300);
    EXPECT_EQ(again.Text("SettingWnd/clockBtn"), "Calmer clock");
}

// The command sets what it names and refuses the rest whole, changing nothing.
TEST(AccessibilityEndToEnd, CommandRefusesBadValuesWhole) {
    testsupport::TempDir dir("access-command");
    Game g(dir.File("data"));
    const json set =
        g.Send({{"cmd", "access"}, {"set", {{"reduced_motion", true}, {"clock", "stopped"}}}});
    EXPECT_EQ(set.value("ok", false), true) << set.dump();
    EXPECT_EQ(set["clock"], "stopped");
    for (const json& bad :
         {json{{"reduced_motion", false}, {"clock", "fast"}},
          json{{"clock", "normal"}, {"text_scale", 120}}, json{{"text_scale", "150"}},
          json{{"reduced_motion", 1}}, json{{"zoom", 2}}, json("all")}) {
        const json answer = g.Send({{"cmd", "access"}, {"set", bad}});
        EXPECT_EQ(answer.value("ok", true), false) << bad.dump();
    }
    const json options = g.Send(Cmd("access"));
    EXPECT_EQ(options["reduced_motion"], true);
    EXPECT_EQ(options["clock"], "stopped");
    EXPECT_EQ(options["text_scale"], 100);
}

// The level clock loses ten seconds in ten at the designed pace, five at half speed and none when
// stopped; a calmer level says so on the board.
TEST(AccessibilityEndToEnd, CalmerClockSlowsTheLevelClock) {
    const struct {
        const char* pace;
        int lost;
        bool calm;
    } cases[] = {{"normal", 10000, false}, {"half", 5000, true}, {"stopped", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        testsupport::TempDir dir(std::string("access-clock-") + c.pace);
        Game g(dir.File("data"), {{"LLKMaxNum", 2}});
        g.Send({{"cmd", "access"}, {"set", {{"clock", c.pace}}}});
        g.Tap("MainWnd/LoginBtn");
        g.Advance(3000);
        // The clock starts at the first link.
        EXPECT_EQ(g.Send(Cmd("move")).value("ok", false), true);
        g.Advance(1000);
        const json before = g.Board();
        g.Advance(10000);
        const json after = g.Board();
        const int lost = before["time_left"].get<int>() - after["time_left"].get<int>();
        EXPECT_NEAR(lost, c.lost, 20);
        EXPECT_EQ(after["calm_clock"], c.calm);
    }
}

// A level won on a calmer clock pays as ever but shows the tortoise in its result and is not
// reported to the leaderboard; one won at the designed pace shows the clock and is.
TEST(AccessibilityEndToEnd, CalmerLevelStaysOutOfTheLeaderboard) {
    for (const bool calm : {true, false}) {
        SCOPED_TRACE(calm);
        testsupport::TempDir dir(calm ? "access-calm-win" : "access-normal-win");
        Game g(dir.File("data"), {{"LLKMaxNum", 2}, {"AccessClock", calm ? 1 : 0}});
        g.Tap("MainWnd/LoginBtn");
        g.Advance(3000);
        for (int tries = 0; tries < 200 && g.Board()["tiles"].get<int>() > 0; ++tries) {
            if (!g.Send(Cmd("move")).value("ok", false)) {
                g.Advance(1000);
                continue;
            }
            g.Advance(300);
        }
        ASSERT_EQ(g.Board()["tiles"], 0);
        g.Advance(6000);
        EXPECT_TRUE(g.Shown("GameOverWnd/timeCom"));
        EXPECT_EQ(g.Object("GameOverWnd/timeCom").value("icon", ""),
                  calm ? "ui://Game/icon_calm" : "ui://Game/icon_clock");
        const json games = g.Send(Cmd("games"));
        EXPECT_EQ(games.value("best", -1) > 0, !calm) << games.dump();
    }
}

// With reduced motion a window only fades in: it is at its full size from the first frame.
TEST(AccessibilityEndToEnd, ReducedMotionOpensWindowsWithAFade) {
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still);
        testsupport::TempDir dir(still ? "access-still" : "access-moving");
        Game g(dir.File("data"), {{"AccessMotion", still ? 1 : 0}});
        g.Tap("MainWnd/SettingBtn");
        g.Advance(96);
        const json w = g.Object("SettingWnd");
        EXPECT_LT(w["alpha"].get<double>(), 1.0);
        // The tree leaves out a scale of 1.
        const double scale = w.contains("scale") ? w["scale"][0].get<double>() : 1.0;
        if (still) {
            EXPECT_DOUBLE_EQ(scale, 1.0);
        } else {
            EXPECT_GT(std::abs(scale - 1.0), 0.005);
        }
        g.Advance(1000);
        EXPECT_DOUBLE_EQ(g.Object("SettingWnd")["alpha"].get<double>(), 1.0);
    }
}

namespace {

// The tiles of the board's tree: how many show each state's mark, and the scales of those not
// at 1.
struct TileLook {
    int ticks = 0;
    int bulbs = 0;
    int bombs = 0;
    std::vector<double> scales;
};

void Collect(const json& node, TileLook& look) {
    const std::string name = node.value("name", "");
    if (node.value("visible", false)) {
        look.ticks += name == "selMark" ? 1 : 0;
        look.bulbs += name == "tipMark" ? 1 : 0;
        look.bombs += name == "bombMark" ? 1 : 0;
    }
    if (node.contains("children")) {
        for (const json& child : node["children"]) {
            if (child.contains("scale") && child.value("type", "") == "button" &&
                child.contains("children") && child["children"].size() > 8) {
                look.scales.push_back(child["scale"][0].get<double>());
            }
            Collect(child, look);
        }
    }
}

TileLook Look(Game& g) {
    TileLook look;
    Collect(g.Send({{"cmd", "tree"}, {"path", "GameWnd"}})["tree"], look);
    return look;
}

}  // namespace

// Each state of a tile carries a picture of its own besides its colours, in the designed look
// and in high contrast: a chosen tile a tick, a hinted pair a bulb, a bomb tile a bomb. With
// reduced motion a hinted pair is held smaller instead of pulsing.
TEST(AccessibilityEndToEnd, BoardStatesShowByShape) {
    struct Case {
        bool still;
        bool contrast;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "still " << c.still << ", contrast " << c.contrast);
        testsupport::TempDir dir("access-board");
        Game g(dir.File("data"), {{"LLKMaxNum", 3},
                                  {"BomTipWnd", 1},
                                  {"AccessMotion", c.still ? 1 : 0},
                                  {"AccessContrast", c.contrast ? 1 : 0}});
        g.Tap("MainWnd/LoginBtn");
        g.Advance(2200);
        EXPECT_EQ(Look(g).ticks, 0);
        EXPECT_EQ(Look(g).bulbs, 0);
        g.Tap("GameWnd/tipbtn");
        g.Advance(600);
        const TileLook first = Look(g);
        EXPECT_EQ(first.bulbs, 2);
        g.Advance(130);
        const TileLook later = Look(g);
        ASSERT_EQ(first.scales.size(), 2u);
        ASSERT_EQ(later.scales.size(), 2u);
        if (c.still) {
            EXPECT_EQ(first.scales, later.scales);
            EXPECT_DOUBLE_EQ(first.scales[0], 0.75);
        } else {
            EXPECT_NE(first.scales, later.scales);
        }
        const json board = g.Board();
        const json& cell = board["cells"][0];
        EXPECT_EQ(
            g.Send({{"cmd", "tap_tile"}, {"x", cell["x"]}, {"y", cell["y"]}}).value("ok", false),
            true);
        g.Advance(100);
        EXPECT_EQ(Look(g).ticks, 1);
        EXPECT_EQ(g.Send(Cmd("access")).value("high_contrast", !c.contrast), c.contrast);
    }
    // A bomb tile, in both looks.
    for (const bool contrast : {false, true}) {
        testsupport::TempDir dir("access-bomb");
        Game g(dir.File("data"),
               {{"LLKMaxNum", 35}, {"BomTipWnd", 1}, {"AccessContrast", contrast ? 1 : 0}});
        g.Tap("MainWnd/LoginBtn");
        g.Advance(2200);
        EXPECT_EQ(Look(g).bombs, 1) << contrast;
    }
}
