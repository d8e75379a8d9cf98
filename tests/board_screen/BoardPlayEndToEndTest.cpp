// The board screen played through the real program, headless, with taps on the tile buttons.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "board_screen/BoardGeometry.h"
#include "puzzle/BoardFixture.h"
#include "support/HeadlessRun.h"
#include "support/SavedTiles.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

struct Session {
    std::vector<json> answers;
    int status = -1;
    // The answers of one command, in order.
    std::vector<json> Of(const std::string& cmd) const {
        std::vector<json> out;
        for (const json& a : answers) {
            if (a.value("cmd", "") == cmd) {
                out.push_back(a);
            }
        }
        return out;
    }
};

Session Play(const testsupport::TempDir& dir, const std::vector<json>& commands,
             const std::string& dataDir = {}) {
    const std::string script = dir.File("script.jsonl");
    {
        std::ofstream out(script);
        for (const json& c : commands) {
            out << c.dump() << "\n";
        }
    }
    const auto s = testsupport::RunHeadless(script, dataDir.empty() ? dir.File("data") : dataDir);
    return {s.answers, s.status};
}

// Presets, seeds, the home screen, Play, and time for the tiles to fly in.
std::vector<json> StartLevel(int lv, json presets = json::object()) {
    presets["IsGuide"] = 1;
    presets["LLKMaxNum"] = lv;
    return {{{"cmd", "preset"}, {"values", presets}},
            {{"cmd", "seed"}, {"value", 7}, {"generator", "both"}},
            {{"cmd", "advance"}, {"ms", 2000}},
            {{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}},
            {{"cmd", "advance"}, {"ms", 2000}}};
}

void Append(std::vector<json>& to, const std::vector<json>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

json Advance(int ms) {
    return {{"cmd", "advance"}, {"ms", ms}};
}
json Board() {
    return {{"cmd", "board"}};
}
json TapTile(int x, int y) {
    return {{"cmd", "tap_tile"}, {"x", x}, {"y", y}};
}

using Cell = std::tuple<int, int, std::string, int>;
std::set<Cell> CellsOf(const json& board) {
    std::set<Cell> out;
    for (const json& c : board["cells"]) {
        out.emplace(c["x"].get<int>(), c["y"].get<int>(), c["picture"].get<std::string>(),
                    c["bomb"].get<int>());
    }
    return out;
}

int Picture(const json& cell) {
    const std::string p = cell["picture"];
    return std::stoi(p.substr(p.find('_') + 1));
}

}  // namespace

TEST(BoardPlay, ALevelIsWonByTappingEveryPairOnScreen) {
    testsupport::TempDir dir("board-win");
    std::vector<json> script = StartLevel(1);
    script.push_back(Board());
    for (int i = 0; i < 20; ++i) {
        script.push_back({{"cmd", "move"}});
        script.push_back(Advance(800));
    }
    script.push_back(Advance(2000));
    script.push_back({{"cmd", "object"}, {"path", "GameWnd"}});
    script.push_back(Board());
    // The result opens 4.8 s after the last pair and takes taps once its coin bars have filled.
    script.push_back(Advance(6000));
    script.push_back({{"cmd", "tap"}, {"path", "GameOverWnd/NextBtn"}});
    script.push_back(Advance(3000));
    script.push_back(Board());
    const Session run = Play(dir, script);
    ASSERT_TRUE(run.Of("tap").back()["ok"].get<bool>()) << run.Of("tap").back().dump();

    const auto boards = run.Of("board");
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0]["cells"].size(), 40u);
    int stars = 0;
    for (const json& m : run.Of("move")) {
        ASSERT_TRUE(m["ok"].get<bool>()) << m.dump();
        EXPECT_GT(m["stars"].get<int>(), stars) << "a link scores the cells of its line";
        stars = m["stars"];
    }
    EXPECT_EQ(run.Of("move").back()["tiles"], 0);
    EXPECT_TRUE(boards[1]["cells"].empty());
    EXPECT_EQ(boards[1]["stars"], stars);
    EXPECT_EQ(boards[1]["status"], 3) << "the level ended";
    // The level-cleared animation plays 1.5 s after the last pair.
    const json wnd = run.Of("object").at(0)["object"];
    const auto& playing = wnd["playing"];
    EXPECT_NE(std::find(playing.begin(), playing.end(), "LevelUp"), playing.end()) << wnd.dump();
    // The result's next button starts the next level; its board reuses the buttons of the
    // first.
    EXPECT_EQ(boards[2]["level"], 2);
    EXPECT_EQ(boards[2]["cells"].size(), 40u);
    EXPECT_EQ(boards[2]["tiles"], 40) << "the logic holds the new board, not the emptied one";
    EXPECT_EQ(boards[2]["stars"], 0);
    EXPECT_EQ(boards[2]["buttons"]["made"], 40);
}

