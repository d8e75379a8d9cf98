// The windows' keyboard and controller focus: where each key takes it on a layout, and in the
// real program what it skips, how it reads in Arabic, how it keeps a list's item in view, and an
// ad's close button taken by B.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "platform/engine/Log.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "support/TempDir.h"
#include "windows/WindowFocus.h"

namespace {

using nlohmann::json;
using ui::NavKey;
using window_focus::NextIndex;

// A dialog's layout: two round buttons side by side, a wide row under them, two buttons in the
// last row, and a small close button at the top right.
//
//            [5]
//    [0]  [1]
//   [   2    ]
//   [3]    [4]
const std::vector<ui::Rect> kLayout = {
    {170, 340, 110, 110}, {350, 340, 110, 110}, {80, 520, 480, 80},
    {80, 700, 200, 80},   {360, 700, 200, 80},  {550, 240, 70, 70},
};

TEST(WindowFocusLayout, EachKeyGoesWhereThePlayerPoints) {
    const struct {
        int from;
        NavKey key;
        bool rightToLeft;
        int to;
    } cases[] = {
        {0, NavKey::Right, false, 1},
        {1, NavKey::Left, false, 0},
        {0, NavKey::Down, false, 2},
        {1, NavKey::Down, false, 2},
        {2, NavKey::Down, false, 3},  // the nearer of the two below, the left one on a tie
        {4, NavKey::Up, false, 2},
        {1, NavKey::Right, false, 5},   // the close button is just up and to the right
        {2, NavKey::Right, false, -1},  // nothing beside the wide row, not the close button above
        {2, NavKey::Left, false, -1},
        {0, NavKey::Left, false, -1},
        {3, NavKey::Down, false, -1},
        {5, NavKey::Down, false, 2},  // the row right under it, not the button off to its left
        // Tab in reading order, wrapping: the close button's row comes first.
        {5, NavKey::Next, false, 0},
        {0, NavKey::Next, false, 1},
        {4, NavKey::Next, false, 5},
        {5, NavKey::Previous, false, 4},
        // Right to left, a row reads from its right end; the arrows stay where they point.
        {1, NavKey::Next, true, 0},
        {0, NavKey::Next, true, 2},
        {2, NavKey::Next, true, 4},
        {0, NavKey::Right, true, 1},
        {0, NavKey::Accept, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextIndex(kLayout, c.from, c.key, c.rightToLeft), c.to)
            << c.from << " " << ui::NavKeyName(c.key) << (c.rightToLeft ? " rtl" : "");
    }
    EXPECT_EQ(window_focus::FirstIndex(kLayout, false), 5);
    EXPECT_EQ(window_focus::FirstIndex({kLayout[0], kLayout[1]}, false), 0);
    EXPECT_EQ(window_focus::FirstIndex({kLayout[0], kLayout[1]}, true), 1);
    EXPECT_EQ(window_focus::FirstIndex({}, false), -1);
    EXPECT_EQ(NextIndex({kLayout[0]}, 0, NavKey::Next, false), -1) << "alone: nowhere to go";
    EXPECT_EQ(NextIndex(kLayout, 6, NavKey::Down, false), -1);
}

class WindowFocus : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        options.headless = true;
        options.dataDir = dir.File("data");
        // The ads need a network; the desktop is told it has one whatever this machine's is.
        options.config = {"native.network=online"};
        shell = std::make_unique<AppShell>(options, nullptr);
        automation::RegisterCoreCommands(runner, *shell);
        automation::RegisterUiCommands(runner, *shell);
        automation::RegisterGameCommands(runner, *shell);
        automation::RegisterAdsCommands(runner, *shell);
        Run({{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 12}}}});
        Advance(2500);
    }
    void TearDown() override { shell.reset(); }

    json Run(const json& command) {
        json answer = json::parse(runner.RunLine(command.dump()));
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json Key(const char* key) { return Run({{"cmd", "key"}, {"key", key}}); }
    json Pad(const char* button) { return Run({{"cmd", "pad"}, {"button", button}}); }
    void Advance(int ms) { Run({{"cmd", "advance"}, {"ms", ms}}); }
    void Open(const char* window) {
        Run({{"cmd", "open"}, {"window", window}});
        Advance(800);
    }
    ui::GButton* Button(const std::string& path) {
        return dynamic_cast<ui::GButton*>(shell->root().FindChildByPath(path));
    }
    // Every button Tab reaches from where the focus is, once round.
    std::vector<std::string> TabRound() {
        std::vector<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            const std::string at = Key("next")["focus"];
            if (!seen.empty() && at == seen.front()) {
                break;
            }
            seen.push_back(at);
        }
        return seen;
    }

    testsupport::TempDir dir{"window-focus"};
    AppOptions options;
    std::unique_ptr<AppShell> shell;
    automation::ScriptRunner runner;
};

