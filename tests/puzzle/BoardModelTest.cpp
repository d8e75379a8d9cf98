/*
 * Checks the puzzle's tile, its board size presets and the pool that recycles tiles. The tile
 * tests show that picture and cell are set separately from the bomb countdown, and that a reset
 * clears just the countdown. The pool tests rely on that: a tile taken again must carry new values
 * and no old bomb.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ProcessState.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookModel.h"
#include "puzzle/PoolExt.h"

TEST(Tile, ImageNameJoinsSetAndPicture) {
    LLLBox box;
    EXPECT_EQ(box.SetValue(12, 0, 1, 1)->_ImgName(), "12_0");
    EXPECT_EQ(box.SetValue(7, 12, 1, 1)->_ImgName(), "7_12");
}

TEST(Tile, BombFieldsArmAndClearWithoutTouchingPictureOrCell) {
    LLLBox box;
    box.SetValue(3, 5, 2, 6);
    // With an argument this sets both the running countdown and its full length; without one it
    // reads the full length.
    box._MaxTime(100000);
    EXPECT_EQ(box._BomTime, 100000);
    EXPECT_EQ(box._maxtime, 100000);
    EXPECT_EQ(box._MaxTime(), 100000);

    box._BomTime = 4000;  // counted down by the screen
    // Giving the tile a new picture and cell leaves a running countdown alone.
    box.SetValue(4, 6, 3, 7);
    EXPECT_EQ(box._BomTime, 4000);
    EXPECT_EQ(box._maxtime, 100000);

    // Clears the bomb only. The picture and cell checked below are those of the second SetValue.
    box.Reset();
    EXPECT_EQ(box._BomTime, 0);
    EXPECT_EQ(box._maxtime, 0);
    EXPECT_EQ(box._BigImgIndex, 4);
    EXPECT_EQ(box._ImgIndex, 6);
    EXPECT_EQ(box._X(), 3);
    EXPECT_EQ(box._Y(), 7);
    EXPECT_EQ(box._PoolType(), PoolType::LLLBox);
}

TEST(Presets, SizesAndBudgets) {
    struct Expected {
        int width, height, low, high;
    };
    const Expected expected[3] = {{5, 8, 140, 160}, {6, 10, 200, 220}, {7, 12, 260, 280}};
    // A fixed seed makes the draws below the same on every run.
    engine::Random::InitState(42);
    auto presets = LLLookModel::Presets();
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        LLLookModel& model = presets[static_cast<std::size_t>(id)];
        const Expected& e = expected[id];
        EXPECT_EQ(model._ModelID, id);
        EXPECT_EQ(model._MaxWidth, e.width);
        EXPECT_EQ(model._MaxHeight, e.height);
        // The names run against the values: _MinTime holds the upper bound and _MaxTime the lower
        // one, both in seconds.
        EXPECT_EQ(model._MinTime, e.high);
        EXPECT_EQ(model._MaxTime, e.low);
        // The cell count must divide by four: 40, 60 and 84.
        EXPECT_EQ(model._MaxWidth * model._MaxHeight % 4, 0);
        std::set<int> seconds;
        for (int i = 0; i < 2000; ++i) {
            const int budget = model.GetTime();
            EXPECT_EQ(model._AllTime, budget);
            // GetTime returns milliseconds, always a whole number of seconds.
            ASSERT_EQ(budget % 1000, 0);
            seconds.insert(budget / 1000);
        }
        // Twenty whole seconds, between the two bounds.
        EXPECT_EQ(seconds.size(), 20u);
        // From 140 to 160 there are 21 whole seconds, so 20 distinct values mean that one second
        // of the range is not drawn.
        EXPECT_GE(*seconds.begin(), e.low);
        EXPECT_LE(*seconds.rbegin(), e.high);
    }
}

class PooledTiles : public ::testing::Test {
  protected:
    // Starts with empty pools, which the exact CreateCount values below depend on.
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(PooledTiles, TilesFromThePoolNeverCarryAnOldBomb) {
    LLLBox* box = PoolExt::GetLLLBox(2, 3, 4, 5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_ImgName(), "2_3");
    EXPECT_EQ(box->_X(), 4);
    EXPECT_EQ(box->_Y(), 5);
    EXPECT_FALSE(box->_Reseted());
    box->_MaxTime(100000);
    PoolsMgr::Reset(box);
    EXPECT_TRUE(box->_Reseted());

    LLLBox* again = PoolExt::GetLLLBox(9, 1, 1, 1);
    // The same object is handed out again, so anything its reset had left behind would show here.
    EXPECT_EQ(again, box);
    EXPECT_EQ(again->_BomTime, 0);
    EXPECT_EQ(again->_maxtime, 0);
    EXPECT_EQ(again->_ImgName(), "9_1");
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::LLLBox)->CreateCount(), 1);
}

TEST_F(PooledTiles, ReaderTilesAreNewButGoBackToThePool) {
    LLLBox* pooled = PoolExt::GetLLLBox(1, 1, 1, 1);
    PoolsMgr::Reset(pooled);
    LLLBox* read = PoolExt::NewLLLBox();
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, pooled);  // the idle tile is not used
    EXPECT_FALSE(read->_Reseted());
    PoolBase* pool = PoolsMgr::Inst().Find(PoolType::LLLBox);
    // NewLLLBox neither raises the pool's count nor takes the idle tile from its queue.
    EXPECT_EQ(pool->CreateCount(), 1);
    EXPECT_EQ(pool->Queue().size(), 1u);

    PoolsMgr::Reset(read);
    EXPECT_EQ(pool->Queue().size(), 2u);
    // Tiles come back in the order they were returned, the oldest first.
    EXPECT_EQ(PoolExt::GetLLLBox(1, 1, 1, 1), pooled);
    EXPECT_EQ(PoolExt::GetLLLBox(1, 1, 1, 1), read);
}
