// A level in play pauses when the window loses the focus or is minimised, through the pause
// window's opener, after the advertising manager has noted the time of leaving.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppShell.h"
#include "board_screen/LLLookWnd.h"
#include "puzzle/LLLookLogic.h"
#include "services/TeskUtilsAds.h"
#include "support/GameSession.h"
#include "windows/WindowOpeners.h"

namespace {

enum class Away { Focus, Minimise, Both };

struct Case {
    const char* name;
    int playedMoves;  // -1: stay on the home screen
    Away away;
    int expectedOpens;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AbsencePauseTest : public ::testing::TestWithParam<Case> {};

TEST_P(AbsencePauseTest, OpensThePauseWindowOnlyForALevelInPlay) {
    const Case& c = GetParam();
    testsupport::GameSession game("absence");
    AppShell& shell = game.shell();
    auto run = [&game](const std::string& line) {
        const nlohmann::json answer = game.Send(nlohmann::json::parse(line));
        ASSERT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
    };
    run(R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":1}})");
    run(R"({"cmd":"seed","value":7,"generator":"both"})");
    run(R"({"cmd":"advance","ms":2000})");
    if (c.playedMoves >= 0) {
        run(R"({"cmd":"tap","path":"MainWnd/LoginBtn"})");
        run(R"({"cmd":"advance","ms":2000})");
    }
    for (int i = 0; i < c.playedMoves; ++i) {
        run(R"({"cmd":"move"})");
        run(R"({"cmd":"advance","ms":800})");
    }
    run(R"({"cmd":"advance","ms":2000})");

    struct Open {
        double adsLeftAt;
        double now;
    };
    std::vector<Open> opens;
    WindowOpeners::Set("PauseWnd", [&opens, &shell] {
        opens.push_back({TeskUtilsAds::inst()->t, shell.loop().realtimeSinceStartup()});
    });
    if (c.away != Away::Minimise) {
        shell.loop().SetFocus(false);
    }
    if (c.away != Away::Focus) {
        shell.loop().SetPaused(true);
    }
    ASSERT_EQ(static_cast<int>(opens.size()), c.expectedOpens);
    if (c.expectedOpens == 0) {
        return;
    }
    if (c.away != Away::Minimise) {
        EXPECT_EQ(opens[0].adsLeftAt, opens[0].now) << "the ads manager noted the leaving first";
    }
    ASSERT_NE(LLLookWnd::Current(), nullptr);
    const LLLookLogic& logic = *LLLookWnd::Current()->Logic();
    EXPECT_EQ(logic._Status, LLKStatus::Pause) << "the clock stops with the pause window";
    // Coming back leaves the level paused until the player resumes it in the pause window.
    shell.loop().SetPaused(false);
    shell.loop().SetFocus(true);
    shell.Advance(1000, 16);
    EXPECT_EQ(logic._Status, LLKStatus::Pause);
    EXPECT_EQ(static_cast<int>(opens.size()), c.expectedOpens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbsencePauseTest,
    ::testing::Values(Case{"FocusLostInPlay", 1, Away::Focus, 1},
                      Case{"MinimisedInPlay", 1, Away::Minimise, 1},
                      // Minimising also takes the focus: one pause window, not two.
                      Case{"BothInPlay", 1, Away::Both, 1},
                      // The clock starts with the first tap: nothing runs to stop.
                      Case{"LevelNotStarted", 0, Away::Both, 0},
                      Case{"HomeScreen", -1, Away::Both, 0},
                      // Twenty pairs clear the first level.
                      Case{"LevelWon", 20, Away::Both, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
