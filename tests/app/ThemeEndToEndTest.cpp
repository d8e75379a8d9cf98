// Themes bought and switched through the real program, headless, from the home screen's button.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Writes the commands as a script named after the session and runs the program on it to its end.
// The data folder is the same "data" for both sessions of one dir, so a second call starts on what
// the first one stored. That is how the test plays a restart.
testsupport::HeadlessSession Session(const testsupport::TempDir& dir, const std::string& name,
                                     const std::vector<json>& commands) {
    const std::string script = dir.File(name + ".jsonl");
    {
        // The inner block closes the stream before the program starts, so the whole script is on
        // disk when it is read.
        std::ofstream out(script);
        for (const json& c : commands) {
            out << c.dump() << "\n";
        }
    }
    return testsupport::RunHeadless(script, dir.File("data"));
}

json Tap(const std::string& path) {
    return {{"cmd", "tap"}, {"path", path}};
}
json Advance(int ms) {
    return {{"cmd", "advance"}, {"ms", ms}};
}
// Adds the id to its own copy of the command. The checks look an answer up by this id, not by its
// place in the script, so the ids differ within a script but need not rise: 13 to 15 come before
// 9.
json With(int id, json command) {
    command["id"] = id;
    return command;
}
json Item(int id, int slot) {
    return With(id, {{"cmd", "object"}, {"path", "ThemeWnd/list/theme" + std::to_string(slot)}});
}
// Asks for the two stored strings as they are, so the test compares their exact JSON text.
json Prefs(int id) {
    return With(id, {{"cmd", "prefs"}, {"string", {"LvStatus", "LvClose"}}});
}
// The path does not say so, but this is the tap that brings up ThemeWnd.
const std::string kOpenThemes = "MainWnd/imgBtn";

// Fits the answer to an object command. The test makes sure that the answers are ok before it
// reads fields this way.
bool Selected(const json& answer) {
    return answer["object"]["selected"].get<bool>();
}
std::string Status(const json& answer) {
    return answer["object"]["controllers"]["status"].get<std::string>();
}