TEST_F(WindowFocus, SkipsWhatAFingerCouldNotTap) {
    Open("SettingWnd");
    const std::vector<std::string> all = TabRound();
    ASSERT_GE(all.size(), 6u);
    Button("SettingWnd/lgeBtn")->grayed(true);
    Button("SettingWnd/MusicBtn")->visible(false);
    Button("SettingWnd/ysqBtn")->touchable(false);
    // Down from the sound switch goes over the grayed language row to the feedback button.
    while (Key("next")["focus"] != "SettingWnd/SoundBtn") {
    }
    EXPECT_EQ(Key("down")["focus"], "SettingWnd/emailBtn");
    const std::vector<std::string> left = TabRound();
    const std::set<std::string> skipped = {"SettingWnd/lgeBtn", "SettingWnd/MusicBtn",
                                           "SettingWnd/ysqBtn"};
    EXPECT_EQ(left.size(), all.size() - skipped.size());
    for (const std::string& b : left) {
        EXPECT_FALSE(skipped.contains(b)) << b;
    }
    // A button grayed under the focus loses it: the next key starts again from the first.
    while (Key("next")["focus"] != "SettingWnd/emailBtn") {
    }
    Button("SettingWnd/lgeBtn")->grayed(false);
    EXPECT_EQ(Key("up")["focus"], "SettingWnd/lgeBtn");
    Button("SettingWnd/lgeBtn")->grayed(true);
    EXPECT_EQ(Key("accept")["focus"], "SettingWnd/SoundBtn") << "the focus left the grayed row";
}

TEST_F(WindowFocus, ReadsRightToLeftInArabic) {
    Run({{"cmd", "language"}, {"value", "Arabic"}});
    Open("SettingWnd");
    const json first = Key("next");
    const std::string second = Key("next")["focus"];
    const auto x = [this](const std::string& path) {
        const ui::GButton* b = Button(path);
        return b->LocalToGlobal({b->width() / 2, 0}).x;
    };
    // The first row of two round switches, read from its right end.
    ASSERT_TRUE(first["focus"].is_string());
    EXPECT_GT(x(first["focus"]), x(second));
}

TEST_F(WindowFocus, AListScrollsToTheFocusedItem) {
    Open("ThemeWnd");
    auto* list = dynamic_cast<ui::GComponent*>(shell->root().FindChildByPath("ThemeWnd/list"));
    ASSERT_NE(list, nullptr);
    const ui::Rect view = list->TransformRect({0, 0, list->width(), list->height()}, nullptr);
    std::set<std::string> items;
    for (int i = 0; i < 30; ++i) {
        const json focus = Pad("dpdown")["focus"];
        Advance(50);
        ASSERT_TRUE(focus.is_string());
        const ui::GButton* b = Button(focus);
        if (b == nullptr || focus.get<std::string>().rfind("ThemeWnd/list/", 0) != 0) {
            continue;
        }
        items.insert(focus);
        const ui::Vec2 middle = b->LocalToGlobal({b->width() / 2, b->height() / 2});
        EXPECT_TRUE(view.Contains(middle)) << focus << " is out of the list's view";
    }
    EXPECT_GE(items.size(), 8u) << "the d-pad walked down the themes, past the ones first shown";
}

