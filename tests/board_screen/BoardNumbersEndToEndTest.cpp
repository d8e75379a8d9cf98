// The numbers of a level play a player can see or hear, each at its edge, through the whole
// program in this process: the low-time warning, the bomb tile's seconds, the stars' pause before
// they fly, the burst sizes, the hint's pulse and the first look at the tasks after the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "board_screen/LLLookWnd.h"
#include "foundation/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/render/Effects.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/GButton.h"
#include "puzzle/LLLBox.h"
#include "support/GameSession.h"
#include "support/SavedTiles.h"

namespace {

using nlohmann::json;
using testsupport::GameSession;

bool Playing(GameSession& s, const std::string& path, const std::string& animation) {
    const json playing = s.Object(path).value("playing", json::array());
    return std::find(playing.begin(), playing.end(), animation) != playing.end();
}

int AlarmPlays() {
    const engine::AudioClipPtr alarm = SoundManager::GetClipData("警报");
    if (!alarm) {
        ADD_FAILURE() << "no alarm sound";
        return 0;
    }
    const auto& plays = engine::Audio::Null()->OneShots();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                          [&](const auto& p) { return p.path == alarm->Path(); }));
}

// Runs the level clock until at most `left` ms remain; the ms that then remain.
int RunClockTo(GameSession& s, int left) {
    const int now = s.Send({{"cmd", "board"}})["time_left"];
    if (now > left) {
        s.Advance(now - left);
    }
    return s.Send({{"cmd", "board"}})["time_left"];
}

// The button of the armed tile, or none.
ui::GButton* BombButton() {
    for (ui::GButton* b : LLLookWnd::Current()->BoxComs()) {
        if (const LLLBox* t = LLLookWnd::TileOf(b); t != nullptr && t->_BomTime > 0) {
            return b;
        }
    }
    return nullptr;
}

// The live effects drawn from one definition ("BoxBom", "Bom"), by their scale.
std::vector<float> EffectScales(const std::string& name) {
    std::vector<float> out;
    for (const render::EffectHandle& e : render::Effects::Live()) {
        const std::string& n = e->effect().def().name;
        const bool named =
            n == name || (n.size() > name.size() && n.compare(n.size() - name.size() - 1,
                                                              std::string::npos, "/" + name) == 0);
        if (named && e->active() && !e->destroyed()) {
            out.push_back(e->effect().scale());
        }
    }
    return out;
}

// Cell and picture of each tile on screen.
std::set<std::tuple<int, int, std::string>> Shown(GameSession& s) {
    std::set<std::tuple<int, int, std::string>> out;
    const json board = s.Send({{"cmd", "board"}});
    for (const json& c : board["cells"]) {
        out.emplace(c["x"].get<int>(), c["y"].get<int>(), c["picture"].get<std::string>());
    }
    return out;
}

std::vector<json> StarPlaces(GameSession& s) {
    std::vector<json> out;
    const json tree =
        s.Send({{"cmd", "tree"}, {"path", "GameWnd/root/stars"}, {"depth", 1}})["tree"];
    for (const json& star : tree.value("children", json::array())) {
        if (star.value("visible", false)) {
            out.push_back(star["xy"]);
        }
    }
    return out;
}

}  // namespace

