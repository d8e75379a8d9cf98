/*
 * Starts levels through GameWorld and checks how a board gets into the "BoxData" text and back out
 * of it, and how a new board is dealt. A stored text that passes ParseBox is resumed with its
 * clock, stars and background; a damaged one is logged as one error and replaced by a new deal.
 * Stored values must be in PlayerPrefsMgr before ShowLevel, which is where they are read. The
 * dealing tests depend on two shared inputs, the engine's random seed and the game time, so they
 * set both before they compare boards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameWorld.h"

namespace {

// Writes one tile with its members in the order BoxJson uses. The tests compare whole texts, so
// another order or an added space would fail them even though the JSON meant the same.
std::string Tile(int big, int img, int x, int y, int bom = 0, int max = 0) {
    return "{\"_BigImgIndex\":" + std::to_string(big) + ",\"_ImgIndex\":" + std::to_string(img) +
           ",\"X\":" + std::to_string(x) + ",\"Y\":" + std::to_string(y) +
           ",\"_BomTime\":" + std::to_string(bom) + ",\"_maxtime\":" + std::to_string(max) + "}";
}

// Twelve tiles of set 7 in the lower left of a 5 x 8 board, one of them an armed bomb.
std::string TwelveTiles() {
    // Pictures come from i / 2, so 0 to 5 appear twice each and the board passes the check for odd
    // pictures. For i = 5 the tile has picture 2, X = 1 + 5 % 4 = 2 and Y = 6 + 5 / 4 = 7, and it
    // is the bomb, with 42000 left of 100000.
    std::string s = "{\"target\":[";
    for (int i = 0; i < 12; ++i) {
        if (i > 0) {
            s += ",";
        }
        s += Tile(7, i / 2, 1 + i % 4, 6 + i / 4, i == 5 ? 42000 : 0, i == 5 ? 100000 : 0);
    }
    return s + "]}";
}

class SavedBoardTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Random::InitState(5); }

    // Stores a saved board with its clock, stars and background, then starts level 2 (5 x 8).
    void StartWith(const std::string& boxData) {
        // Builds the world if there is none yet. Otherwise it would be built by the ShowLevel call
        // below, between storing the values and reading them.
        world();
        PlayerPrefsMgr::SetString("BoxData", boxData);
        PlayerPrefsMgr::SetInt("BoxMaxTime", 150000);
        PlayerPrefsMgr::SetInt("BoxCurTime", 61000);
        PlayerPrefsMgr::SetInt("StarNum", 33);
        PlayerPrefsMgr::SetInt("BgID", 4);
        world().ShowLevel(2);
    }

    // A new run of the game; the previous one is gone first.
    GameWorld& Fresh() {
        // The assignment alone would construct the new world while the old one still lived, and
        // the old destructor would then run after the new constructor. The reset keeps the two
        // runs apart.
        world_.reset();
        world_ = std::make_unique<GameWorld>();
        return *world_;
    }
    // A test that needs only one run can call this straight away; the first call builds the world
    // and later calls return the same one until Fresh() replaces it.
    GameWorld& world() { return world_ ? *world_ : Fresh(); }

    std::unique_ptr<GameWorld> world_;
};

TEST_F(SavedBoardTest, TheSavedTextIsExactlyTheStoredForm) {
    LLLBox a;
    a.SetValue(9, 3, 1, 2);
    LLLBox b;
    b.SetValue(12, 0, 5, 8);
    b._MaxTime(100000);
    // The writer puts down a negative time as it stands. Only the reader objects: ParseBox refuses
    // a board with such a tile, as the bad-board cases below show.
    b._BomTime = -16;
    EXPECT_EQ(LLLookLogic::BoxJson({&a}),
              "{\"target\":[{\"_BigImgIndex\":9,\"_ImgIndex\":3,\"X\":1,\"Y\":2,\"_BomTime\":0,"
              "\"_maxtime\":0}]}");
    EXPECT_EQ(LLLookLogic::BoxJson({&a, &b}),
              "{\"target\":[" + Tile(9, 3, 1, 2) + "," + Tile(12, 0, 5, 8, -16, 100000) + "]}");
    EXPECT_EQ(LLLookLogic::BoxJson({}), "{\"target\":[]}");
}

TEST_F(SavedBoardTest, TheSavedTextIsTheListWrappersTextAndReadsBack) {
    world().ShowLevel(3);
    LLLookLogic& logic = world().logic();
    // Copies the list but not the tiles, so the two changes below are made on the tiles of the
    // running board.
    std::vector<LLLBox*> box = logic._Box;
    // The largest 32-bit int, to show that both time members survive writing and reading at the
    // top of their range.
    box.front()->_BomTime = 2147483647;
    box.back()->_maxtime = 2147483647;
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, box.size()}) {
        const std::vector<LLLBox*> part(box.begin(), box.begin() + static_cast<long>(n));
        const std::string text = LLLookLogic::BoxJson(part);
        EXPECT_EQ(text, LLLookLogic::BoxJsonByWrapper(part)) << n;
        std::vector<LLLookLogic::SavedTile> tiles;
        std::string why;
        // One tile alone is refused because its picture then occurs an odd number of times. The
        // empty list and the full board are both accepted, so the result is expected to be true
        // except for n = 1.
        ASSERT_EQ(LLLookLogic::ParseBox(text, 5, 8, tiles, why), n != 1) << why;
        if (n == box.size()) {
            ASSERT_EQ(tiles.size(), n);
            EXPECT_EQ(tiles.front().bomTime, box.front()->_BomTime);
            EXPECT_EQ(tiles.back().maxTime, 2147483647);
            EXPECT_EQ(tiles[7].x, box[7]->X);
            EXPECT_EQ(tiles[7].img, box[7]->_ImgIndex);
        }
    }
}

TEST_F(SavedBoardTest, AValidSavedBoardIsResumedAsItWas) {
    engine::LogCapture log;
    StartWith(TwelveTiles());
    LLLookLogic& logic = world().logic();
    // Comparing the text again covers every saved member of the tiles and also their order in
    // _Box, which has to stay the order of the saved list.
    EXPECT_EQ(LLLookLogic::BoxJson(logic._Box), TwelveTiles());
    EXPECT_EQ(logic._AllTime, 150000);
    EXPECT_EQ(logic._CurTime, 61000);
    EXPECT_EQ(logic._StarNum, 33);
    EXPECT_EQ(logic._BgID, 4);
    EXPECT_EQ(logic._BigImg, 7);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // The resumed bomb is the one the screen counts down.
    ASSERT_NE(world().screen.bom.Tile(), nullptr);
    EXPECT_EQ(world().screen.bom.Tile()->_maxtime, 100000);
}

// The accepted ranges include both ends: X from 1 to 5 and Y from 1 to 8 on this board, sets from
// 1 to kPictureSets, pictures from 0 to kPicturesPerSet - 1. The two pairs use the four corner
// cells, and both tiles of a pair share a picture so that the count stays even.
TEST_F(SavedBoardTest, TilesOnTheEdgesOfTheBoardAndOfThePictureSetsAreKept) {
    constexpr int kLastSet = LLLBox::kPictureSets;
    constexpr int kLastPicture = LLLBox::kPicturesPerSet - 1;
    for (const std::string& pair :
         {Tile(1, 0, 1, 1) + "," + Tile(1, 0, 5, 8),
          Tile(kLastSet, kLastPicture, 5, 1) + "," + Tile(kLastSet, kLastPicture, 1, 8)}) {
        std::vector<LLLookLogic::SavedTile> tiles;
        std::string why;
        EXPECT_TRUE(LLLookLogic::ParseBox("{\"target\":[" + pair + "]}", 5, 8, tiles, why))
            << pair << ": " << why;
        EXPECT_EQ(tiles.size(), 2u);
    }
}

TEST_F(SavedBoardTest, AnUnusableSavedBoardGivesANewBoardAndOneError) {
    // A pair that is valid by itself. In the cases that add tiles to it, the added ones are the
    // only reason for the refusal.
    const std::string t = Tile(7, 0, 1, 1) + "," + Tile(7, 0, 2, 1);
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The last column is a piece of the expected log text. It ties a case to its own check, so a
    // board refused for some other reason does not pass. The faulty tiles are paired where needed:
    // picture 21 comes twice, or the odd count could be what is reported.
    const Case cases[] = {
        {"not JSON", "{\"target\":[{\"_BigImgIndex\":7", "not valid JSON"},
        {"not JSON at all", "garbage", "not valid JSON"},
        {"no target", "{\"box\":[" + t + "]}", "\"target\""},
        {"target not a list", "{\"target\":{}}", "\"target\""},
        {"a list", "[" + t + "]", "not an object"},
        {"tile not an object", "{\"target\":[1,2]}", "object"},
        {"text member",
         "{\"target\":[" + t +
             ",{\"_BigImgIndex\":7,\"_ImgIndex\":\"1\",\"X\":3,"
             "\"Y\":1,\"_BomTime\":0,\"_maxtime\":0}]}",
         "_ImgIndex"},
        {"fraction",
         "{\"target\":[{\"_BigImgIndex\":7,\"_ImgIndex\":0,\"X\":1.5,\"Y\":1,"
         "\"_BomTime\":0,\"_maxtime\":0}," +
             Tile(7, 0, 2, 1) + "]}",
         "\"X\""},
        {"missing member",
         "{\"target\":[{\"_BigImgIndex\":7,\"_ImgIndex\":0,\"X\":1,"
         "\"_BomTime\":0,\"_maxtime\":0}," +
             Tile(7, 0, 2, 1) + "]}",
         "\"Y\""},
        {"huge number",
         "{\"target\":[" + t +
             ",{\"_BigImgIndex\":7,\"_ImgIndex\":1,\"X\":3,"
             "\"Y\":1,\"_BomTime\":99999999999,\"_maxtime\":0}," +
             Tile(7, 1, 4, 1) + "]}",
         "_BomTime"},
        {"X 0 (ring)", "{\"target\":[" + Tile(7, 0, 0, 1) + "," + Tile(7, 0, 2, 1) + "]}",
         "outside"},
        {"Y 0 (ring)", "{\"target\":[" + Tile(7, 0, 1, 0) + "," + Tile(7, 0, 2, 1) + "]}",
         "outside"},
        {"negative", "{\"target\":[" + Tile(7, 0, -3, 1) + "," + Tile(7, 0, 2, 1) + "]}",
         "outside"},
        {"X 6 (ring of 5 x 8)", "{\"target\":[" + Tile(7, 0, 6, 1) + "," + Tile(7, 0, 2, 1) + "]}",
         "outside"},
        {"X 7 (7 x 12 board)", "{\"target\":[" + Tile(7, 0, 7, 1) + "," + Tile(7, 0, 2, 1) + "]}",
         "outside"},
        {"Y 9", "{\"target\":[" + Tile(7, 0, 1, 9) + "," + Tile(7, 0, 2, 1) + "]}", "outside"},
        {"shared cell", "{\"target\":[" + Tile(7, 0, 2, 1) + "," + Tile(7, 0, 2, 1) + "]}",
         "share"},
        {"odd picture", "{\"target\":[" + t + "," + Tile(7, 1, 3, 1) + "]}", "odd"},
        {"picture set 999",
         "{\"target\":[" + t + "," + Tile(999, 1, 3, 1) + "," + Tile(999, 1, 4, 1) + "]}",
         "no theme"},
        {"picture set 0", "{\"target\":[" + Tile(0, 0, 1, 1) + "," + Tile(0, 0, 2, 1) + "]}",
         "no theme"},
        {"picture -7",
         "{\"target\":[" + t + "," + Tile(7, -7, 3, 1) + "," + Tile(7, -7, 4, 1) + "]}",
         "no theme"},
        {"picture 21",
         "{\"target\":[" + t + "," + Tile(7, 21, 3, 1) + "," + Tile(7, 21, 4, 1) + "]}",
         "no theme"},
        {"negative bomb time",
         "{\"target\":[" + t + "," + Tile(7, 1, 3, 1, -16, 100000) + "," + Tile(7, 1, 4, 1) + "]}",
         "negative bomb"},
        {"negative bomb length",
         "{\"target\":[" + t + "," + Tile(7, 1, 3, 1, 0, -5) + "," + Tile(7, 1, 4, 1) + "]}",
         "negative bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case, so that neither a board already in memory nor the previous
        // case's new deal can stand in for the stored text.
        GameWorld& fresh = Fresh();
        PlayerPrefsMgr::SetString("BoxData", c.text);
        PlayerPrefsMgr::SetInt("StarNum", 33);
        engine::LogCapture log;
        fresh.ShowLevel(2);
        LLLookLogic& logic = fresh.logic();
        // The count is exact: a board with a fault must not be reported once per tile or once per
        // check.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_TRUE(log.Contains("BoxData"));
        // A full 5 x 8 board. Keeping the good tiles of a damaged text would give a smaller
        // number, and the 33 stored stars must go together with the board they were earned on.
        EXPECT_EQ(logic._Box.size(), 40u);
        EXPECT_EQ(logic._StarNum, 0);
        // The new board has been saved over the damaged one.
        EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), LLLookLogic::BoxJson(logic._Box));
    }
}

TEST_F(SavedBoardTest, AnEmptySavedBoardIsNoBoardWithoutAnError) {
    // The list without tiles parses without complaint, so it is the missing tiles, not a parse
    // error, that lead to a new deal of 40.
    for (const char* text : {"", "{\"target\":[]}"}) {
        GameWorld& fresh = Fresh();
        PlayerPrefsMgr::SetString("BoxData", text);
        engine::LogCapture log;
        fresh.ShowLevel(2);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << text;
        EXPECT_EQ(fresh.logic()._Box.size(), 40u) << text;
    }
}

TEST_F(SavedBoardTest, ARestartIgnoresTheSavedBoard) {
    StartWith(TwelveTiles());
    // The restart follows a resumed board on purpose: its twelve tiles, 33 stars and 61000 on the
    // clock must all go, while picture set 7 and background 4 stay. The clock starts full, with
    // _CurTime equal to _AllTime.
    world().ctrl->ReStart();
    LLLookLogic& logic = world().logic();
    EXPECT_EQ(logic._Box.size(), 40u);
    EXPECT_EQ(logic._StarNum, 0);
    EXPECT_EQ(logic._BigImg, 7);
    EXPECT_EQ(logic._BgID, 4);
    EXPECT_NE(logic._AllTime, 0);
    EXPECT_EQ(logic._CurTime, logic._AllTime);
}

TEST_F(SavedBoardTest, ANewBoardIsDealtInTheFixedOrderAndCanBeLinked) {
    world().ShowLevel(2);
    LLLookLogic& logic = world().logic();
    ASSERT_EQ(logic._Box.size(), 40u);
    // The list starts at cell (5, 8) and ends at (5, 7), so it is not sorted by cell. Shuffle keys
    // are drawn in list order, so a change of this order would change which picture a seed puts on
    // which cell.
    EXPECT_EQ(logic._Box.front()->X, 5);
    EXPECT_EQ(logic._Box.front()->Y, 8);
    EXPECT_EQ(logic._Box.back()->X, 5);
    EXPECT_EQ(logic._Box.back()->Y, 7);
    std::vector<int> perPicture(10, 0);
    for (const LLLBox* b : logic._Box) {
        ASSERT_GE(b->_ImgIndex, 0);
        ASSERT_LT(b->_ImgIndex, 10);
        ++perPicture[static_cast<std::size_t>(b->_ImgIndex)];
        EXPECT_EQ(b->_BomTime, 0);
    }
    // 40 cells shared by 10 pictures give 4 tiles of each, an even number, so the pictures can be
    // cleared in pairs.
    EXPECT_EQ(perPicture, std::vector<int>(10, 4));
    std::vector<Point*> points;
    EXPECT_TRUE(logic.DrawLine(points));
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), LLLookLogic::BoxJson(logic._Box));
}

TEST_F(SavedBoardTest, TiedShuffleKeysKeepTheirListOrder) {
    // Forty to 84 keys drawn from 10 000 tie often. Tied pictures keep their list order, so a
    // seed deals the same board whatever sort the standard library has.
    world().ShowLevel(2);
    LLLookLogic& logic = world().logic();
    int checked = 0;
    for (int frame = 0; frame < 2000 && checked < 12; ++frame) {
        // One more frame changes the game time and with it the salt, so each pass looks at a new
        // set of keys.
        world().Run(16);
        // A copy, so drawing the keys in advance leaves the shared generator as RandomPos will
        // find it. The forecast holds only while RandomPos reseeds with the same salt and draws
        // one key per tile from the same range in list order.
        engine::RandomGenerator replay = engine::Random::Shared();
        replay.Reseed(LLLookLogic::ShuffleSalt(logic._Lv, Tesk::Time::TimeMgr::MsTime()));
        std::vector<std::pair<int, int>> keyed;
        for (const LLLBox* b : logic._Box) {
            keyed.emplace_back(replay.Range(0, 10000), b->_ImgIndex);
        }
        bool tie = false;
        for (std::size_t i = 0; i < keyed.size() && !tie; ++i) {
            for (std::size_t j = i + 1; j < keyed.size() && !tie; ++j) {
                // A tie between equal pictures cannot be seen in the result, so only ties between
                // different pictures count. With 40 keys there are 780 pairs, 720 of them with
                // different pictures, and each ties about once in 10 000: roughly 7 frames in 100
                // are usable.
                tie = keyed[i].first == keyed[j].first && keyed[i].second != keyed[j].second;
            }
        }
        if (!tie) {
            continue;
        }
        // With keys 5, 3, 5 on pictures 0, 1, 2 the order becomes 1, 0, 2: the two fives keep
        // their places relative to each other. An unstable sort might also give 1, 2, 0.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        logic.RandomPos(false);
        std::vector<int> expected;
        std::vector<int> dealt;
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            expected.push_back(keyed[i].second);
            dealt.push_back(logic._Box[i]->_ImgIndex);
        }
        EXPECT_EQ(dealt, expected) << "at " << Tesk::Time::TimeMgr::MsTime() << " ms";
        ++checked;
    }
    // Without this the test would pass if the frame limit ran out before a tie had been compared.
    EXPECT_EQ(checked, 12);
}

// The pictures by cell and the armed cell of a dealt board, for comparing deals.
struct Deal {
    std::vector<std::tuple<int, int, int>> pictures;
    // Cells count from 1, so (0, 0) can only mean that no tile is armed.
    std::pair<int, int> bomb{0, 0};
    bool operator==(const Deal& o) const { return pictures == o.pictures && bomb == o.bomb; }
};

Deal DealOf(const LLLookLogic& logic) {
    Deal d;
    for (const LLLBox* b : logic._Box) {
        d.pictures.emplace_back(b->X, b->Y, b->_ImgIndex);
        if (b->_maxtime > 0) {
            d.bomb = {b->X, b->Y};
        }
    }
    // Sorting by cell makes two deals equal when the boards look the same, whatever order their
    // lists have.
    std::sort(d.pictures.begin(), d.pictures.end());
    return d;
}

TEST_F(SavedBoardTest, TheSeedDecidesTheDealAndTheBombWhateverTheGameTime) {
    // Level 3 is a bomb level on the 5 x 8 board. Every run reaches the deal at the same game
    // time, so only the seed can tell the deals apart.
    auto dealWith = [this](std::uint32_t seed, int lv) {
        Fresh();
        world().Run(2000);
        // Seeded after the frames have run and right before the deal, so draws made during those
        // frames cannot shift the result.
        engine::Random::Shared().Seed(seed);
        world().ShowLevel(lv);
        return DealOf(world().logic());
    };
    std::vector<Deal> deals;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        deals.push_back(dealWith(seed, 3));
        EXPECT_NE(deals.back().bomb, std::make_pair(0, 0)) << "seed " << seed;
        // Compares the newest deal with the earlier ones, so after five seeds each pair has been
        // compared once.
        for (std::size_t i = 0; i + 1 < deals.size(); ++i) {
            EXPECT_FALSE(deals[i] == deals.back()) << "seeds " << i + 1 << " and " << seed;
        }
    }
    std::vector<std::pair<int, int>> bombs;
    for (const Deal& d : deals) {
        bombs.push_back(d.bomb);
    }
    std::sort(bombs.begin(), bombs.end());
    // Some seeds may share a bomb cell by chance, so two different cells among the five are
    // enough. The list is sorted first because unique removes only neighbouring duplicates.
    EXPECT_GT(std::unique(bombs.begin(), bombs.end()) - bombs.begin(), 1)
        << "the bomb sat on one cell for five seeds";
    EXPECT_TRUE(dealWith(3, 3) == deals[2]) << "the same seed dealt another board";
    // Two levels of one board size (5 x 8) dealt from one seed are two deals, not one layout.
    EXPECT_FALSE(dealWith(3, 2) == dealWith(3, 5));
}

TEST_F(SavedBoardTest, TheSameSeedDealsTheSameBoardOnlyAtTheSameGameTime) {
    // The game time still salts the deal: a replay must give every input at its frame.
    auto dealAt = [this](std::int64_t ms) {
        Fresh();
        world().Run(ms);
        engine::Random::Shared().Seed(9);
        world().ShowLevel(2);
        return DealOf(world().logic());
    };
    const Deal first = dealAt(2000);
    EXPECT_TRUE(dealAt(2000) == first);
    // 2016 is one 16 ms frame later than 2000, with the same seed and level. One late frame in a
    // replay is therefore enough to get another board.
    EXPECT_FALSE(dealAt(2016) == first);
}

}  // namespace
