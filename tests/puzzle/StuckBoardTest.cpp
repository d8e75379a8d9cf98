/*
 * Checks how a full 7 x 12 board is treated when no two of its tiles can be linked, and that a
 * playable or empty board is left alone. The tests start level 21, optionally overwrite its tiles
 * in place with a stuck layout, and trigger the rules through MoveXY or CanAutoRandomPos. The
 * outcome is read from the counters of the screen and from the tiles themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Random.h"
#include "puzzle/BoardFixture.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "support/GameWorld.h"

namespace {

// Sorted, so two boards compare equal when they hold the same pictures equally often, wherever the
// tiles lie.
std::vector<int> Pictures(const std::vector<LLLBox*>& box) {
    std::vector<int> pictures;
    for (const LLLBox* b : box) {
        pictures.push_back(b->_ImgIndex);
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

class StuckBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::InitState(5);
        world.ShowLevel(21);
        // The stuck layout is made for this size and is indexed by tile, so a level of another
        // size has to stop the test here.
        ASSERT_EQ(world.logic()._MaxWidth, 7);
        ASSERT_EQ(world.logic()._MaxHeight, 12);
        ASSERT_EQ(world.logic()._Box.size(), 84u);
    }

    // Lays the level's own tiles out as a full board on which no pair links.
    void MakeStuck() {
        const std::vector<test_board::Tile> layout = test_board::FullUnlinkable7x12();
        std::vector<LLLBox*>& box = world.logic()._Box;
        for (std::size_t i = 0; i < box.size(); ++i) {
            // Only picture and cell change; the tile objects and their picture set stay.
            box[i]->SetValue(box[i]->_BigImgIndex, layout[i].picture, layout[i].x, layout[i].y);
        }
        std::vector<Point*> points;
        ASSERT_FALSE(world.logic().DrawLine(points));
    }

    GameWorld world;
};

// After a move the screen asks the rules whether the board is stuck; a stuck board is
// reshuffled, keeping its pictures, and redrawn until a pair links.
TEST_F(StuckBoard, AMoveThatLeavesNoPairReshufflesAndRedraws) {
    MakeStuck();
    const std::vector<int> before = Pictures(world.logic()._Box);
    // Taken after the level has started, so its own redraws do not count.
    const int redraws = world.screen.redraws;
    world.logic().MoveXY(false);
    EXPECT_EQ(world.screen.stuckShuffles, 1);
    EXPECT_EQ(world.screen.redraws, redraws + 1);
    EXPECT_EQ(Pictures(world.logic()._Box), before);
    std::vector<Point*> points;
    EXPECT_TRUE(world.logic().DrawLine(points));
}

TEST_F(StuckBoard, ABoardWithAPairOrNoTilesIsLeftAsItIs) {
    std::vector<int> cells;
    for (const LLLBox* b : world.logic()._Box) {
        // Packs the cell into one number: X 7, Y 12 becomes 712. Y stays below 100, so different
        // cells never give the same value.
        cells.push_back(b->X * 100 + b->Y);
        cells.push_back(b->_ImgIndex);
    }
    const int redraws = world.screen.redraws;
    // False reports that a pair links, so there was no reason to shuffle.
    EXPECT_FALSE(world.logic().CanAutoRandomPos());
    std::vector<int> after;
    for (const LLLBox* b : world.logic()._Box) {
        after.push_back(b->X * 100 + b->Y);
        after.push_back(b->_ImgIndex);
    }
    EXPECT_EQ(after, cells);
    EXPECT_EQ(world.screen.redraws, redraws);

    world.screen.ClearBoard();
    ASSERT_TRUE(world.logic()._Box.empty());
    const int redrawsEmpty = world.screen.redraws;
    EXPECT_TRUE(world.logic().CanAutoRandomPos());  // nothing links, and nothing to shuffle
    EXPECT_EQ(world.screen.redraws, redrawsEmpty);
}

}  // namespace
