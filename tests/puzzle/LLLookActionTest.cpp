/*
 * Exercises the rules by which the board shifts after a link. Change picks a direction from the
 * level's row and the running count n, moves the tiles in place, reorders the list it is given and
 * adds one to n. Since n belongs to the LLLookAction object, the tests either share one object to
 * show the count carrying over or take a fresh one to start at zero. Expected positions are read
 * through tile pointers copied before the shift.
 */
#include <gtest/gtest.h>

#include "puzzle/BoardFixture.h"
#include "puzzle/LLLookAction.h"

using test_board::Board;
using test_board::Cells;
using test_board::Tile;

namespace {

Cells CellsOfBoard(const std::vector<LLLBox*>& boxes) {
    Cells cells;
    for (const LLLBox* b : boxes) {
        cells.emplace_back(b->X, b->Y);
    }
    return cells;
}

// Where a lone tile in the middle of a 5 x 8 board ends up tells the direction of a shift.
LLLKAction DirectionOfNextChange(LLLookAction& action, int level) {
    // From (3,4) the four shifts end at (3,8), (3,1), (1,4) and (5,4), so no two directions can be
    // confused. A call makes exactly one Change, so it also moves the action's count on by one.
    Board board(5, 8);
    board.Add(3, 4, 0);
    const bool shifted = action.Change(level, board.logic._Box, 5, 8);
    const LLLBox* box = board[0];
    if (!shifted) {
        EXPECT_EQ(box->X, 3);
        EXPECT_EQ(box->Y, 4);
        return LLLKAction::NONE;
    }
    if (box->Y == 8)
        return LLLKAction::DOWN;
    if (box->Y == 1)
        return LLLKAction::UP;
    if (box->X == 1)
        return LLLKAction::LEFT;
    if (box->X == 5)
        return LLLKAction::RIGHT;
    ADD_FAILURE() << "the tile did not reach an edge";
    return LLLKAction::NONE;
}

}  // namespace

TEST(ShiftRules, BombLevels) {
    LLLookAction action;
    for (int level = 1; level <= 48; ++level) {
        // The rules repeat after 16 levels: levels 3, 9, 11 and 15 have bombs, and so do 19, 25,
        // 27 and 31. The loop covers three full rounds.
        const int row = (level - 1) % 16;
        const bool bomb = row == 2 || row == 8 || row == 10 || row == 14;
        EXPECT_EQ(action.isBomModel(level), bomb) << "level " << level;
    }
    // A damaged level number still lands on a row.
    EXPECT_FALSE(action.isBomModel(0));   // row 15
    EXPECT_TRUE(action.isBomModel(-13));  // row 2
}

