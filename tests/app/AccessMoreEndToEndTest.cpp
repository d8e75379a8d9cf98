// The accessibility page's more options through the real program, headless: high contrast,
// one-switch play's step and the two volumes, shown and changed on the page, read and set by the
// automation, stored for the next session.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/LiveGame.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::Cmd;

class Game : public testsupport::LiveGame {
  public:
    explicit Game(const std::string& dataDir) : LiveGame(dataDir) {
        Send({{"cmd", "preset"}, {"values", {{"IsGuide", 1}}}});
        Advance(2000);
    }
    // Taps and lets the tap's answer play for `ms`.
    void Tap(const std::string& path, int ms = 300) {
        EXPECT_TRUE(LiveGame::Tap(path)) << path;
        Advance(ms);
    }
    // Whether the focus ring is on the button.
    bool Ringed(const std::string& path) {
        const json tree = Send({{"cmd", "tree"}, {"path", path}, {"depth", 1}})["tree"];
        for (const json& child : tree.value("children", json::array())) {
            if (child.value("name", "") == "focusRing") {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST(AccessMoreEndToEnd, PageShowsChangesAndStoresEachOption) {
    testsupport::TempDir dir("access-more");
    const std::string data = dir.File("data");
    {
        Game g(data);
        const json start = g.Send(Cmd("access"));
        EXPECT_EQ(start["high_contrast"], false);
        EXPECT_EQ(start["switch_seconds"], 0);
        EXPECT_EQ(start["music_volume"], 100);
        EXPECT_EQ(start["sound_volume"], 100);
        g.Tap("MainWnd/SettingBtn", 1200);
        g.Tap("SettingWnd/accessBtn");
        g.Tap("SettingWnd/moreBtn");
        EXPECT_EQ(g.Text("SettingWnd/panel"), "ACCESSIBILITY");
        EXPECT_EQ(g.Text("SettingWnd/contrastBtn/desc"), "Off");
        g.Tap("SettingWnd/contrastBtn");
        EXPECT_EQ(g.Text("SettingWnd/contrastBtn/desc"), "On");
        // One-switch play on: from now on a touch is the switch. It touches nothing else (the
        // contrast stays on) and, once the ring has come round to the row, steps it on.
        g.Tap("SettingWnd/switchBtn");
        EXPECT_EQ(g.Text("SettingWnd/switchBtn/desc"), "1 s");
        g.Tap("SettingWnd/contrastBtn");
        EXPECT_EQ(g.Text("SettingWnd/contrastBtn/desc"), "On");
        for (const char* step : {"2 s", "3 s", "5 s", "Off"}) {
            for (int wait = 0; wait < 40 && !g.Ringed("SettingWnd/switchBtn"); ++wait) {
                g.Send({{"cmd", "advance"}, {"ms", 500}});
            }
            ASSERT_TRUE(g.Ringed("SettingWnd/switchBtn"));
            g.Send({{"cmd", "tap"}, {"x", 320}, {"y", 1000}});
            EXPECT_EQ(g.Text("SettingWnd/switchBtn/desc"), step);
        }
        // Off again, a touch is a touch.
        g.Tap("SettingWnd/switchBtn");
        EXPECT_EQ(g.Text("SettingWnd/switchBtn/desc"), "1 s");
        g.Send({{"cmd", "access"}, {"set", {{"switch_seconds", 0}}}});
        // A volume goes no louder than designed, and a step at a time.
        EXPECT_EQ(g.Text("SettingWnd/musicVolume/desc"), "100%");
        g.Send({{"cmd", "tap"}, {"path", "SettingWnd/musicVolume/upBtn"}});
        EXPECT_EQ(g.Text("SettingWnd/musicVolume/desc"), "100%");
        for (int i = 0; i < 3; ++i) {
            g.Tap("SettingWnd/musicVolume/downBtn");
        }
        EXPECT_EQ(g.Text("SettingWnd/musicVolume/desc"), "70%");
        g.Send({{"cmd", "access"}, {"set", {{"sound_volume", 0}}}});
        EXPECT_EQ(g.Text("SettingWnd/soundVolume/desc"), "0%");
        g.Tap("SettingWnd/soundVolume/upBtn");
        EXPECT_EQ(g.Text("SettingWnd/soundVolume/desc"), "10%");
        // The settings' switches stay as they were.
        EXPECT_EQ(g.Send({{"cmd", "prefs"}, {"int", {"MyDataSound", "MyDataMusic"}}})["values"],
                  (json{{"MyDataSound", 1}, {"MyDataMusic", 1}}));
        // Back goes to the accessibility page, and back again to the main one.
        g.Tap("SettingWnd/backBtn");
        EXPECT_EQ(g.Text("SettingWnd/motionBtn/desc"), "Off");
        EXPECT_TRUE(g.Send({{"cmd", "object"}, {"path", "SettingWnd/motionBtn"}})["object"].value(
            "visible", false));
        g.Close();
    }
    Game again(data);
    const json options = again.Send(Cmd("access"));
    EXPECT_EQ(options["high_contrast"], true);
    EXPECT_EQ(options["switch_seconds"], 0);
    EXPECT_EQ(options["music_volume"], 70);
    EXPECT_EQ(options["sound_volume"], 10);
}

TEST(AccessMoreEndToEnd, CommandRefusesBadValuesWhole) {
    testsupport::TempDir dir("access-more-command");
    Game g(dir.File("data"));
    for (const json& bad :
         {json{{"high_contrast", 1}}, json{{"switch_seconds", 4}}, json{{"music_volume", 101}},
          json{{"sound_volume", 35}}, json{{"music_volume", 50}, {"switch_seconds", "2"}}}) {
        EXPECT_EQ(g.Send({{"cmd", "access"}, {"set", bad}}).value("ok", true), false) << bad.dump();
    }
    const json options = g.Send(Cmd("access"));
    EXPECT_EQ(options["music_volume"], 100);
    EXPECT_EQ(options["switch_seconds"], 0);
}
