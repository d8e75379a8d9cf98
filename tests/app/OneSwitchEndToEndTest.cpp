// One-switch play through the real program, headless on the manual clock: the focus moves on by
// itself every second and the player has one switch, pressed as the accept key or as a touch
// anywhere on the screen, and nothing else. A new player plays the guided boards and the first
// five levels that way (the larger board of level 4 among them), through the home screen, a
// pause, the results, the bomb tile's notice and the rating request; and later the first theme
// won by playing, the themes window and the tasks. The clock of the levels is stopped (the calmer
// clock), as such a player would choose.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board_screen/BoardCursor.h"
#include "board_screen/LLLookWnd.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "support/GameSession.h"
#include "windows/WindowFocus.h"

namespace {

using nlohmann::json;

// The game advanced in steps of this many ms while the player waits for the focus.
constexpr int kLook = 100;
// The longest wait for one thing to have the focus: more than any round of a screen.
constexpr int kPatience = 120000;

class SwitchPlayer {
  public:
    explicit SwitchPlayer(json presets = json::object()) {
        presets["AccessSwitch"] = 1;
        presets["AccessClock"] = 2;
        s.Send({{"cmd", "preset"}, {"values", presets}});
        s.Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        s.Advance(2000);
    }

    // The one switch: the accept key, or every other time a touch somewhere on the screen.
    void Press() {
        ++presses_;
        if (presses_ % 2 == 0) {
            s.Send({{"cmd", "key"}, {"key", "accept"}});
        } else {
            ASSERT_TRUE(s.Send({{"cmd", "tap"}, {"x", 320}, {"y", 20}}).value("ok", false));
        }
    }

    // The path of what has the focus ring, empty for nothing.
    static std::string Focused() {
        const ui::GButton* b = window_focus::FocusedButton(ui::GRoot::inst());
        std::string path;
        for (const ui::GObject* o = b; o != nullptr && o != &ui::GRoot::inst(); o = o->parent()) {
            path = o->name() + (path.empty() ? "" : "/") + path;
        }
        return path;
    }

    // Waits for the focus to come to the button and presses the switch.
    void Choose(const std::string& path) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(s.AdvanceUntil([&] { return Focused() == path; }, kPatience, kLook))
            << "the focus is on " << Focused();
        Press();
        s.Advance(kLook);
    }

    static const BoardCursor& Cursor() { return LLLookWnd::Current()->Cursor(); }

    // Waits for the tile's row, presses, waits for the tile along it and presses again. A press
    // while the board takes no keys (tiles still flying in) does nothing: the player presses
    // again when the frame comes round once more.
    void ChooseTile(BoardCell cell) {
        SCOPED_TRACE(testing::Message() << "tile " << cell.x << ", " << cell.y);
        ASSERT_NE(LLLookWnd::Current(), nullptr);
        for (int tries = 0; tries < 20; ++tries) {
            ASSERT_TRUE(s.AdvanceUntil(
                [&] {
                    return Cursor().scan() != BoardCursor::Scan::Tiles &&
                           Cursor().scanRow() == cell.y;
                },
                kPatience, kLook));
            Press();
            if (Cursor().scan() != BoardCursor::Scan::Tiles) {
                continue;
            }
            ASSERT_TRUE(s.AdvanceUntil(
                [&] {
                    return Cursor().scan() != BoardCursor::Scan::Tiles || Cursor().cell() == cell;
                },
                kPatience, kLook));
            if (Cursor().scan() != BoardCursor::Scan::Tiles) {
                continue;  // the row went by without it
            }
            Press();
            if (Cursor().scan() != BoardCursor::Scan::Tiles) {
                s.Advance(kLook);
                return;
            }
        }
        FAIL() << "the tile was never chosen";
    }

    json Board() { return s.Send({{"cmd", "board"}}); }

    // Links pairs until the board is cleared; a board left without a pair is shuffled by the
    // game a moment later.
    void Clear() {
        for (int tries = 0; tries < 100 && Board()["tiles"].get<int>() > 0; ++tries) {
            std::vector<Point*> points;
            if (!LLLookWnd::Current()->Logic()->DrawLine(points)) {
                s.Advance(1000);
                continue;
            }
            const BoardCell a{points.front()->X, points.front()->Y};
            const BoardCell b{points.back()->X, points.back()->Y};
            ChooseTile(a);
            ChooseTile(b);
            s.Advance(600);
        }
        ASSERT_EQ(Board()["tiles"], 0);
    }