TEST(BoardPlay, AWrongPairAndAPairWithoutALineOnlyMoveTheSelection) {
    testsupport::TempDir dir("board-wrong");
    std::vector<json> look = StartLevel(1);
    look.push_back(Board());
    const json board = Play(dir, look).Of("board").at(0);

    // The same seeds deal the same board again; find the pairs on it.
    test_board::Board model(5, 8);
    for (const json& c : board["cells"]) {
        model.Add(c["x"], c["y"], Picture(c));
    }
    const json* first = &board["cells"][0];
    const json* other = nullptr;
    const json* sameA = nullptr;
    const json* sameB = nullptr;
    for (std::size_t i = 0; i < board["cells"].size(); ++i) {
        for (std::size_t j = i + 1; j < board["cells"].size(); ++j) {
            const json& a = board["cells"][i];
            const json& b = board["cells"][j];
            if (other == nullptr && i == 0 && Picture(a) != Picture(b)) {
                other = &b;
            }
            std::vector<Point*> points;
            if (sameA == nullptr && Picture(a) == Picture(b) &&
                !model.logic.GetLinePoint(model[i], model[j], points, false)) {
                sameA = &a;
                sameB = &b;
            }
        }
    }
    ASSERT_NE(other, nullptr);
    ASSERT_NE(sameA, nullptr) << "a full board always has pictures that cannot link";

    testsupport::TempDir dir2("board-wrong2");
    std::vector<json> script = StartLevel(1);
    Append(script,
           {TapTile((*first)["x"], (*first)["y"]), TapTile((*other)["x"], (*other)["y"]), Board(),
            TapTile((*sameA)["x"], (*sameA)["y"]), TapTile((*sameB)["x"], (*sameB)["y"]), Board()});
    const auto boards = Play(dir2, script).Of("board");
    ASSERT_EQ(boards.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const json& last = k == 0 ? *other : *sameB;
        EXPECT_EQ(boards[k]["cells"].size(), 40u);
        EXPECT_EQ(boards[k]["stars"], 0);
        EXPECT_EQ(boards[k]["selection"], json({{"x", last["x"]}, {"y", last["y"]}}))
            << "the tile tapped last is the first selection now";
    }
}

TEST(BoardPlay, ATapBetweenTilesSelectsTheNearestOne) {
    testsupport::TempDir dir("board-gap");
    std::vector<json> script = StartLevel(1);
    // Size class 0: the board's origin is at (100, 224), cells 80 wide with 5 between. The gap
    // between columns 1 and 2 of row 1 is x 190..195; 192 lies nearer column 1's centre.
    script.push_back({{"cmd", "tap"}, {"x", 192}, {"y", 274}});
    script.push_back(Board());
    script.push_back({{"cmd", "tap"}, {"x", 193}, {"y", 274}});
    script.push_back(Board());
    const Session run = Play(dir, script);
    const auto boards = run.Of("board");
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(run.Of("tap").at(1)["hit"], "GameWnd/root/boxs");
    EXPECT_EQ(boards[0]["selection"], json({{"x", 1}, {"y", 1}}));
    // Column 1 is selected now, so the nearest unselected tile is column 2's.
    EXPECT_EQ(boards[1]["selection"], json({{"x", 2}, {"y", 1}}));
}