TEST(ShiftRules, DirectionsFollowTheRowWithTheCountCarriedOver) {
    using A = LLLKAction;
    struct Case {
        int level;
        int n;
        std::vector<A> directions;
    };
    // The count picks the entry in the row's list, wrapping at its end: level 6 has four
    // directions, so n = 5 gives entry 1, LEFT. Level 22 falls on the same row as level 6, and 17
    // on the same row as 1.
    const Case cases[] = {
        {6, 0, {A::DOWN, A::LEFT, A::UP, A::RIGHT, A::DOWN}},
        {6, 5, {A::LEFT, A::UP}},
        {8, 0, {A::UP, A::DOWN, A::UP}},
        {16, 2, {A::DOWN, A::RIGHT, A::UP}},
        {2, 7, {A::DOWN, A::DOWN}},
        {5, 3, {A::UP}},
        {12, 0, {A::LEFT}},
        {14, 0, {A::RIGHT}},
        {22, 1, {A::LEFT}},
        {1, 0, {A::NONE}},
        {3, 0, {A::NONE}},
        {4, 0, {A::NONE}},
        {7, 0, {A::NONE}},
        {10, 0, {A::NONE}},
        {13, 0, {A::NONE}},
        {17, 0, {A::NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " n " + std::to_string(c.n));
        LLLookAction action;
        action.n = c.n;
        for (A expected : c.directions) {
            EXPECT_EQ(DirectionOfNextChange(action, c.level), expected);
        }
        // The count rises on levels without a shift too, which the NONE cases prove.
        EXPECT_EQ(action.n, c.n + static_cast<int>(c.directions.size()));
    }
}

TEST(ShiftRules, CountRunsOnAcrossLevels) {
    LLLookAction action;
    EXPECT_EQ(DirectionOfNextChange(action, 1), LLLKAction::NONE);
    EXPECT_EQ(DirectionOfNextChange(action, 3), LLLKAction::NONE);
    // Two links made on earlier levels: level 6 starts at its third direction.
    EXPECT_EQ(DirectionOfNextChange(action, 6), LLLKAction::UP);
}

TEST(ShiftRules, ChangeOnAnEmptyListIsFalseButCounts) {
    LLLookAction action;
    std::vector<LLLBox*> empty;
    // Level 2 has a shift rule and level 1 has none; with no tiles both report false, and both
    // calls count.
    EXPECT_FALSE(action.Change(2, empty, 5, 8));
    EXPECT_FALSE(action.Change(1, empty, 5, 8));
    EXPECT_EQ(action.n, 2);
}

TEST(ShiftRules, DownPacksColumnsAndLeavesTheListInDownOrder) {
    Board board(5, 8);
    board.Add(std::vector<Tile>{
        {2, 2, 0}, {1, 8, 1}, {2, 5, 2}, {4, 1, 3}, {2, 4, 4}, {4, 7, 5}, {5, 8, 6}});
    LLLookAction action;
    auto& box = board.logic._Box;
    // Change reorders the list itself, so this copy of the pointers is what still ties a tile to
    // the order it was added in.
    const std::vector<LLLBox*> before(box.begin(), box.end());
    ASSERT_TRUE(action.Change(2, box, 5, 8));
    // Bottom rows first, right to left within a row, by the cells held before the shift.
    const std::vector<LLLBox*> order{before[6], before[1], before[5], before[2],
                                     before[4], before[0], before[3]};
    // The order is that of the old cells: (5,8), (1,8), (4,7), (2,5), (2,4), (2,2), (4,1). In
    // column 2 the tiles from rows 5, 4 and 2 land on rows 8, 7 and 6.
    EXPECT_EQ(box, order);
    EXPECT_EQ(CellsOfBoard(before),
              (Cells{{2, 6}, {1, 8}, {2, 8}, {4, 7}, {2, 7}, {4, 8}, {5, 8}}));
}

TEST(ShiftRules, EachShiftPacksAgainstItsEdgeKeepingOrder) {
    struct Case {
        const char* name;
        int level;
        Cells after;  // in the order the tiles were added
    };
    // Two rows and a column with gaps: (1,2) (3,2) (5,2) in row 2, (3,5) (3,7) in column 3.
    const std::vector<Tile> tiles{{1, 2, 0}, {3, 2, 1}, {5, 2, 2}, {3, 5, 3}, {3, 7, 4}};
    const Case cases[] = {
        {"Down", 2, {{1, 8}, {3, 6}, {5, 8}, {3, 7}, {3, 8}}},
        {"Up", 5, {{1, 1}, {3, 1}, {5, 1}, {3, 2}, {3, 3}}},
        {"Left", 12, {{1, 2}, {2, 2}, {3, 2}, {1, 5}, {1, 7}}},
        {"Right", 14, {{3, 2}, {4, 2}, {5, 2}, {5, 5}, {5, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(5, 8);
        board.Add(tiles);
        const std::vector<LLLBox*> before(board.logic._Box.begin(), board.logic._Box.end());
        LLLookAction action;
        ASSERT_TRUE(action.Change(c.level, board.logic._Box, 5, 8));
        EXPECT_EQ(CellsOfBoard(before), c.after);

        // Packed already: nothing moves, and it still counts as a shift.
        LLLookAction again;
        // True reports that a shift rule was applied, not that a tile changed its cell.
        ASSERT_TRUE(again.Change(c.level, board.logic._Box, 5, 8));
        EXPECT_EQ(CellsOfBoard(before), c.after);
    }
}

TEST(ShiftRules, ComparisonsUseColumnAndRowKeys) {
    LLLBox a;
    LLLBox b;
    // The last two arguments are column and row: a stands at (2,9) and b at (3,1), so the column
    // order and the row order disagree and a mixed-up key would show.
    a.SetValue(1, 0, 2, 9);
    b.SetValue(1, 0, 3, 1);
    EXPECT_LT(LLLookAction::LeftSelect(&a, &b), 0);  // left column first
    EXPECT_GT(LLLookAction::RightSelect(&a, &b), 0);
    EXPECT_GT(LLLookAction::UpSelect(&a, &b), 0);  // top row first
    EXPECT_LT(LLLookAction::DownSelect(&a, &b), 0);
    EXPECT_EQ(LLLookAction::LeftSelect(&a, &a), 0);
    EXPECT_TRUE(LLLookAction::FindBox({&a, &b}, 3, 1));
    EXPECT_FALSE(LLLookAction::FindBox({&a, &b}, 1, 3));
}
