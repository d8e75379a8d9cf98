// With a display notch the windows move down; the bottom banner strip stays along the screen's
// bottom edge. Through the real program, headless: the board's tools and the buttons of the
// dialogs over it stay clear of the strip, and the board stays playable.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

constexpr double kScreenHeight = 1136;
constexpr double kBannerBand = 100;

struct Placed {
    std::string path;
    double top = 0;
    double bottom = 0;
};

Placed Where(const testsupport::HeadlessSession& s, int id) {
    const json& object = s.Answer(id)["object"];
    const json& g = object["global"];
    return {object.value("path", ""), g[1].get<double>(), g[1].get<double>() + g[3].get<double>()};
}

std::string Line(json command, int id) {
    command["id"] = id;
    return command.dump();
}

}  // namespace

TEST(NotchLayout, ButtonsStayAboveTheBannerAndTheBoardStaysPlayable) {
    // The board's tool row, the pause window's lowest row, the exit window's buttons and the games
    // service's leaderboard list.
    const std::vector<std::string> paths{
        "GameWnd/tipbtn",    "GameWnd/refashBtn",    "GameWnd/bomBtn",    "GameWnd/passBtn",
        "PauseWnd/homeBtn",  "PauseWnd/restarBtn",   "PauseWnd/themeBtn", "ExitWnd/OkBtn",
        "ExitWnd/cancelBtn", "GamesLeaderboard/list"};
    for (const int notch : {0, 88}) {
        SCOPED_TRACE("notch " + std::to_string(notch));
        const testsupport::TempDir dir("notch");
        std::vector<std::string> lines{
            R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":6}})",
            R"({"cmd":"seed","value":3,"generator":"both"})",
            R"({"cmd":"advance","ms":2500})",
            R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
            R"({"cmd":"advance","ms":2200})",
            Line({{"cmd", "object"}, {"path", "GameWnd/boardPanel"}}, 100),
            // Every tile can be reached: the first pairs are played by real taps.
            Line({{"cmd", "move"}}, 101),
            R"({"cmd":"advance","ms":800})",
            Line({{"cmd", "move"}}, 102),
            R"({"cmd":"advance","ms":800})",
            Line({{"cmd", "tap"}, {"path", "GameWnd/tipbtn"}}, 103),
            R"({"cmd":"advance","ms":800})",
            R"({"cmd":"tap","path":"GameWnd/pauseBtn"})",
            R"({"cmd":"advance","ms":1000})",
        };
        int id = 0;
        for (const std::string& path : paths) {
            if (path == "ExitWnd/OkBtn") {
                lines.emplace_back(Line({{"cmd", "tap"}, {"path", "PauseWnd/homeBtn"}}, 104));
                lines.emplace_back(R"({"cmd":"advance","ms":1500})");
                lines.emplace_back(Line({{"cmd", "tap"}, {"path", "MainWnd/exitBtn"}}, 105));
                lines.emplace_back(R"({"cmd":"advance","ms":1000})");
            }
            if (path == "GamesLeaderboard/list") {
                // The games service's own screen, placed by the service.
                lines.emplace_back(Line({{"cmd", "tap"}, {"path", "ExitWnd/cancelBtn"}}, 106));
                lines.emplace_back(R"({"cmd":"advance","ms":1000})");
                lines.emplace_back(R"({"cmd":"games_screen","show":"leaderboard"})");
                lines.emplace_back(R"({"cmd":"advance","ms":600})");
            }
            lines.emplace_back(Line({{"cmd", "object"}, {"path", path}}, ++id));
        }
        const testsupport::HeadlessSession s = testsupport::RunScriptLines(
            dir, lines,
            "--config native.network=online --config native.notch_height=" + std::to_string(notch));
        for (const int answer : {101, 102, 103, 104, 105, 106}) {
            EXPECT_EQ(s.Answer(answer).value("ok", false), true) << s.Answer(answer).dump();
        }
        const Placed board = Where(s, 100);
        EXPECT_GE(board.top, notch);
        for (int i = 1; i <= id; ++i) {
            const Placed p = Where(s, i);
            SCOPED_TRACE(p.path);
            EXPECT_LE(p.bottom, kScreenHeight - kBannerBand);
            EXPECT_GE(p.top, notch);
            if (p.path.rfind("GameWnd/", 0) == 0) {
                EXPECT_LE(board.bottom, p.top);
            }
        }
    }
}