TEST(BoardPlay, OnAShiftLevelTheButtonsEndOnTheCellsTheLogicGives) {
    testsupport::TempDir dir("board-shift");
    std::vector<json> script = StartLevel(2);  // level 2 moves the tiles down after a link
    for (int i = 0; i < 4; ++i) {
        script.push_back({{"cmd", "move"}});
        script.push_back(Advance(300));
        script.push_back(Board());  // mid-shift
        script.push_back(Advance(700));
        script.push_back(Board());
    }
    const auto boards = Play(dir, script).Of("board");
    ASSERT_EQ(boards.size(), 8u);
    int moving = 0;
    for (std::size_t k = 1; k < boards.size(); k += 2) {
        // Mid-shift some buttons are still on their way; once it is over all stand on their cells.
        for (const json& c : boards[k - 1]["cells"]) {
            moving += c["at"] != c["cell"] ? 1 : 0;
        }
        for (const json& c : boards[k]["cells"]) {
            EXPECT_EQ(c["at"], c["cell"]) << c.dump();
        }
    }
    EXPECT_GT(moving, 0) << "the tiles above the removed pairs slide down";
    EXPECT_EQ(boards.back()["cells"].size(), 32u);
}

namespace {

struct ToolCase {
    const char* name;
    int stock;
    int coins;
};

}  // namespace

class BoardTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(BoardTools, EachToolPaysFromStockThenCoinsElseOpensTheShop) {
    const ToolCase& tc = GetParam();
    testsupport::TempDir dir("board-tools");
    std::vector<json> script = StartLevel(1, {{"Tip_Num", tc.stock},
                                              {"Refash_Num", tc.stock},
                                              {"Bom_Num", tc.stock},
                                              {"MyDataCoinNum", tc.coins}});
    script.push_back(Board());
    script.push_back({{"cmd", "log"}});
    for (const char* tool : {"tipbtn", "refashBtn", "bomBtn", "passBtn"}) {
        script.push_back({{"cmd", "tap"}, {"path", std::string("GameWnd/") + tool}});
        script.push_back(Advance(2500));
        script.push_back(Board());
        script.push_back({{"cmd", "wallet"}});
        script.push_back({{"cmd", "object"}, {"path", std::string("GameWnd/") + tool}});
        script.push_back({{"cmd", "log"}});
        // A shop that opened is closed again before the next tool (the tap fails when none).
        script.push_back({{"cmd", "windows"}});
        script.push_back({{"cmd", "tap"}, {"path", "ShopWnd/close_btn"}});
        script.push_back(Advance(1000));
    }
    const Session run = Play(dir, script);
    const auto boards = run.Of("board");
    const auto wallets = run.Of("wallet");
    const auto buttons = run.Of("object");
    ASSERT_EQ(boards.size(), 5u);
    ASSERT_EQ(wallets.size(), 4u);

