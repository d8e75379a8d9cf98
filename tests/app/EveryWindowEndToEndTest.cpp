// Every window of the game opened the way a player reaches it, and every button in it tapped
// through the real program headless: each tap changes something a player would notice (a window,
// a page, a text, the wallet, a stored value, the desktop, the ads) and logs no error.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

struct WindowCase {
    const char* window;
    // What brings the window on screen, after the common start.
    std::vector<std::string> open;
    // The level the player has reached.
    int level = 12;
};

// The ads need a network; the desktop is told it has one whatever this machine's is.
const std::string kArgs = "--config native.network=online";

std::vector<std::string> Start(int level) {
    return {R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":)" + std::to_string(level) +
                R"(,"MyDataCoinNum":5000,"BomTipWnd":1}})",
            R"({"cmd":"seed","value":7,"generator":"both"})", R"({"cmd":"advance","ms":2500})"};
}

std::vector<std::string> Opened(const std::string& window) {
    return {R"({"cmd":"open","window":")" + window + R"("})", R"({"cmd":"advance","ms":800})"};
}

const std::string kTapPlay = R"({"cmd":"tap","path":"MainWnd/LoginBtn"})";
const std::string kWait2s = R"({"cmd":"advance","ms":2000})";

// A level on screen, with its board settled.
std::vector<std::string> InLevel() {
    return {kTapPlay, kWait2s};
}

// Every pair of the level on screen linked, the win's delay and the reward's tweens run out.
std::vector<std::string> Won(std::vector<std::string> lines = {}) {
    for (int i = 0; i < 40; ++i) {
        lines.emplace_back(R"({"cmd":"move"})");
        lines.emplace_back(R"({"cmd":"advance","ms":300})");
    }
    lines.emplace_back(R"({"cmd":"advance","ms":9000})");
    return lines;
}

std::vector<std::string> LevelWon() {
    return Won(InLevel());
}

// Four levels won one after the other: the rating request comes with the fourth result.
std::vector<std::string> FourLevelsWon() {
    std::vector<std::string> lines = LevelWon();
    for (int i = 0; i < 3; ++i) {
        lines.emplace_back(R"({"cmd":"tap","path":"GameOverWnd/NextBtn"})");
        lines.emplace_back(R"({"cmd":"advance","ms":3000})");
        lines = Won(std::move(lines));
    }
    lines.emplace_back(R"({"cmd":"tap","path":"GameOverWnd/NextBtn"})");
    lines.emplace_back(R"({"cmd":"advance","ms":3000})");
    return lines;
}

// The clock of the level (216 s at level 12) run out: the revive offer, early in its countdown.
std::vector<std::string> TimedOut() {
    std::vector<std::string> lines = InLevel();
    lines.emplace_back(R"({"cmd":"move"})");
    lines.emplace_back(R"({"cmd":"advance","ms":217000,"step":50})");
    return lines;
}

// What a player would notice, read after the same frames with and without the tap.
const std::vector<std::string> kLook = {
    R"({"cmd":"windows","id":101})", R"({"cmd":"tree","id":102})", R"({"cmd":"wallet","id":103})",
    R"({"cmd":"desktop","id":104})", R"({"cmd":"ads","id":105})",  R"({"cmd":"tasks","id":106})",
    R"({"cmd":"log","id":107})",
};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