TEST_F(WindowFocus, TabAloneReachesEveryItemOfAListThatShowsOnlyThoseInView) {
    const struct {
        const char* window;
        const char* list;
        const char* language;
    } cases[] = {
        {"ThemeWnd", "ThemeWnd/list", "English"},
        {"ThemeWnd", "ThemeWnd/list", "Arabic"},  // each line of three read from its right end
        {"TaskWnd", "TaskWnd/dipanel/list", "English"},
    };
    for (const auto& c : cases) {
        Run({{"cmd", "language"}, {"value", c.language}});
        Open(c.window);
        auto* list = dynamic_cast<ui::GList*>(shell->root().FindChildByPath(c.list));
        ASSERT_NE(list, nullptr) << c.list;
        ASSERT_TRUE(list->isVirtual()) << c.list;
        const bool rightToLeft = std::string_view(c.language) == "Arabic";
        for (const bool forward : {true, false}) {
            const std::string what =
                std::string(c.window) + " " + c.language + (forward ? " Tab" : " Shift+Tab");
            // Once round, looking at each button as the focus comes to it (a list that shows
            // only the items in view hands the objects of the others to new ones): its item's
            // index and where the item lies in the whole list, its line first.
            struct Seen {
                int item;
                float line;
                float across;
            };
            std::vector<Seen> seen;
            std::string first;
            for (int i = 0; i < 80; ++i) {
                const std::string path = Key(forward ? "next" : "previous")["focus"];
                if (path == first) {
                    break;
                }
                first = first.empty() ? path : first;
                const ui::GButton* b = Button(path);
                ASSERT_NE(b, nullptr) << path;
                EXPECT_TRUE(b->onStageVisible()) << path << ": the focus went to a hidden button";
                for (const ui::GObject* o = b; o != nullptr; o = o->parent()) {
                    if (o->parent() == list) {
                        const ui::Vec2 at = o->LocalToGlobal({0, 0});
                        seen.push_back({list->ChildIndexToItemIndex(list->GetChildIndex(o)),
                                        at.y + list->scrollPos().y, rightToLeft ? -at.x : at.x});
                    }
                }
            }
            std::set<int> items;
            for (const Seen& s : seen) {
                items.insert(s.item);
            }
            EXPECT_EQ(static_cast<int>(items.size()), list->numItems()) << what;
            // In reading order: line by line, along each line (backwards for Shift+Tab).
            std::vector<Seen> expected = seen;
            std::stable_sort(expected.begin(), expected.end(), [forward](Seen a, Seen b) {
                const bool before = a.line != b.line ? a.line < b.line : a.across < b.across;
                const bool after = a.line != b.line ? a.line > b.line : a.across > b.across;
                return forward ? before : after;
            });
            std::vector<int> got;
            std::vector<int> want;
            for (std::size_t i = 0; i < seen.size(); ++i) {
                got.push_back(seen[i].item);
                want.push_back(expected[i].item);
            }
            EXPECT_EQ(got, want) << what;
        }
        Key("cancel");
        Advance(800);
    }
}

TEST_F(WindowFocus, ATapHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    Open("SettingWnd");
    Key("next");
    const std::string at = Key("next")["focus"];
    ASSERT_NE(at, "");
    // The mouse (touch 0) and a finger alike; the tapped switch flips and flips back.
    for (const int touch : {0, 7}) {
        Run({{"cmd", "tap"}, {"path", "SettingWnd/SoundBtn"}, {"touch", touch}});
        EXPECT_EQ(window_focus::FocusedButton(shell->root()), nullptr) << "touch " << touch;
        EXPECT_EQ(Key("down")["focus"], at) << "the first key after the tap only shows it";
    }
    EXPECT_NE(Key("next")["focus"], at) << "then the keys move it again";
}

TEST_F(WindowFocus, TheMenuKeyDoesNothingOnTheHomeScreenNorInAWindowBesidesThePause) {
    for (const char* window : {"", "SettingWnd", "ThemeWnd", "TaskWnd", "ShopWnd"}) {
        if (*window != 0) {
            Open(window);
        }
        const json before = Run({{"cmd", "windows"}})["windows"];
        EXPECT_TRUE(Pad("start")["taken"].get<bool>()) << window;
        EXPECT_TRUE(Key("menu")["taken"].get<bool>()) << window;
        EXPECT_EQ(window_focus::FocusedButton(shell->root()), nullptr) << window;
        Advance(800);
        EXPECT_EQ(Run({{"cmd", "windows"}})["windows"], before) << window;
        if (*window != 0) {
            Key("cancel");
            Advance(800);
        }
    }
}

TEST_F(WindowFocus, BClosesAnAdOnlyOnceItsCloseButtonShows) {
    Run({{"cmd", "ad_request"}, {"kind", "interstitial"}});
    Advance(100);
    ASSERT_TRUE(Run({{"cmd", "ads"}})["overlay"].is_object());
    EXPECT_TRUE(Pad("b")["taken"].get<bool>()) << "the ad holds the keys";
    Advance(100);
    ASSERT_TRUE(Run({{"cmd", "ads"}})["overlay"].is_object()) << "its countdown still runs";
    Advance(6000);
    Pad("b");
    Advance(100);
    EXPECT_TRUE(Run({{"cmd", "ads"}})["overlay"].is_null());
}

}  // namespace