    // The top window's name, as the player sees it.
    std::string Top() {
        const std::vector<std::string> open = s.Windows();
        return open.empty() ? "" : open.back();
    }

    testsupport::GameSession s{"one-switch"};

  private:
    int presses_ = 0;
};

}  // namespace

TEST(OneSwitch, TheGuidedBoardsAndTheFirstLevelsArePlayedWithOneSwitch) {
    SwitchPlayer p;
    p.Choose("MainWnd/LoginBtn");
    p.s.Advance(2000);
    ASSERT_EQ(p.Board()["tiles"], 4);
    // The three guided boards, each pair as the finger shows it.
    for (const auto& [a, b] :
         {std::pair{BoardCell{3, 6}, BoardCell{5, 6}}, std::pair{BoardCell{2, 6}, BoardCell{5, 6}},
          std::pair{BoardCell{4, 6}, BoardCell{3, 7}}}) {
        p.ChooseTile(a);
        p.ChooseTile(b);
        p.s.Advance(4700);
    }
    p.Choose("GameWnd/YinDaoOverBtn");
    p.s.Advance(1500);
    EXPECT_EQ(p.s.Send({{"cmd", "prefs"}, {"int", {"IsGuide"}}})["values"]["IsGuide"], 1);

    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(p.Board()["level"], level);
        // Level 3 arms the first bomb tile, and its notice comes first.
        EXPECT_EQ(p.Top() == "BomTipWnd", level == 3);
        if (p.Top() == "BomTipWnd") {
            p.Choose("BomTipWnd/close_btn");
            p.s.Advance(800);
        }
        // Level 5 asks once for a rating, declined.
        EXPECT_EQ(p.Top() == "GoodWnd", level == 5);
        if (p.Top() == "GoodWnd") {
            p.Choose("GoodWnd/close_btn");
            p.s.Advance(800);
        }
        if (level == 2) {
            // A pause and back, by the board's own button and the pause window's.
            p.Choose("GameWnd/pauseBtn");
            p.s.Advance(800);
            ASSERT_EQ(p.Top(), "PauseWnd");
            p.Choose("PauseWnd/continueBtn");
            p.s.Advance(800);
        }
        p.Clear();
        p.s.Advance(6500);
        ASSERT_EQ(p.Top(), "GameOverWnd");
        EXPECT_EQ(p.Board()["status"], 3) << "won";
        p.Choose("GameOverWnd/NextBtn");
        p.s.Advance(4000);
    }
    EXPECT_EQ(p.Board()["level"], 6);
    EXPECT_EQ(p.s.Send({{"cmd", "prefs"}, {"int", {"LLKMaxNum"}}})["values"]["LLKMaxNum"], 6);
}

// Level 10 unlocks the first theme won by playing: the announcement leads to the themes, where
// a theme still locked asks for coins and is declined; back on the result the tasks are opened
// and one is claimed; then the next level.
TEST(OneSwitch, AThemeUnlockTheThemesAndTheTasksWithOneSwitch) {
    SwitchPlayer p({{"IsGuide", 1}, {"LLKMaxNum", 10}});
    p.Choose("MainWnd/LoginBtn");
    p.s.Advance(2000);
    ASSERT_EQ(p.Board()["level"], 10);
    p.Clear();
    p.s.Advance(6500);
    ASSERT_EQ(p.Top(), "UnlockWnd");
    p.Choose("UnlockWnd/settingBtn");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "ThemeWnd");
    p.Choose("ThemeWnd/list/theme5");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "HandleUnlockWnd");
    p.Choose("HandleUnlockWnd/close_btn");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "ThemeWnd");
    p.Choose("ThemeWnd/close_btn");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "GameOverWnd");

    p.Choose("GameOverWnd/starBtn");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "TaskWnd");
    const int coins = p.s.Send({{"cmd", "wallet"}})["coins"].get<int>();
    p.Choose("TaskWnd/dipanel/list/task_3/ClaimBtn");
    p.s.Advance(3000);
    EXPECT_GT(p.s.Send({{"cmd", "wallet"}})["coins"].get<int>(), coins) << "the task's reward";
    p.Choose("TaskWnd/dipanel/close_btn");
    p.s.Advance(1500);
    ASSERT_EQ(p.Top(), "GameOverWnd");
    p.Choose("GameOverWnd/NextBtn");
    p.s.Advance(4000);
    EXPECT_EQ(p.Board()["level"], 11);
}