// Below a fifth of the level's time the bar shows the seconds left, its warning plays and the
// alarm sounds; above it, none of them.
TEST(BoardNumbers, TheLowTimeWarningStartsBelowAFifthOfTheLevelsTime) {
    GameSession s("numbers-low-time");
    s.StartLevel(1);
    s.Send({{"cmd", "move"}});  // the clock runs from the first link
    const int all = s.Send({{"cmd", "board"}})["time_all"];
    const int fifth = all / 5;
    // Three seconds just above the fifth: time for an alarm that was due to sound.
    ASSERT_GT(RunClockTo(s, fifth + 3'300), fifth + 3'000);
    engine::Audio::Null()->ClearOneShots();
    s.Advance(3'000);
    ASSERT_GT(s.Send({{"cmd", "board"}})["time_left"].get<int>(), fifth);
    EXPECT_EQ(s.Object("GameWnd/bar/descLab").value("text", ""), "");
    EXPECT_FALSE(Playing(s, "GameWnd", "djs"));
    EXPECT_EQ(AlarmPlays(), 0);

    const int below = RunClockTo(s, fifth - 200);
    ASSERT_LT(below, fifth);
    EXPECT_EQ(s.Object("GameWnd/bar/descLab").value("text", ""),
              std::to_string(below / 1000) + "s");
    EXPECT_TRUE(Playing(s, "GameWnd", "djs"));
    s.Advance(5'000);
    EXPECT_GE(AlarmPlays(), 1);
    EXPECT_TRUE(Playing(s, "GameWnd", "djs"));
}

// The armed tile shows its seconds only from 9 down to 0, and goes off below 0.
TEST(BoardNumbers, TheBombTileShowsItsSecondsFromNineDown) {
    GameSession s("numbers-bomb");
    s.StartLevel(3);  // level 3 arms one tile
    s.Send({{"cmd", "move"}});
    ui::GButton* bomb = BombButton();
    ASSERT_NE(bomb, nullptr);
    const std::string unarmed = bomb->title();
    struct Row {
        int left;  // ms on the tile's countdown
        std::string shown;
    };
    const Row rows[] = {{10'100, unarmed}, {9'900, "9"}, {9'050, "9"}, {8'950, "8"},
                        {1'050, "1"},      {950, "0"},   {50, "0"}};
    for (const Row& r : rows) {
        const int now = LLLookWnd::TileOf(bomb)->_BomTime;
        s.Advance(now - r.left);
        const int left = LLLookWnd::TileOf(bomb)->_BomTime;
        SCOPED_TRACE(testing::Message() << left << " ms left");
        ASSERT_NEAR(left, r.left, 16);
        EXPECT_EQ(bomb->title(), r.shown);
    }
    EXPECT_FALSE(s.IsOpen("ContinueWnd"));
    s.Advance(500);
    EXPECT_TRUE(s.IsOpen("ContinueWnd")) << "gone off";
}

// A link that leaves no pair that can link has the board dealt again: 0.5 s after it where no tile
// moves, 0.7 s after it where the tiles slide, once their slide is over. The saved board holds one
// pair side by side and, beside it, four tiles crossed (A B over B A) that stay crossed whether
// the tiles stay or slide down or up.
TEST(BoardNumbers, AStuckBoardIsDealtAgainOnceItsTilesHaveSettled) {
    struct Row {
        int level;
        int checkMs;
    };
    const Row rows[] = {{1, 500}, {2, 700}};  // level 2 slides its tiles down
    const std::string tiles =
        testsupport::SavedTiles({{2, 6, 0}, {3, 7, 0}, {3, 6, 1}, {2, 7, 1}, {2, 8, 2}, {3, 8, 2}});
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        GameSession s("numbers-stuck");
        s.StartLevel(r.level, {{"BoxData", tiles}, {"BoxMaxTime", 120000}, {"BoxCurTime", 120000}});
        ASSERT_EQ(s.Send({{"cmd", "board"}})["cells"].size(), 6u) << "the saved board";
        const json move = s.Send({{"cmd", "move"}});
        ASSERT_TRUE(move["ok"].get<bool>()) << move.dump();
        const auto crossed = Shown(s);
        ASSERT_EQ(crossed.size(), 4u);
        s.Advance(r.checkMs - 60);
        EXPECT_EQ(Shown(s), crossed) << "not yet looked at";
        s.Advance(120);
        const auto dealt = Shown(s);
        EXPECT_NE(dealt, crossed);
        std::set<std::pair<int, int>> cells;
        std::set<std::pair<int, int>> crossedCells;
        for (const auto& [x, y, picture] : dealt) {
            cells.emplace(x, y);
        }
        for (const auto& [x, y, picture] : crossed) {
            crossedCells.emplace(x, y);
        }
        EXPECT_EQ(cells, crossedCells) << "dealt again on the same cells";
    }
}

// A link's stars wait where they were laid for 0.7 s, then set off towards the counter.
TEST(BoardNumbers, TheStarsOfALinkRestForSevenTenthsOfASecond) {
    GameSession s("numbers-stars");
    s.StartLevel(1);
    s.Send({{"cmd", "move"}});
    const std::vector<json> laid = StarPlaces(s);
    ASSERT_FALSE(laid.empty());
    s.Advance(650);
    EXPECT_EQ(StarPlaces(s), laid);
    s.Advance(100);
    const std::vector<json> flying = StarPlaces(s);
    ASSERT_EQ(flying.size(), laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        EXPECT_NE(flying[i], laid[i]) << "star " << i;
    }
}

// Each tile of a link bursts at size 60; each tile the bomb tool takes, at size 80.
TEST(BoardNumbers, ALinkedTileBurstsSmallerThanABombedOne) {
    GameSession s("numbers-bursts");
    s.StartLevel(1, {{"Bom_Num", 1}});
    s.Send({{"cmd", "move"}});
    s.Advance(16);
    EXPECT_EQ(EffectScales("BoxBom"), (std::vector<float>{60, 60}));
    s.Advance(2000);
    const int tiles = s.Send({{"cmd", "board"}})["tiles"];
    ASSERT_TRUE(s.Tap("GameWnd/bomBtn")["ok"].get<bool>());
    s.Advance(16);
    const int gone = tiles - s.Send({{"cmd", "board"}})["tiles"].get<int>();
    ASSERT_GT(gone, 0);
    EXPECT_EQ(EffectScales("Bom"), std::vector<float>(static_cast<std::size_t>(gone), 80));
}

// The hint pulses its two tiles down to 0.6 of their size in a quarter of a second and back.
TEST(BoardNumbers, TheHintPulsesItsTwoTilesToSixTenths) {
    GameSession s("numbers-hint");
    s.StartLevel(1, {{"Tip_Num", 1}});
    ASSERT_TRUE(s.Tap("GameWnd/tipbtn")["ok"].get<bool>());
    auto scales = [] {
        std::vector<float> out;
        for (const ui::GButton* b : LLLookWnd::Current()->BoxComs()) {
            if (b->scaleX() != 1) {
                out.push_back(b->scaleX());
            }
        }
        return out;
    };
    s.Advance(240);  // 15 frames: 0.24 s of the quarter second
    const std::vector<float> low = scales();
    ASSERT_EQ(low.size(), 2u);
    for (const float v : low) {
        EXPECT_NEAR(v, 0.6f + 0.4f * 0.01f / 0.25f, 0.005f);
    }
    for (const ui::GButton* b : LLLookWnd::Current()->BoxComs()) {
        EXPECT_EQ(b->scaleY(), b->scaleX()) << "both ways alike";
    }
    s.Advance(256);
    for (const float v : scales()) {
        EXPECT_NEAR(v, 1.0f, 0.05f) << "back near full size";
    }
}

// A task that reached its target before the game started is announced at the first look at the
// tasks, 10 s in.
TEST(BoardNumbers, TheTasksAreFirstLookedAtTenSecondsAfterTheStart) {
    // The task table, as the game reads it.
    json done;
    {
        GameSession look("numbers-task-table");
        look.Advance(100);
        const json answer = look.Send({{"cmd", "tasks"}});
        for (const json& t : answer["achievements"]) {
            if (t["type"] != "ONLINE_TIME") {
                done = t;
                break;
            }
        }
    }
    ASSERT_FALSE(done.is_null());
    const json stored = {{"keys", {done["id"]}},
                         {"values",
                          {{{"_ID", done["id"]},
                            {"_Parms", done["target"]},
                            {"_Sum", 0},
                            {"_Claimed", false},
                            {"_Time", 0}}}}};
    GameSession s("numbers-task-first-look");
    s.Send({{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"Task", stored.dump()}}}});
    s.Advance(9'900);
    EXPECT_FALSE(s.IsOpen("TipWnd"));
    s.Advance(200);
    EXPECT_TRUE(s.IsOpen("TipWnd"));
}