TEST(ThemeEndToEnd, AThemeBoughtFromTheHomeScreenIsPaidOnceSwitchedAndKeptAfterARestart) {
    testsupport::TempDir dir("theme-e2e");
    // Level 5: themes 0-4 are free, theme 5 costs (10 - 2) * 80 - 80 = 560 coins.
    const std::vector<json> first = {
        {{"cmd", "preset"},
         {"values", {{"IsGuide", 1}, {"LLKMaxNum", 5}, {"MyDataCoinNum", 1000}}}},
        Advance(2000),
        Tap(kOpenThemes),
        Advance(800),
        Item(1, 5),
        Tap("ThemeWnd/list/theme5"),
        Advance(800),
        Tap("HandleUnlockWnd/openbtn"),
        Advance(800),
        With(2, {{"cmd", "wallet"}}),
        With(3, {{"cmd", "windows"}}),
        Item(4, 5),
        // Six in use: off go 5, 0 and 1; the fourth is refused.
        Tap("ThemeWnd/list/theme5"),
        Tap("ThemeWnd/list/theme0"),
        Tap("ThemeWnd/list/theme1"),
        Tap("ThemeWnd/list/theme2"),
        Advance(100),
        Item(5, 2),
        With(6, {{"cmd", "object"}, {"path", "ThemeWnd/tip"}}),
        With(7, {{"cmd", "object"}, {"path", "ThemeWnd"}}),
        Tap("ThemeWnd/list/theme5"),
        Prefs(8),
        // Theme 7 costs 1360: more than is left.
        Tap("ThemeWnd/list/theme7"),
        Advance(800),
        {{"cmd", "log"}},
        Tap("HandleUnlockWnd/openbtn"),
        Advance(300),
        With(13, {{"cmd", "object"}, {"path", "HandleUnlockWnd/shortLab"}}),
        With(14, {{"cmd", "object"}, {"path", "HandleUnlockWnd/descLab"}}),
        With(15, {{"cmd", "windows"}}),
        Advance(1500),
        With(9, {{"cmd", "log"}}),
        With(10, {{"cmd", "windows"}}),
        With(11, {{"cmd", "wallet"}}),
        With(12, {{"cmd", "analytics"}}),
    };
    // The session has ended before the first check, so an answer shows the state at its place in
    // the script: 1 and 4 are the same list item before and after the purchase.
    const auto s1 = Session(dir, "first", first);
    ASSERT_TRUE(s1.allJson);
    // Commands without an id are checked here too, so a tap that failed stops the test at its
    // cause instead of at a later value.
    for (const json& a : s1.answers) {
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    }
    EXPECT_EQ(Status(s1.Answer(1)), "locked");
    // 1000 coins less the price of 560.
    EXPECT_EQ(s1.Answer(2)["coins"], 440);
    for (const json& w : s1.Answer(3)["windows"]) {
        EXPECT_NE(w["name"], "HandleUnlockWnd") << "the dialog closes after the purchase";
    }
    EXPECT_EQ(Status(s1.Answer(4)), "unlocked");
    // The purchase alone put the theme in use: no tap on the item lies between the unlock and this
    // answer.
    EXPECT_TRUE(Selected(s1.Answer(4)));
    // With 5, 0 and 1 off, themes 2, 3 and 4 are left, so the tap on 2 would have gone below three
    // and changed nothing.
    EXPECT_TRUE(Selected(s1.Answer(5))) << "the last three stay in use";
    EXPECT_EQ(s1.Answer(6)["object"]["text"], "Choose at least 3 pictures~");
    // The answer was taken 100 ms after the refused tap, while the tip's animation still ran.
    const json& playing = s1.Answer(7)["object"]["playing"];
    EXPECT_NE(std::find(playing.begin(), playing.end(), "showTip"), playing.end());
    // Only the bought theme has a 1. The free themes 0 to 4 keep 0 although they can be used.
    EXPECT_EQ(s1.Answer(8)["values"]["LvStatus"],
              "{\"target\":[0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}");
    // Here 0 means switched off. Themes 0 and 1 stayed off and 5 was tapped on again before this
    // answer. Themes not yet bought hold 1 as well, so a 1 alone does not say that a theme is
    // owned.
    EXPECT_EQ(s1.Answer(8)["values"]["LvClose"],
              "{\"target\":[0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}");

    // Short of coins: first the dialog says why, in place of the price, and no shop yet...
    EXPECT_TRUE(s1.Answer(13)["object"]["visible"].get<bool>());
    // Taken 300 ms after the tap on the buy button, while the notice still stands in for the price
    // label.
    EXPECT_EQ(s1.Answer(13)["object"]["text"], "Not enough coins!\nGet more in the shop.");
    EXPECT_FALSE(s1.Answer(14)["object"]["visible"].get<bool>());
    for (const json& w : s1.Answer(15)["windows"]) {
        EXPECT_NE(w["name"], "ShopWnd") << "the notice comes before the shop";
    }
    // ...then the shop is asked for and the dialog stays, showing its price again.
    bool shopAsked = false;
    // Either sign will do: a log entry that names the shop or, in the loop below, the shop among
    // the open windows.
    for (const json& e : s1.Answer(9)["entries"]) {
        shopAsked = shopAsked || e.dump().find("ShopWnd") != std::string::npos;
    }
    bool dialogOpen = false;
    for (const json& w : s1.Answer(10)["windows"]) {
        dialogOpen = dialogOpen || w["name"] == "HandleUnlockWnd";
        shopAsked = shopAsked || w["name"] == "ShopWnd";
    }
    EXPECT_TRUE(shopAsked) << s1.Answer(9).dump() << s1.Answer(10).dump();
    EXPECT_TRUE(dialogOpen);
    // The refused purchase of theme 7 took nothing.
    EXPECT_EQ(s1.Answer(11)["coins"], 440);
    int sales = 0;
    for (const json& e : s1.Answer(12)["events"]) {
        // The defaults let events without an id or a label pass through the loop uncounted. The
        // label holds both the slot and the price, so exactly one match means that the sale was
        // recorded once and at 560.
        if (e.value("id", "") == "USE" && e.value("label", "") == "购买主题-5,:560") {
            ++sales;
        }
    }
    EXPECT_EQ(sales, 1);

    // No preset and no purchase here: what this session shows comes from the data folder alone.
    const std::vector<json> second = {
        Advance(2000), With(1, {{"cmd", "wallet"}}),
        Prefs(2),      Tap(kOpenThemes),
        Advance(800),  Item(3, 5),
        Item(4, 0),
    };
    const auto s2 = Session(dir, "second", second);
    for (const json& a : s2.answers) {
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    }
    EXPECT_EQ(s2.Answer(1)["coins"], 440);
    // Compares both strings at once with what the first session had stored.
    EXPECT_EQ(s2.Answer(2)["values"], s1.Answer(8)["values"]);
    EXPECT_EQ(Status(s2.Answer(3)), "unlocked");
    EXPECT_TRUE(Selected(s2.Answer(3)));
    // Theme 0 was switched off before the restart and must not come back on, free as it is.
    EXPECT_FALSE(Selected(s2.Answer(4)));
}

}  // namespace