// The coin displays are drawn above every window and move down with a notch, while the pause,
// exit, task and result windows are lifted back clear of the banner: no coin display that shows
// may then lie on their ribbons. Once such a window has gone, the display shows again.
TEST(NotchLayout, NoCoinDisplayLiesOnADialogsRibbon) {
    struct Check {
        const char* ribbon;
        const char* coins;
    };
    const std::vector<Check> checks{
        {"PauseWnd/topPanel/ribbon", "GameWnd/CoinBtn"},
        {"ExitWnd/topPanel/ribbon", "MainWnd/CoinBtn"},
        {"TaskWnd/dipanel/bg/ribbon", "MainWnd/CoinBtn"},
        {"", "MainWnd/CoinBtn"},  // the task window has closed
        {"GameOverWnd/dipanel/frame/ribbon", "GameWnd/CoinBtn"},
    };
    for (const int notch : {0, 88}) {
        SCOPED_TRACE("notch " + std::to_string(notch));
        const testsupport::TempDir dir("notchcoins");
        std::vector<std::string> lines{
            R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":1}})",
            R"({"cmd":"seed","value":3,"generator":"both"})",
            R"({"cmd":"advance","ms":2500})",
            R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
            R"({"cmd":"advance","ms":2200})",
            R"({"cmd":"tap","path":"GameWnd/pauseBtn"})",
            R"({"cmd":"advance","ms":1000})",
        };
        const auto look = [&lines](const Check& c, int id) {
            if (*c.ribbon != '\0') {
                lines.emplace_back(Line({{"cmd", "object"}, {"path", c.ribbon}}, id));
            }
            lines.emplace_back(Line({{"cmd", "object"}, {"path", c.coins}}, id + 1));
        };
        look(checks[0], 10);
        lines.insert(
            lines.end(),
            {R"({"cmd":"tap","path":"PauseWnd/homeBtn"})", R"({"cmd":"advance","ms":1500})",
             R"({"cmd":"tap","path":"MainWnd/exitBtn"})", R"({"cmd":"advance","ms":1000})"});
        look(checks[1], 20);
        lines.insert(
            lines.end(),
            {R"({"cmd":"tap","path":"ExitWnd/cancelBtn"})", R"({"cmd":"advance","ms":1000})",
             R"({"cmd":"tap","path":"MainWnd/taskBtn"})", R"({"cmd":"advance","ms":1000})"});
        look(checks[2], 30);
        lines.insert(lines.end(), {R"({"cmd":"tap","path":"TaskWnd/dipanel/close_btn"})",
                                   R"({"cmd":"advance","ms":1000})"});
        look(checks[3], 40);
        // A level lost: the time runs out, the revive offer passes, the result shows.
        lines.insert(lines.end(),
                     {R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
                      R"({"cmd":"advance","ms":2200})", R"({"cmd":"move"})",
                      R"({"cmd":"advance","ms":151000})", R"({"cmd":"advance","ms":9000})"});
        look(checks[4], 50);
        const testsupport::HeadlessSession s = testsupport::RunScriptLines(
            dir, lines,
            "--config native.network=online --config native.notch_height=" + std::to_string(notch));
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const int id = 10 * static_cast<int>(i + 1);
            SCOPED_TRACE(checks[i].ribbon);
            const json& coins = s.Answer(id + 1)["object"];
            ASSERT_TRUE(coins.is_object()) << s.Answer(id + 1).dump();
            if (*checks[i].ribbon == '\0' || notch == 0) {
                // Nothing to give way to: the display stays as it was.
                EXPECT_EQ(coins["visible"], true);
            }
            // Without a notch the windows lie as designed, the displays just above the ribbons.
            if (*checks[i].ribbon == '\0' || notch == 0 || coins["visible"] != true) {
                continue;
            }
            const json& ribbon = s.Answer(id)["object"];
            ASSERT_TRUE(ribbon.is_object()) << s.Answer(id).dump();
            const json& a = ribbon["global"];
            const json& b = coins["global"];
            const bool apart = a[0].get<double>() + a[2].get<double>() <= b[0].get<double>() ||
                               b[0].get<double>() + b[2].get<double>() <= a[0].get<double>() ||
                               a[1].get<double>() + a[3].get<double>() <= b[1].get<double>() ||
                               b[1].get<double>() + b[3].get<double>() <= a[1].get<double>();
            EXPECT_TRUE(apart) << "ribbon " << a.dump() << ", coins " << b.dump();
        }
    }
}
