/*
 * Checks the boards the tutorial hands out and the line each one is built to teach. GetGuilde
 * takes the step by reference and moves it on as it deals, so the order of calls decides which
 * board comes next. The last test links the middle pair of each board with the searches used in
 * play. Process state is reset around each test because the tile pool is reached through a
 * singleton and its create count would carry over.
 */
#include <gtest/gtest.h>

#include "app/ProcessState.h"
#include "foundation/PoolsMgr.h"
#include "puzzle/BoardFixture.h"
#include "puzzle/LLKGuideMgr.h"
#include "puzzle/LLLookLogic.h"

using test_board::Cells;
using test_board::CellsOf;

namespace {

class TutorialBoards : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

struct Placed {
    int x, y, picture;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> Placement(const std::vector<LLLBox*>& boxes) {
    std::vector<Placed> placed;
    for (const LLLBox* b : boxes) {
        EXPECT_EQ(b->_BigImgIndex, 1);
        placed.push_back({b->X, b->Y, b->_ImgIndex});
    }
    return placed;
}

}  // namespace

TEST_F(TutorialBoards, NotInTheTutorialGivesNothingAndKeepsTheStep) {
    LLKGuideMgr guide;
    int step = 1;
    EXPECT_TRUE(guide.GetGuilde(false, step).empty());
    EXPECT_EQ(step, 1);
}

TEST_F(TutorialBoards, ThreeBoardsThenNothing) {
    const std::vector<Placed> boards[3] = {
        {{3, 5, 4}, {3, 6, 5}, {5, 6, 5}, {5, 7, 7}},
        {{3, 6, 8}, {2, 6, 7}, {5, 6, 7}, {4, 6, 3}},
        {{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}},
    };
    LLKGuideMgr guide;
    int step = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Placement(guide.GetGuilde(true, step)), boards[i]);
        EXPECT_EQ(step, i + 1);
    }
    // The closing call deals no board but still moves the step on, from 3 to 4.
    EXPECT_TRUE(guide.GetGuilde(true, step).empty());
    EXPECT_EQ(step, 4);
    // The tiles came from the pool.
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::LLLBox)->CreateCount(), 12);
}

TEST_F(TutorialBoards, EachBoardTeachesItsLine) {
    LLLookLogic logic;
    logic._MaxWidth = 5;
    logic._MaxHeight = 8;
    std::vector<Point*> points;
    auto take = [&]() {
        const auto& board = logic._GuideMgr.GetGuilde(true, logic._Step);
        logic._Box.assign(board.begin(), board.end());
    };

    // Tiles 1 and 2 are the matching pair on all three boards. Here nothing stands between them,
    // so the line is straight.
    take();
    ASSERT_TRUE(logic.GetLinePoint(logic._Box[1], logic._Box[2], points, false));
    EXPECT_EQ(CellsOf(points), (Cells{{3, 6}, {4, 6}, {5, 6}}));

    take();
    ASSERT_TRUE(logic.GetLinePoint(logic._Box[1], logic._Box[2], points, false));
    EXPECT_EQ(CellsOf(points), (Cells{{2, 6}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 6}}));

    // The pair at (4,6) and (3,7) needs three corners, so the corner search and DrawLine fail and
    // the grid search, chosen by the last argument, gets through.
    take();
    EXPECT_FALSE(logic.GetLinePoint(logic._Box[1], logic._Box[2], points, false));
    EXPECT_FALSE(logic.DrawLine(points));
    ASSERT_TRUE(logic.GetLinePoint(logic._Box[1], logic._Box[2], points, true));
    EXPECT_EQ(CellsOf(points), (Cells{{3, 7}, {2, 7}, {2, 6}, {2, 5}, {3, 5}, {4, 5}, {4, 6}}));
}
