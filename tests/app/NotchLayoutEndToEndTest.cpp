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
