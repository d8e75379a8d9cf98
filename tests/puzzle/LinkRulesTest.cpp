// The rules decide a link, the life of a tile and what a redraw does to a countdown; the board
// screens only ask and draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "support/GameWorld.h"

namespace {

class LinkRules : public ::testing::Test {
  protected:
    void SetUp() override { engine::Random::InitState(11); }

    // The first pair of tiles in board order with a line between them whose pictures are equal
    // (same) or differ.
    std::pair<LLLBox*, LLLBox*> LinkablePair(bool same) {
        LLLookLogic& logic = world.logic();
        std::vector<Point*> points;
        for (LLLBox* a : logic._Box) {
            for (LLLBox* b : logic._Box) {
                if (a != b && (a->_ImgIndex == b->_ImgIndex) == same &&
                    logic.GetLinePoint(a, b, points, false)) {
                    return {a, b};
                }
            }
        }
        return {nullptr, nullptr};
    }

    GameWorld world;
};

// Called directly, the link refuses every move a player could not make, and changes nothing.
TEST_F(LinkRules, CanLLLRefusesWhatIsNoLink) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    const auto [a, differs] = LinkablePair(false);
    ASSERT_NE(differs, nullptr);
    LLLBox offBoard;
    offBoard.SetValue(a->_BigImgIndex, a->_ImgIndex, 0, 0);
    struct Case {
        const char* what;
        LLLBox* first;
        LLLBox* second;
    };
    const Case cases[] = {
        {"different pictures with a line", a, differs},
        {"the same tile twice", a, a},
        {"a tile that is not on the board", a, &offBoard},
        {"no tile", a, nullptr},
    };
    const std::string saved = PlayerPrefsMgr::GetString(Keys::BoxData);
    const std::size_t count = logic._Box.size();
    for (const Case& c : cases) {
        std::vector<Point*> points;
        EXPECT_FALSE(logic.CanLLL(c.first, c.second, points, false)) << c.what;
        EXPECT_TRUE(points.empty()) << c.what;
        EXPECT_EQ(logic._Box.size(), count) << c.what;
        EXPECT_EQ(logic._StarNum, 0) << c.what;
        EXPECT_EQ(logic._Status, LLKStatus::None) << c.what;
        EXPECT_FALSE(a->_Reseted()) << c.what;
    }
    EXPECT_EQ(PlayerPrefsMgr::GetString(Keys::BoxData), saved);
    EXPECT_FALSE(LLLookLogic::SamePicture(a, differs));
    EXPECT_FALSE(LLLookLogic::SamePicture(a, nullptr));
    EXPECT_TRUE(LLLookLogic::SamePicture(a, &offBoard));
}

// The rules give the tiles that leave play back to the pool: a linked pair at once, the bomb
// tool's tiles after the screen has burst them.
TEST_F(LinkRules, TilesThatLeavePlayGoBackToThePool) {
    world.ShowLevel(2);
    LLLookLogic& logic = world.logic();
    const auto [a, b] = LinkablePair(true);
    ASSERT_NE(b, nullptr);
    a->_MaxTime(100000);
    std::vector<Point*> points;
    ASSERT_TRUE(logic.CanLLL(a, b, points, false));
    EXPECT_TRUE(a->_Reseted());
    EXPECT_TRUE(b->_Reseted());
    EXPECT_EQ(a->_maxtime, 0);  // a countdown on it has ended

    logic.Bom();
    ASSERT_FALSE(world.screen.bombedTiles.empty());
    EXPECT_TRUE(world.screen.bombedStillInPlay);
    for (const LLLBox* t : world.screen.bombedTiles) {
        EXPECT_TRUE(t->_Reseted());
    }
}

// A redraw ends the countdown of the tiles it draws again (a reshuffle's), and a newly dealt
// board keeps its bomb.
TEST_F(LinkRules, AReshuffleEndsTheBombCountdownANewBoardKeepsIt) {
    world.ShowLevel(3);
    LLLookLogic& logic = world.logic();
    ASSERT_TRUE(logic._Action.isBomModel(3));
    const auto armed = [&logic] {
        int n = 0;
        for (const LLLBox* t : logic._Box) {
            n += t->_BomTime > 0 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(armed(), 1);
    EXPECT_TRUE(world.screen.bom.Active());
    logic.RandomPos(false);
    EXPECT_EQ(armed(), 0);
    world.screen.UpdateBar(logic._CurTime, logic._AllTime);
    EXPECT_FALSE(world.screen.bom.Active());
}

}  // namespace
