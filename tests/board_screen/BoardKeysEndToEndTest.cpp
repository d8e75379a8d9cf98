// The board played with keys alone, through the automation's key command (the path the window's
// keyboard and gamepad events take): the cursor walks to each tile of a linkable pair and chooses
// it, until the level is won; the shortcuts work as taps on their buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board_screen/BoardCursor.h"
#include "board_screen/LLLookWnd.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "support/GameSession.h"
#include "windows/WindowOpeners.h"

namespace {

using nlohmann::json;
using ui::NavKey;

// The tiles of a row, left to right.
std::vector<int> RowTiles(const json& board, int y) {
    std::vector<int> xs;
    for (const json& c : board["cells"]) {
        if (c["y"] == y) {
            xs.push_back(c["x"]);
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

class BoardKeys : public ::testing::Test {
  protected:
    json Run(const json& command) {
        json answer = game.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json Key(const char* key) { return Run({{"cmd", "key"}, {"key", key}}); }
    json Board() { return Run({{"cmd", "board"}}); }
    void Advance(int ms) { Run({{"cmd", "advance"}, {"ms", ms}}); }

    void ShowHome(int lv) {
        Run({{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", lv}}}});
        Run({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        Advance(2000);
    }
    void StartLevel(int lv) {
        ShowHome(lv);
        Run({{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}});
        Advance(2000);
    }

    // The keys that take the cursor to a cell, found on the same moves the board makes.
    static std::vector<const char*> Route(BoardCell from, BoardCell to, const json& board) {
        std::vector<BoardCell> tiles;
        for (const json& c : board["cells"]) {
            tiles.push_back({c["x"].get<int>(), c["y"].get<int>()});
        }
        const int w = board["size"]["width"];
        const int h = board["size"]["height"];
        const std::pair<NavKey, const char*> keys[] = {{NavKey::Right, "right"},
                                                       {NavKey::Down, "down"},
                                                       {NavKey::Left, "left"},
                                                       {NavKey::Up, "up"}};
        std::map<std::pair<int, int>, std::pair<std::pair<int, int>, const char*>> came;
        std::deque<BoardCell> todo{from};
        came[{from.x, from.y}] = {{from.x, from.y}, nullptr};
        while (!todo.empty() && !came.contains({to.x, to.y})) {
            const BoardCell at = todo.front();
            todo.pop_front();
            for (const auto& [k, name] : keys) {
                const auto next = NextTile(at, k, tiles, w, h);
                if (next && came.emplace(std::pair{next->x, next->y},
                                         std::pair{std::pair{at.x, at.y}, name})
                                .second) {
                    todo.push_back(*next);
                }
            }
        }
        std::vector<const char*> route;
        for (std::pair<int, int> at{to.x, to.y}; came.at(at).second != nullptr;
             at = came.at(at).first) {
            route.insert(route.begin(), came.at(at).second);
        }
        return route;
    }

    // Walks the cursor to the cell and chooses its tile.
    void ChooseWithKeys(BoardCell cell) {
        json board = Board();
        const BoardCell from{board["cursor"]["x"].get<int>(), board["cursor"]["y"].get<int>()};
        for (const char* key : Route(from, cell, board)) {
            EXPECT_TRUE(Key(key)["taken"].get<bool>());
        }
        board = Board();
        ASSERT_EQ(board["cursor"]["x"], cell.x);
        ASSERT_EQ(board["cursor"]["y"], cell.y);
        EXPECT_TRUE(Key("accept")["taken"].get<bool>());
    }

    // Tab goes down the rows, Shift+Tab back up; accept on a row goes along its tiles in reading
    // order (right to left in Arabic) and back to the rows past the last; accept on a tile
    // chooses it; past the last row come the board's buttons, and accept presses them.
    void TabWalk(bool arabic) {
        if (arabic) {
            Run({{"cmd", "preset"}, {"values", {{"lge", "Arabic"}}}});
        }
        StartLevel(5);
        int pauses = 0;
        WindowOpeners::Set("PauseWnd", [&pauses] { ++pauses; });
        Key("next");
        json cursor = Board()["cursor"];
        EXPECT_EQ(cursor["scan"], "rows");
        EXPECT_EQ(cursor["row"], 1);
        Key("next");
        EXPECT_EQ(Board()["cursor"]["row"], 2);
        Key("previous");
        EXPECT_EQ(Board()["cursor"]["row"], 1);
        std::vector<int> xs = RowTiles(Board(), 1);
        ASSERT_GE(xs.size(), 2u);
        if (arabic) {
            std::reverse(xs.begin(), xs.end());
        }
        Key("accept");
        for (const int x : xs) {
            cursor = Board()["cursor"];
            EXPECT_EQ(cursor["scan"], "tiles");
            EXPECT_EQ(cursor["x"], x);
            Key("next");
        }
        cursor = Board()["cursor"];
        EXPECT_EQ(cursor["scan"], "rows") << "past the row's last tile";
        EXPECT_EQ(cursor["row"], 1);
        Key("accept");
        Key("accept");
        EXPECT_EQ(Board()["selection"], json({{"x", xs.front()}, {"y", 1}}));
        EXPECT_EQ(Board()["cursor"]["scan"], "rows");
        // On to the buttons, and the pause among them.
        json focus;
        for (int i = 0; i < 40 && focus != "GameWnd/pauseBtn"; ++i) {
            focus = Key("next")["focus"];
        }
        ASSERT_EQ(focus, "GameWnd/pauseBtn");
        EXPECT_EQ(Board()["cursor"]["row"], 0);
        Key("accept");
        EXPECT_EQ(pauses, 1);
    }

    testsupport::GameSession game{"board-keys"};
};

TEST_F(BoardKeys, ALevelIsWonWithTheKeyboardAlone) {
    // Level 5 clears twenty pairs; level 6 after it deals a larger board.
    StartLevel(5);
    // The first key shows the cursor on the first tile and moves nothing.
    EXPECT_FALSE(Board()["cursor"]["shown"].get<bool>());
    EXPECT_TRUE(Key("down")["taken"].get<bool>());
    json board = Board();
    EXPECT_TRUE(board["cursor"]["shown"].get<bool>());
    EXPECT_EQ(board["cursor"]["y"], 1);
    const std::size_t start = board["cells"].size();
    ASSERT_EQ(start, 40u);

    int pairs = 0;
    while (Board()["status"] != 3 && pairs < 40) {
        LLLookWnd* wnd = LLLookWnd::Current();
        ASSERT_NE(wnd, nullptr);
        std::vector<Point*> points;
        ASSERT_TRUE(wnd->Logic()->DrawLine(points)) << "a linkable pair is left";
        const BoardCell a{points.front()->X, points.front()->Y};
        const BoardCell b{points.back()->X, points.back()->Y};
        ChooseWithKeys(a);
        EXPECT_EQ(Board()["selection"], json({{"x", a.x}, {"y", a.y}}));
        ChooseWithKeys(b);
        ++pairs;
        Advance(800);
        EXPECT_EQ(Board()["cells"].size(), start - 2 * pairs) << "the pair was linked";
    }
    Advance(2000);
    board = Board();
    EXPECT_EQ(pairs, 20);
    EXPECT_EQ(board["status"], 3) << "the level was won";
    EXPECT_EQ(board["level"], 5);
    EXPECT_GT(board["stars"].get<int>(), 0);

    // On from the result to the next level's larger board: the cursor is on one of its tiles,
    // above them.
    Advance(9000);
    // The result does not close by Escape; Tab takes the focus to NEXT and Enter goes on.
    EXPECT_TRUE(Key("cancel")["taken"].get<bool>());
    Advance(800);
    EXPECT_EQ(Run({{"cmd", "windows"}})["windows"].back()["name"], "GameOverWnd");
    EXPECT_EQ(Board()["level"], 5);
    json focus;
    for (int i = 0; i < 12 && focus != "GameOverWnd/NextBtn"; ++i) {
        focus = Key("next")["focus"];
    }
    ASSERT_EQ(focus, "GameOverWnd/NextBtn");
    EXPECT_TRUE(Key("accept")["taken"].get<bool>());
    Advance(4000);
    board = Board();
    ASSERT_EQ(board["level"], 6);
    ASSERT_EQ(board["cells"].size(), 60u);
    bool onTile = false;
    for (const json& c : board["cells"]) {
        onTile = onTile || (c["x"] == board["cursor"]["x"] && c["y"] == board["cursor"]["y"]);
    }
    EXPECT_TRUE(onTile) << board["cursor"].dump();
    const json layer = Run({{"cmd", "tree"}, {"path", "GameWnd/root/boxs"}, {"depth", 1}});
    const json& children = layer["tree"]["children"];
    ASSERT_FALSE(children.empty()) << layer.dump().substr(0, 300);
    EXPECT_EQ(children.back()["name"], "cursor");
    EXPECT_TRUE(children.back()["visible"].get<bool>());
}

TEST_F(BoardKeys, ShortcutsWorkAsTapsOnTheirButtons) {
    StartLevel(1);
    int pauses = 0;
    WindowOpeners::Set("PauseWnd", [&pauses] { ++pauses; });
    Key("right");  // shows the cursor
    Key("accept");
    ASSERT_FALSE(Board()["selection"].is_null());
    // Cancel lets go of the chosen tile; with none chosen it pauses.
    Key("cancel");
    EXPECT_TRUE(Board()["selection"].is_null());
    EXPECT_EQ(pauses, 0);
    Key("cancel");
    EXPECT_EQ(pauses, 1);
    // Paused with no pause window above (this one opens none, as when it has been left), the
    // board takes the keys: the clock waits for a tile to be chosen, and the menu pauses again.
    LLLookLogic& logic = *LLLookWnd::Current()->Logic();
    EXPECT_EQ(logic._Status, LLKStatus::Pause);
    EXPECT_TRUE(Key("menu")["taken"].get<bool>());
    EXPECT_EQ(pauses, 2);
    logic._Status = LLKStatus::Start;

    const json before = Board();
    std::vector<Point*> pair;
    ASSERT_TRUE(LLLookWnd::Current()->Logic()->DrawLine(pair));
    const json hinted = {{"x", pair.front()->X},
                         {"y", pair.front()->Y},
                         {"shown", true},
                         {"scan", "off"},
                         {"row", 0}};
    Key("action1");
    Advance(100);
    json after = Board();
    EXPECT_TRUE(after["hint"].get<bool>());
    EXPECT_EQ(after["cursor"], hinted) << "the cursor goes to the hinted pair";
    EXPECT_EQ(after["tools"]["hint"], before["tools"]["hint"].get<int>() - 1);
    Key("action2");
    Advance(1500);
    after = Board();
    EXPECT_EQ(after["tools"]["shuffle"], before["tools"]["shuffle"].get<int>() - 1);
    Key("action3");
    Advance(1500);
    after = Board();
    EXPECT_EQ(after["tools"]["bomb"], before["tools"]["bomb"].get<int>() - 1);
    EXPECT_LT(after["cells"].size(), before["cells"].size()) << "the bomb cleared a picture";
}

TEST_F(BoardKeys, StartPausesAndResumesOnceAPressAndTheKeysPlayOnAfterThePause) {
    StartLevel(1);
    const auto pad = [this](const char* button) {
        return Run({{"cmd", "pad"}, {"button", button}});
    };
    // The open pause windows, and how many of them are closing.
    const auto pauseWindows = [this] {
        std::pair<int, int> n{0, 0};
        const json answer = Run({{"cmd", "windows"}});
        for (const json& w : answer["windows"]) {
            if (w["name"] == "PauseWnd") {
                ++n.first;
                n.second += w["closing"].get<bool>() ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_TRUE(pad("start")["taken"].get<bool>());
    Advance(800);
    EXPECT_EQ(pauseWindows(), std::pair(1, 0));
    EXPECT_EQ(Board()["status"], 2);
    // Start again resumes, as the continue button; pressed again while the window closes, it
    // neither closes it twice nor pauses the board below.
    EXPECT_TRUE(pad("start")["taken"].get<bool>());
    EXPECT_EQ(pauseWindows(), std::pair(1, 1));
    EXPECT_TRUE(Key("menu")["taken"].get<bool>());
    Advance(800);
    EXPECT_EQ(pauseWindows(), std::pair(0, 0));
    // The clock stands until a tile is chosen, by the keys as by a tap.
    const json before = Board();
    EXPECT_EQ(before["status"], 2);
    EXPECT_TRUE(Key("right")["taken"].get<bool>());
    EXPECT_TRUE(Key("accept")["taken"].get<bool>());
    EXPECT_EQ(Board()["status"], 1);
    EXPECT_TRUE(pad("start")["taken"].get<bool>());
    Advance(800);
    EXPECT_EQ(pauseWindows(), std::pair(1, 0));
}

TEST_F(BoardKeys, ATapHidesTheCursorAndTheNextKeyShowsItOnTheTileItLeftOrChose) {
    StartLevel(1);
    Key("right");
    Key("right");
    json board = Board();
    const json cursor = board["cursor"];
    ASSERT_TRUE(cursor["shown"].get<bool>());
    // A tile far from the cursor, chosen by a tap.
    json far;
    for (const json& c : board["cells"]) {
        if (c["y"] != cursor["y"]) {
            far = c;
        }
    }
    ASSERT_FALSE(far.is_null());
    Run({{"cmd", "tap_tile"}, {"x", far["x"]}, {"y", far["y"]}});
    board = Board();
    ASSERT_FALSE(board["selection"].is_null());
    EXPECT_FALSE(board["cursor"]["shown"].get<bool>());
    Key("right");
    board = Board();
    EXPECT_EQ(
        board["cursor"],
        json({{"x", far["x"]}, {"y", far["y"]}, {"shown", true}, {"scan", "off"}, {"row", 0}}))
        << "back on the tile the tap chose, and not moved on";
    // With nothing chosen, it comes back on the tile it was on.
    Key("cancel");
    Run({{"cmd", "tap"}, {"x", 320}, {"y", 40}});
    EXPECT_FALSE(Board()["cursor"]["shown"].get<bool>());
    Key("down");
    EXPECT_EQ(
        Board()["cursor"],
        json({{"x", far["x"]}, {"y", far["y"]}, {"shown", true}, {"scan", "off"}, {"row", 0}}));
}

TEST_F(BoardKeys, TheBoardLeavesTheKeysToAScreenAboveIt) {
    ShowHome(1);
    const json home = Key("right");
    EXPECT_TRUE(home["focus"].is_string()) << "no board yet: the home screen's buttons take it";
    Run({{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}});
    Advance(2000);
    auto cover = std::make_unique<ui::GComponent>();
    cover->name("AboveTheBoard");
    ui::GObject* above = game.shell().root().AddChild(std::move(cover));
    EXPECT_FALSE(Key("right")["taken"].get<bool>());
    EXPECT_FALSE(Board()["cursor"]["shown"].get<bool>());
    above->visible(false);
    EXPECT_TRUE(Key("right")["taken"].get<bool>());
    EXPECT_TRUE(Board()["cursor"]["shown"].get<bool>());
}

}  // namespace

TEST_F(BoardKeys, TabGoesThroughTheRowsTheirTilesAndTheButtons) {
    TabWalk(false);
}

TEST_F(BoardKeys, TabGoesAlongARowRightToLeftInArabic) {
    TabWalk(true);
}