    const auto windows = run.Of("windows");
    ASSERT_EQ(windows.size(), 4u);
    auto shopOpened = [&](std::size_t i) {
        for (const json& w : windows.at(i)["windows"]) {
            if (w["name"] == "ShopWnd") {
                return true;
            }
        }
        return false;
    };
    const bool stock = tc.stock > 0;
    const bool coins = tc.coins >= 1000;
    // Hint.
    EXPECT_EQ(boards[1]["hint"], stock || coins) << tc.name;
    EXPECT_EQ(shopOpened(0), !stock && !coins);
    EXPECT_EQ(wallets[0]["tools"]["hint"], 0);
    EXPECT_EQ(buttons[0]["object"]["text"], "150") << "an empty stock shows the price";
    EXPECT_EQ(buttons[0]["object"]["controllers"]["have"], "0");
    // Reshuffle: the same tiles, the pictures dealt again.
    EXPECT_EQ(boards[2]["cells"].size(), 40u);
    EXPECT_EQ(boards[2]["hint"], false) << "a reshuffle takes the hint away";
    EXPECT_EQ(shopOpened(1), !stock && !coins);
    // Bomb: every tile of one picture goes.
    EXPECT_EQ(boards[3]["cells"].size(), stock || coins ? 36u : 40u);
    EXPECT_EQ(shopOpened(2), !stock && !coins);
    // Pass: 240 coins and the next level.
    const int expectCoins = tc.coins - (stock ? 0 : 450) - (coins ? 240 : 0);
    EXPECT_EQ(wallets[3]["coins"], coins ? expectCoins : tc.coins) << tc.name;
    EXPECT_EQ(boards[4]["level"], coins ? 2 : 1);
    EXPECT_EQ(shopOpened(3), !coins);
}