struct Rect {
    double x, y, w, h;
    bool Holds(double px, double py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

Rect Global(const json& node) {
    const json& g = node["global"];
    return {g[0].get<double>(), g[1].get<double>(), g[2].get<double>(), g[3].get<double>()};
}

// The buttons of a window a finger can reach: shown, touchable along the whole way up, and inside
// the part of a scrolled list that is on screen (the rest is reached by scrolling, which is the
// list's own test).
void Buttons(const json& node, bool touchable, Rect view, std::vector<std::string>& out) {
    const bool reach = touchable && node.value("touchable", false) && node.value("visible", false);
    if (reach && node.value("type", "") == "button") {
        const Rect r = Global(node);
        if (view.Holds(r.x + r.w / 2, r.y + r.h / 2)) {
            out.push_back(node["path"].get<std::string>());
        }
        return;  // a button's own children are its parts
    }
    if (node.contains("numItems")) {
        view = Global(node);
    }
    if (node.contains("children")) {
        for (const auto& c : node["children"]) {
            Buttons(c, reach, view, out);
        }
    }
}

// What the player sees after a tap; null when the tap ended the game (the exit window's quit).
json Look(const testsupport::HeadlessSession& s) {
    if (s.Answer(101).is_null()) {
        return nullptr;
    }
    json look;
    for (int id = 101; id <= 106; ++id) {
        json a = s.Answer(id);
        a.erase("id");
        look.push_back(std::move(a));
    }
    return look;
}

std::vector<json> Errors(const testsupport::HeadlessSession& s) {
    std::vector<json> errors;
    const json& log = s.Answer(107);
    if (!log.contains("entries")) {
        return errors;
    }
    for (const auto& e : log["entries"]) {
        const std::string type = e.value("type", "");
        if (type != "Warning") {
            errors.push_back(e);
        }
    }
    return errors;
}

// How a player reaches each window. The home screen is there at the start.
const WindowCase kCases[] = {
    {"MainWnd", {}},
    {"GameWnd", InLevel()},
    {"PauseWnd",
     Join({InLevel(),
           {R"({"cmd":"tap","path":"GameWnd/pauseBtn"})", R"({"cmd":"advance","ms":800})"}})},
    {"GameOverWnd", LevelWon()},
    {"ContinueWnd", TimedOut()},
    {"ShopWnd", Opened("ShopWnd")},
    {"SettingWnd", Opened("SettingWnd")},
    {"LanguageWnd", Opened("LanguageWnd")},
    {"ExitWnd", Opened("ExitWnd")},
    {"ThemeWnd", Opened("ThemeWnd")},
    {"HandleUnlockWnd",
     Join({Opened("ThemeWnd"),
           {R"({"cmd":"tap","path":"ThemeWnd/list/theme7"})", R"({"cmd":"advance","ms":800})"}})},
    {"TaskWnd", Opened("TaskWnd")},
    {"BomTipWnd", Opened("BomTipWnd")},
    // Level 10 frees a theme: its announcement follows the result.
    {"UnlockWnd", LevelWon(), 10},
    {"GoodWnd", FourLevelsWon(), 1},
    // Ten minutes online reach a task: its toast.
    {"TipWnd", {R"({"cmd":"advance","ms":601000,"step":100})"}},
    {"TipsWnd",
     Join({InLevel(),
           {R"({"cmd":"tap","path":"GameWnd/wenhaoBtn"})", R"({"cmd":"advance","ms":800})"}})},
    {"OnlineRewradWnd",
     {R"({"cmd":"advance","ms":901000,"step":100})", R"({"cmd":"tap","path":"MainWnd/libaoBtn"})",
      R"({"cmd":"advance","ms":800})"}},
};

// Taps that change nothing on purpose: the choice already made, and the buttons whose only answer
// is their sound (the gift before it is due, the board's lamp).
const std::map<std::string, std::string, std::less<>> kNoEffect = {
    {"MainWnd/libaoBtn", "the gift is not due yet"},
    {"GameWnd/lightBtn", "only its sound"},
    {"TaskWnd/dipanel/tab1", "the page already shown"},
    {"LanguageWnd/panel/0", "the language already in use"},
};

class EveryWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(EveryWindow, EachButtonDoesSomethingAndLogsNoError) {
    const WindowCase& c = GetParam();
    const testsupport::TempDir dir(std::string("every_") + c.window);
    const std::vector<std::string> wait = {R"({"cmd":"advance","ms":1500})"};
    const auto baseline = testsupport::RunScriptLines(
        dir,
        Join({Start(c.level),
              c.open,
              {R"({"cmd":"tree","path":")" + std::string(c.window) + R"(","id":100})"},
              wait,
              kLook}),
        kArgs);
    const json& tree = baseline.Answer(100)["tree"];
    ASSERT_TRUE(tree.is_object()) << c.window << " did not open";
    EXPECT_TRUE(Errors(baseline).empty()) << c.window << " logged on opening";
    std::vector<std::string> buttons;
    Buttons(tree, true, Rect{0, 0, 640, 1136}, buttons);
    ASSERT_FALSE(buttons.empty()) << c.window;
    const json before = Look(baseline);
    for (const std::string& path : buttons) {
        SCOPED_TRACE(path);
        const testsupport::TempDir tapDir(std::string("tap_") + c.window);
        const auto s =
            testsupport::RunScriptLines(tapDir,
                                        Join({Start(c.level),
                                              c.open,
                                              {R"({"cmd":"tap","path":")" + path + R"(","id":99})"},
                                              wait,
                                              kLook}),
                                        kArgs);
        EXPECT_EQ(s.Answer(99).value("ok", false), true) << s.Answer(99).dump();
        const json after = Look(s);
        if (after.is_null()) {
            EXPECT_EQ(s.status, 0) << "the game ended after the tap, but not by quitting";
        }
        if (!kNoEffect.contains(path)) {
            EXPECT_NE(after, before) << "the tap changed nothing";
        }
        for (const auto& e : Errors(s)) {
            ADD_FAILURE() << e.dump();
        }
    }
}

// The windows that B leaves open, and why.
const std::map<std::string, std::string, std::less<>> kStaysOnCancel = {
    {"MainWnd", "the home screen has nothing to close to"},
    {"GameOverWnd", "the result is left by its own buttons"},
};

// The same look without the focus ring, which a tap does not draw, and without the countdowns that
// run on the wall clock (the gift's), which move on between two runs.
json WithoutRing(json node) {
    if (node.is_object()) {
        if (node.contains("children")) {
            json kept = json::array();
            for (auto& c : node["children"]) {
                const std::string name = c.value("name", "");
                if (name != "focusRing" && name != "focusRim") {
                    kept.push_back(std::move(c));
                }
            }
            node["children"] = std::move(kept);
        }
        for (auto& value : node) {
            value = WithoutRing(std::move(value));
        }
        const std::string text = node.value("text", "");
        if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
            node.erase("text");
        }
    } else if (node.is_array()) {
        for (auto& c : node) {
            c = WithoutRing(std::move(c));
        }
    }
    return node;
}

std::string Pad(const char* button, int id = 0) {
    return std::string(R"({"cmd":"pad","button":")") + button + "\"" +
           (id != 0 ? ",\"id\":" + std::to_string(id) : std::string()) + "}";
}

// The gamepad alone: the d-pad takes the focus over every button a finger could tap, A taps the
// focused one exactly as a finger would, and B closes the window as its close button would.
TEST_P(EveryWindow, TheGamepadReachesEachButtonTapsAndCloses) {
    const WindowCase& c = GetParam();
    const std::string window = c.window;
    if (window == "GameWnd") {
        GTEST_SKIP() << "the board has its own cursor (BoardKeysEndToEndTest)";
    }
    // The toast is a passing notice: the keys go on to the home screen under it.
    const bool passing = window == "TipWnd";
    const testsupport::TempDir dir(std::string("pad_") + c.window);
    // The d-pad alone, from the top left: down and back up each column, one step right after
    // another; then from the top left again along each row and back, one step down at a time.
    std::vector<std::string> walk = {R"({"cmd":"tree","path":")" + window + R"(","id":100})"};
    constexpr int kSteps = 14;
    constexpr int kFirstMove = 1000;  // above the ids of the look
    int id = kFirstMove;
    const auto press = [&walk, &id](const char* button, int times) {
        for (int i = 0; i < times; ++i) {
            walk.push_back(Pad(button, id++));
        }
    };
    const std::pair<const char*, const char*> sweeps[] = {{"dpdown", "dpright"},
                                                          {"dpright", "dpdown"}};
    for (const auto& [along, next] : sweeps) {
        press("dpup", kSteps);
        press("dpleft", kSteps);
        for (int line = 0; line < kSteps; ++line) {
            press(along, kSteps);
            press(std::string_view(along) == "dpdown" ? "dpup" : "dpleft", kSteps);
            press(next, 1);
        }
    }
    const int lastMove = id - 1;
    walk.push_back(Pad("b", 98));
    walk.emplace_back(R"({"cmd":"advance","ms":1500})");
    walk.emplace_back(R"({"cmd":"windows","id":99})");
    const auto s = testsupport::RunScriptLines(dir, Join({Start(c.level), c.open, walk}), kArgs);
    const json& tree = s.Answer(100)["tree"];
    ASSERT_TRUE(tree.is_object()) << c.window << " did not open";
    std::vector<std::string> buttons;
    Buttons(tree, true, Rect{0, 0, 640, 1136}, buttons);
    std::set<std::string> reached;
    for (int i = kFirstMove; i <= lastMove; ++i) {
        const json& a = s.Answer(i);
        ASSERT_TRUE(a.value("taken", false)) << a.dump();
        if (a["focus"].is_string()) {
            reached.insert(a["focus"].get<std::string>());
        }
    }
    if (passing) {
        ASSERT_FALSE(reached.empty());
        for (const std::string& b : reached) {
            EXPECT_FALSE(b.starts_with(window)) << b;
        }
        return;
    }
    for (const std::string& b : buttons) {
        EXPECT_TRUE(reached.contains(b)) << b << " was never focused";
    }
    bool open = false;
    for (const auto& w : s.Answer(99)["windows"]) {
        open = open || (w["name"] == window && !w.value("closing", false));
    }
    EXPECT_EQ(open, kStaysOnCancel.contains(window)) << "after B";
    for (const auto& e : Errors(s)) {
        ADD_FAILURE() << e.dump();
    }

    // A on the first focused button, against a finger's tap on it.
    const std::vector<std::string> wait = {R"({"cmd":"advance","ms":1500})"};
    const testsupport::TempDir padDir(std::string("pad_a_") + c.window);
    const auto pressed = testsupport::RunScriptLines(
        padDir, Join({Start(c.level), c.open, {Pad("a", 90), Pad("a", 91)}, wait, kLook}), kArgs);
    const json& focus = pressed.Answer(90)["focus"];
    ASSERT_TRUE(focus.is_string()) << pressed.Answer(90).dump();
    const testsupport::TempDir tapDir(std::string("pad_tap_") + c.window);
    const auto tapped = testsupport::RunScriptLines(
        tapDir,
        Join({Start(c.level),
              c.open,
              {R"({"cmd":"tap","path":")" + focus.get<std::string>() + R"("})"},
              wait,
              kLook}),
        kArgs);
    EXPECT_EQ(json::diff(WithoutRing(Look(pressed)), WithoutRing(Look(tapped))), json::array())
        << focus;
}

// The path of the button that wears the focus ring in a tree, empty for none.
std::string Ringed(const json& node) {
    for (const json& child : node.value("children", json::array())) {
        if (child.value("name", "") == "focusRing") {
            return node.value("path", "");
        }
        if (std::string found = Ringed(child); !found.empty()) {
            return found;
        }
    }
    return "";
}

// One-switch play: the focus comes round to every button of the window by itself, a second a
// step, with no key pressed.
TEST_P(EveryWindow, OneSwitchPlayComesRoundToEachButton) {
    const WindowCase& c = GetParam();
    const std::string window = c.window;
    if (window == "GameWnd" || window == "TipWnd") {
        GTEST_SKIP() << "the board goes its own way (OneSwitchEndToEndTest); the toast takes no "
                        "keys";
    }
    const testsupport::TempDir dir(std::string("switch_") + c.window);
    std::vector<std::string> steps = {R"({"cmd":"tree","path":")" + window + R"(","id":100})",
                                      R"({"cmd":"access","set":{"switch_seconds":1}})"};
    constexpr int kSteps = 40;
    constexpr int kFirst = 1000;
    for (int i = 0; i < kSteps; ++i) {
        steps.emplace_back(R"({"cmd":"advance","ms":1000})");
        steps.push_back(R"({"cmd":"tree","path":")" + window + R"(","id":)" +
                        std::to_string(kFirst + i) + "}");
    }
    const auto s = testsupport::RunScriptLines(dir, Join({Start(c.level), c.open, steps}), kArgs);
    const json& tree = s.Answer(100)["tree"];
    ASSERT_TRUE(tree.is_object()) << c.window << " did not open";
    std::vector<std::string> buttons;
    Buttons(tree, true, Rect{0, 0, 640, 1136}, buttons);
    std::set<std::string> reached;
    for (int i = 0; i < kSteps; ++i) {
        const json& a = s.Answer(kFirst + i);
        if (a.contains("tree")) {
            reached.insert(Ringed(a["tree"]));
        }
    }
    for (const std::string& b : buttons) {
        EXPECT_TRUE(reached.contains(b)) << b << " never had the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