INSTANTIATE_TEST_SUITE_P(Payments, BoardTools,
                         ::testing::Values(ToolCase{"stock", 1, 0}, ToolCase{"coins", 0, 1000},
                                           ToolCase{"neither", 0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardPlay, TheBombTileCountsDownAndGoingOffLosesTheLevel) {
    testsupport::TempDir dir("board-bomb");
    // Level 3 arms one tile; its explanation was seen before, so nothing covers the board.
    std::vector<json> script = StartLevel(3, {{"BomTipWnd", 1}});
    script.push_back(Board());
    script.push_back({{"cmd", "move"}});  // the clock runs from the first tap
    script.push_back(Advance(91000));
    script.push_back(Board());
    script.push_back(Advance(9500));
    script.push_back({{"cmd", "windows"}});
    // No revive: the offer's countdown runs out, the loss result opens, its button restarts.
    script.push_back(Advance(11000));
    script.push_back({{"cmd", "tap"}, {"path", "GameOverWnd/NextBtn"}});
    script.push_back(Advance(3000));
    script.push_back(Board());
    const Session run = Play(dir, script);
    const auto boards = run.Of("board");
    ASSERT_EQ(boards.size(), 3u);
    const json open = run.Of("windows").at(0)["windows"];
    EXPECT_EQ(open.back()["name"], "ContinueWnd") << open.dump();
    EXPECT_TRUE(run.Of("tap").back()["ok"].get<bool>()) << run.Of("tap").back().dump();
    int armed = 0;
    for (const json& c : boards[0]["cells"]) {
        armed += c["bomb"].get<int>() > 0 ? 1 : 0;
    }
    EXPECT_EQ(armed, 1);
    int left = 0;
    for (const json& c : boards[1]["cells"]) {
        left = std::max(left, c["bomb"].get<int>());
    }
    EXPECT_GT(left, 8000);
    EXPECT_LT(left, 9500);
    EXPECT_EQ(boards[1]["status"], 1);
    // Gone off with time still on the clock and not revived, the level is lost and starts
    // again, on a full board with a freshly armed bomb.
    EXPECT_EQ(boards[2]["level"], 3);
    EXPECT_EQ(boards[2]["status"], 0);
    EXPECT_EQ(boards[2]["cells"].size(), 40u);
    int fresh = 0;
    for (const json& c : boards[2]["cells"]) {
        fresh = std::max(fresh, c["bomb"].get<int>());
    }
    EXPECT_GT(fresh, 99000);
}

TEST(BoardPlay, ABoardResumedAfterARestartIsDrawnAsSaved) {
    testsupport::TempDir dir("board-resume");
    const std::string data = dir.File("data");
    std::vector<json> first = StartLevel(1);
    Append(first, {{{"cmd", "move"}},
                   Advance(1000),
                   {{"cmd", "move"}},
                   Advance(1000),
                   Board(),
                   {{"cmd", "quit"}}});
    const json before = Play(dir, first, data).Of("board").at(0);

    std::vector<json> second = {
        Advance(2000), {{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}}, Advance(2000), Board()};
    const json after = Play(dir, second, data).Of("board").at(0);
    EXPECT_EQ(after["cells"].size(), 36u);
    EXPECT_EQ(CellsOf(after), CellsOf(before));
    EXPECT_EQ(after["stars"], before["stars"]);
    for (const json& c : after["cells"]) {
        EXPECT_EQ(c["at"], c["cell"]);
    }
}

TEST(BoardPlay, FiftyLevelsReuseTheTileButtonsAndSegments) {
    testsupport::TempDir dir("board-fifty");
    std::vector<json> script = StartLevel(1, {{"MyDataCoinNum", 50 * 400}, {"BomTipWnd", 1}});
    for (int i = 0; i < 50; ++i) {
        script.push_back({{"cmd", "move"}});
        script.push_back(Advance(800));
        script.push_back({{"cmd", "tap"}, {"path", "GameWnd/tipbtn"}});
        script.push_back({{"cmd", "tap"}, {"path", "GameWnd/passBtn"}});
        script.push_back(Advance(2000));
        script.push_back(Board());
    }
    const auto boards = Play(dir, script).Of("board");
    ASSERT_EQ(boards.size(), 50u);
    EXPECT_EQ(boards.back()["level"], 51);
    // The largest board has 84 tiles: no more buttons are ever made.
    const int made = boards.back()["buttons"]["made"];
    EXPECT_LE(made, 84);
    EXPECT_EQ(made, boards[25]["buttons"]["made"]);
    EXPECT_LE(boards.back()["buttons"]["segments"].get<int>(), 12);
}

TEST(BoardPlay, StarsStillFlyingWhenTheNextLevelStartsLeaveItsCounterAlone) {
    testsupport::TempDir dir("board-pass-flight");
    // Two links on the large board, their stars still on the way, then the pass.
    std::vector<json> script = StartLevel(21, {{"MyDataCoinNum", 240}});
    Append(script, {{{"cmd", "move"}},
                    Advance(100),
                    {{"cmd", "move"}},
                    {{"cmd", "tap"}, {"path", "GameWnd/passBtn"}}});
    // The flights land between 0.9 and 1.7 s after the match.
    for (int t = 0; t < 40; ++t) {
        script.push_back(Advance(50));
        script.push_back({{"cmd", "object"}, {"path", "GameWnd/starBtn"}});
    }
    script.push_back(Board());
    const Session run = Play(dir, script);
    ASSERT_EQ(run.Of("board").at(0)["level"], 22);
    for (const json& o : run.Of("object")) {
        EXPECT_EQ(o["object"]["text"], "0") << "the new level has no stars yet";
    }
}

namespace {

// A first run plays the tutorial board; its skip button leads to a real level at once, and the
// tutorial does not come back.
TEST(BoardPlay, SkippingTheTutorialStartsTheFirstRealLevel) {
    const testsupport::TempDir dir("board-skip");
    const Session run = Play(dir, {{{"cmd", "advance"}, {"ms", 2000}},
                                   {{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}},
                                   {{"cmd", "advance"}, {"ms", 2000}},
                                   {{"cmd", "board"}},
                                   {{"cmd", "tap"}, {"path", "GameWnd/SKIPBtn"}},
                                   {{"cmd", "advance"}, {"ms", 2000}},
                                   {{"cmd", "board"}},
                                   {{"cmd", "prefs"}, {"int", {"IsGuide"}}}});
    ASSERT_EQ(run.status, 0);
    const auto boards = run.Of("board");
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0]["tiles"], 4) << "the first tutorial board";
    EXPECT_EQ(boards[1]["tiles"], 40) << "a real 5 x 8 level";
    EXPECT_EQ(boards[1]["level"], 1);
    EXPECT_EQ(run.Of("prefs")[0]["values"]["IsGuide"], 1);
}

}  // namespace

namespace {

// The logic's own board as it saved it: cell and picture of each tile.
std::set<std::tuple<int, int, int>> SavedTiles(const json& prefs) {
    std::set<std::tuple<int, int, int>> out;
    const json saved = json::parse(prefs["values"]["BoxData"].get<std::string>());
    for (const json& t : saved["target"]) {
        out.emplace(t["X"].get<int>(), t["Y"].get<int>(), t["_ImgIndex"].get<int>());
    }
    return out;
}

std::set<std::tuple<int, int, int>> ShownTiles(const json& board) {
    std::set<std::tuple<int, int, int>> out;
    for (const json& c : board["cells"]) {
        out.emplace(c["x"].get<int>(), c["y"].get<int>(), Picture(c));
    }
    return out;
}

}  // namespace

// A saved board with one linkable pair and, beside it, four tiles crossed so that neither of
// their pairs can link (A B over B A): once the pair is played nothing links, and the screen
// reshuffles the four pictures on their cells until a pair can link.
TEST(BoardPlay, ABoardLeftWithoutALinkablePairIsReshuffledOnItsCells) {
    testsupport::TempDir dir("board-stuck");
    const std::string tiles =
        testsupport::SavedTiles({{2, 2, 0}, {3, 3, 0}, {3, 2, 1}, {2, 3, 1}, {4, 6, 2}, {4, 7, 2}});
    std::vector<json> script =
        StartLevel(1, {{"BoxData", tiles}, {"BoxMaxTime", 120000}, {"BoxCurTime", 120000}});
    const json prefs = {{"cmd", "prefs"}, {"string", {"BoxData"}}};
    Append(script, {Board(),
                    {{"cmd", "move"}},
                    Advance(300),
                    Board(),
                    Advance(2700),
                    Board(),
                    prefs,
                    {{"cmd", "log"}},
                    {{"cmd", "move"}},
                    Advance(1000),
                    Board()});
    const Session run = Play(dir, script);
    const auto boards = run.Of("board");
    const auto moves = run.Of("move");
    ASSERT_EQ(boards.size(), 4u);
    ASSERT_EQ(moves.size(), 2u);

    EXPECT_EQ(boards[0]["level"], 1);
    EXPECT_EQ(ShownTiles(boards[0]).size(), 6u) << "the saved board is resumed";
    ASSERT_TRUE(moves[0]["ok"].get<bool>()) << moves[0].dump();
    EXPECT_EQ(moves[0]["tiles"], 4);
    // Before the check runs the crossed tiles stand as they were.
    const std::set<std::tuple<int, int, int>> crossed = {
        {2, 2, 0}, {3, 3, 0}, {3, 2, 1}, {2, 3, 1}};
    EXPECT_EQ(ShownTiles(boards[1]), crossed);

    const json& after = boards[2];
    const auto shown = ShownTiles(after);
    EXPECT_NE(shown, crossed) << "the pictures were dealt again";
    std::multiset<int> pictures;
    std::set<std::pair<int, int>> cells;
    for (const auto& [x, y, picture] : shown) {
        pictures.insert(picture);
        cells.emplace(x, y);
    }
    EXPECT_EQ(pictures, (std::multiset<int>{0, 0, 1, 1})) << "the same pictures";
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}))
        << "on the same cells";
    EXPECT_EQ(after["tiles"], 4);
    EXPECT_EQ(after["selection"], nullptr);
    EXPECT_EQ(after["status"], 1);
    // Each button stands on its cell and shows the picture the logic holds there.
    for (const json& c : after["cells"]) {
        EXPECT_EQ(c["at"], c["cell"]) << c.dump();
    }
    EXPECT_EQ(SavedTiles(run.Of("prefs").at(0)), shown);
    EXPECT_TRUE(run.Of("log").at(0)["entries"].empty()) << run.Of("log").at(0).dump();

    // A pair links now.
    EXPECT_TRUE(moves[1]["ok"].get<bool>()) << moves[1].dump();
    EXPECT_EQ(boards[3]["cells"].size(), 2u);
}
