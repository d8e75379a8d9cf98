/*
 * Checks the two searches that join a pair of tiles, and DrawLine, which looks for a pair that can
 * be joined. GetLinePoint lays the tiles out as obstacles on a grid one cell larger on each side
 * than the board, then runs the corner search, limited to two corners, or the grid search, chosen
 * by its last argument. The corner search lists its line from the first tile to the second, the
 * grid search from the second to the first. Grid cells are reused between searches, and the corner
 * search also writes to the static CardSearch::paths, so several tests search repeatedly on one
 * board to show that leftovers do no harm.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "puzzle/AStarCom.h"
#include "puzzle/BoardFixture.h"
#include "puzzle/CardSearch.h"
#include "puzzle/LLLookLogic.h"

using test_board::Board;
using test_board::Cells;
using test_board::CellsOf;
using test_board::Tile;

namespace {

// One board with the line expected between two of its tiles; a and b are positions in tiles, not
// coordinates.
struct LineCase {
    const char* name;
    std::vector<Tile> tiles;
    std::size_t a;
    std::size_t b;
    Cells expected;  // empty: no line
};

// All on the 5 x 8 board; the ring is column 0 and 6, row 0 and 9.
std::vector<LineCase> CornerCases() {
    // The shortest line wins, and among equals the first one tried. In the row five case, a detour
    // through row 5 or row 7 takes six cells either way, and rows are tried from the top, so row 5
    // is kept. The blocked column has the same tie between columns 2 and 4, and the left one wins.
    return {
        {"NeighboursInOneRow", {{2, 3, 1}, {3, 3, 1}}, 0, 1, {{2, 3}, {3, 3}}},
        {"StraightDownAColumn", {{4, 2, 1}, {4, 5, 1}}, 0, 1, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"RowFiveBeatsRowSevenBecauseRowsGoFromTheTop",
         {{2, 6, 1}, {3, 6, 2}, {4, 6, 3}, {5, 6, 1}},
         0,
         3,
         {{2, 6}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 6}}},
        {"TopRowThroughTheRingAbove",
         {{2, 1, 1}, {3, 1, 2}, {4, 1, 1}, {2, 2, 3}, {3, 2, 4}, {4, 2, 5}},
         0,
         2,
         {{2, 1}, {2, 0}, {3, 0}, {4, 0}, {4, 1}}},
        {"ColumnOneThroughTheRingAtTheLeft",
         {{1, 3, 1}, {1, 4, 2}, {1, 5, 1}, {2, 3, 3}, {2, 4, 4}, {2, 5, 5}},
         0,
         2,
         {{1, 3}, {0, 3}, {0, 4}, {0, 5}, {1, 5}}},
        {"BottomRightCornerThroughTheRingBelow",
         {{5, 8, 1}, {4, 8, 2}, {3, 8, 1}, {5, 7, 3}, {4, 7, 4}, {3, 7, 5}},
         0,
         2,
         {{5, 8}, {5, 9}, {4, 9}, {3, 9}, {3, 8}}},
        {"BothOneCornerLinesOpenLeavesVertically",
         {{2, 2, 1}, {4, 5, 1}},
         0,
         1,
         {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}}},
        {"VerticalCornerBlockedGoesHorizontally",
         {{2, 2, 1}, {4, 5, 1}, {2, 5, 2}},
         0,
         1,
         {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"BlockedColumnTieGoesToTheLeftColumn",
         {{3, 2, 1}, {3, 3, 2}, {3, 5, 1}},
         0,
         2,
         {{3, 2}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}}},
        {"TwoByTwoBlockHasNoCornerLine", {{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}}, 1, 2, {}},
        {"WalledInTile",
         {{1, 1, 1}, {3, 4, 1}, {2, 4, 2}, {4, 4, 3}, {3, 3, 4}, {3, 5, 5}},
         0,
         1,
         {}},
    };
}

}  // namespace

TEST(CornerSearch, LinesFollowTheCandidateOrderAndShortestRule) {
    for (const LineCase& c : CornerCases()) {
        SCOPED_TRACE(c.name);
        Board board(5, 8);
        board.Add(c.tiles);
        std::vector<Point*> points;
        const bool found = board.logic.GetLinePoint(board[c.a], board[c.b], points, false);
        // An empty expected list stands for no line, and then the result must be empty too, with
        // nothing left over from a failed attempt.
        EXPECT_EQ(found, !c.expected.empty());
        EXPECT_EQ(CellsOf(points), c.expected);
        // The shared result list holds the same line.
        EXPECT_EQ(CellsOf(CardSearch::paths), c.expected);
    }
}

TEST(GridSearch, FindsTheThreeCornerRouteAroundTheBlockFromBToA) {
    Board board(5, 8);
    board.Add({{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}});
    std::vector<Point*> points;
    // Earlier searches leave their costs in the cells; the route must not depend on them.
    ASSERT_TRUE(board.logic.GetLinePoint(board[0], board[3], points, true));
    // These searches run between other tiles on the same cells. They also show that GetLinePoint
    // does not compare pictures: the two tiles carry 7 and 9 and still link.
    ASSERT_TRUE(board.logic.GetLinePoint(board[3], board[0], points, true));

    ASSERT_TRUE(board.logic.GetLinePoint(board[1], board[2], points, true));
    // The route turns at (2,7), (2,5) and (4,5). That is three corners, one more than the corner
    // search allows.
    const Cells route{{3, 7}, {2, 7}, {2, 6}, {2, 5}, {3, 5}, {4, 5}, {4, 6}};
    EXPECT_EQ(CellsOf(points), route);
    EXPECT_EQ(CellsOf(board.logic._AStar._BoxList), route);
}

// On an open board the neighbour order decides between routes of equal cost: left before up,
// right before down.
TEST(GridSearch, NeighbourOrderBreaksTies) {
    struct Case {
        Tile a, b;
        Cells route;
    };
    // Read the routes from their end, as they are listed from b to a. From (2,2) the first goes
    // left and then up, the second right and then down; the mirrored routes cost the same.
    const Case cases[] = {
        {{2, 2, 1}, {1, 1, 1}, {{1, 1}, {1, 2}, {2, 2}}},
        {{2, 2, 1}, {3, 3, 1}, {{3, 3}, {3, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Board board(5, 8);
        LLLBox* a = board.Add(c.a.x, c.a.y, c.a.picture);
        LLLBox* b = board.Add(c.b.x, c.b.y, c.b.picture);
        std::vector<Point*> points;
        ASSERT_TRUE(board.logic.GetLinePoint(a, b, points, true));
        EXPECT_EQ(CellsOf(points), c.route);
    }
}

TEST(GridSearch, WalledInTileHasNoRoute) {
    Board board(5, 8);
    board.Add({{1, 1, 1}, {3, 4, 1}, {2, 4, 2}, {4, 4, 3}, {3, 3, 4}, {3, 5, 5}});
    std::vector<Point*> points;
    // The target's four neighbours are tiles, so the search runs out of cells without reaching it.
    EXPECT_FALSE(board.logic.GetLinePoint(board[0], board[1], points, true));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(board.logic._AStar._BoxList.empty());
    // And out of the walled-in cell.
    EXPECT_FALSE(board.logic.GetLinePoint(board[1], board[0], points, true));
}

TEST(GridSearch, NeighboursGiveTwoCellsBackwards) {
    Board board(5, 8);
    board.Add({{2, 2, 1}, {3, 2, 1}});
    std::vector<Point*> points;
    ASSERT_TRUE(board.logic.GetLinePoint(board[0], board[1], points, true));
    EXPECT_EQ(CellsOf(points), (Cells{{3, 2}, {2, 2}}));
}

TEST(SearchGrid, SurvivesBetweenSearchesAndForgetsOldObstacles) {
    Board board(5, 8);
    LLLBox* a = board.Add(1, 4, 1);
    LLLBox* blocker = board.Add(2, 4, 2);
    LLLBox* b = board.Add(3, 4, 1);
    std::vector<Point*> points;
    ASSERT_TRUE(board.logic.GetLinePoint(a, b, points, false));
    // The way round takes (1,4), (1,3), (2,3), (3,3) and (3,4).
    EXPECT_EQ(points.size(), 5u);  // around the blocker
    AStarCom& grid = board.logic._AStar;
    // The address of a cell tells later whether the grid was kept or built again.
    const Point* firstCell = &grid.map(0, 0);
    // The 5 x 8 board plus the ring makes 7 x 10.
    EXPECT_EQ(grid._Width, 7);
    EXPECT_EQ(grid._Height, 10);

    // Taking the tile out of the list is enough: the next search lays out its obstacles from the
    // list again, so the cell must be free by then.
    board.logic._Box.erase(board.logic._Box.begin() + 1);
    ASSERT_TRUE(board.logic.GetLinePoint(a, b, points, false));
    EXPECT_EQ(CellsOf(points), (Cells{{1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(&grid.map(0, 0), firstCell);
    (void)blocker;

    // A new board size rebuilds the grid.
    board.logic._MaxWidth = 7;
    board.logic._MaxHeight = 12;
    ASSERT_TRUE(board.logic.GetLinePoint(a, b, points, false));
    EXPECT_EQ(grid._Width, 9);
    EXPECT_EQ(grid._Height, 14);
}

TEST(SearchGrid, TileOutsideTheGridIsAnErrorNotACrash) {
    Board board(5, 8);
    LLLBox* a = board.Add(1, 1, 1);
    // Column 9 lies beyond the grid, whose columns run from 0 to 6 on this board.
    LLLBox* stray = board.Add(9, 3, 1);
    LLLBox* b = board.Add(2, 1, 1);
    std::vector<Point*> points;
    engine::LogCapture log;
    EXPECT_FALSE(board.logic.GetLinePoint(a, stray, points, false));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(log.Contains("outside the search grid"));
    log.Clear();
    // A stray tile elsewhere does not spoil the search of the others.
    EXPECT_TRUE(board.logic.GetLinePoint(a, b, points, false));
    // The stray tile is reported again, once for this search, and otherwise left out.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST(DrawLine, TakesTheFirstLinkablePairInListOrder) {
    {
        Board board(5, 8);
        board.Add({{1, 1, 1}, {3, 3, 2}, {3, 4, 2}, {5, 1, 1}});
        std::vector<Point*> points;
        // The tiles with picture 2 are neighbours and have a shorter line, but the first tile in
        // the list has a partner it can reach, so its pair is taken.
        ASSERT_TRUE(board.logic.DrawLine(points));
        EXPECT_EQ(CellsOf(points), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    }
    {
        Board board(5, 8);
        board.Add({{3, 4, 2}, {5, 1, 1}, {3, 3, 2}, {1, 1, 1}});
        std::vector<Point*> points;
        ASSERT_TRUE(board.logic.DrawLine(points));
        // From the earlier tile of the list to the later one.
        EXPECT_EQ(CellsOf(points), (Cells{{3, 4}, {3, 3}}));
    }
    {
        // The first pair with equal pictures cannot link, so the next one is taken.
        Board board(5, 8);
        board.Add({{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}, {1, 1, 5}, {1, 2, 5}});
        std::vector<Point*> points;
        ASSERT_TRUE(board.logic.DrawLine(points));
        EXPECT_EQ(CellsOf(points), (Cells{{1, 1}, {1, 2}}));
    }
}

TEST(DrawLine, FalseWhenNothingLinks) {
    std::vector<Point*> points;
    {
        Board board(7, 12);
        // With no free cell on the board, a line can run just between neighbours or round the
        // ring, and this layout offers neither to a matching pair.
        board.Add(test_board::FullUnlinkable7x12());
        EXPECT_FALSE(board.logic.DrawLine(points));
        EXPECT_TRUE(points.empty());
    }
    {
        Board board(5, 8);
        // DrawLine must cope with no tiles, with a single tile and with no matching picture.
        EXPECT_FALSE(board.logic.DrawLine(points));
        board.Add(2, 2, 1);
        EXPECT_FALSE(board.logic.DrawLine(points));
        board.Add(4, 4, 2);  // a different picture
        EXPECT_FALSE(board.logic.DrawLine(points));
    }
}

// DrawLine lays the board out once for all its pairs; it must find exactly what searching each
// pair on its own finds.
TEST(DrawLine, AgreesWithSearchingEachPairOnItsOwn) {
    // The fixed seed repeats the same 300 boards in each run, so a reported round number can be
    // reproduced.
    engine::RandomGenerator random(20261222u);
    int linked = 0;
    for (int round = 0; round < 300; ++round) {
        const int width = round % 2 == 0 ? 5 : 7;
        const int height = round % 2 == 0 ? 8 : 12;
        Board board(width, height);
        const int fill = random.Range(2, 101);  // percent of the cells
        const int pictures = random.Range(2, 12);
        for (int x = 1; x <= width; ++x) {
            for (int y = 1; y <= height; ++y) {
                if (random.Range(0, 100) < fill) {
                    board.Add(x, y, random.Range(0, pictures));
                }
            }
        }
        std::vector<Point*> expected;
        bool expectedFound = false;
        auto& tiles = board.logic._Box;
        // Writing i + 1 < size() keeps an empty board out of the loop; size() - 1 would wrap round
        // to a huge unsigned number. The pairs are tried in DrawLine's order, earlier tile first,
        // because the test expects the same pair and not just some pair.
        for (std::size_t i = 0; i + 1 < tiles.size() && !expectedFound; ++i) {
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                if (tiles[i]->_ImgIndex == tiles[j]->_ImgIndex &&
                    board.logic.GetLinePoint(tiles[i], tiles[j], expected, false)) {
                    expectedFound = true;
                    break;
                }
            }
        }
        // expected holds pointers to cells, so the coordinates are copied out before DrawLine
        // searches the same board again.
        const Cells expectedCells = expectedFound ? CellsOf(expected) : Cells{};
        std::vector<Point*> points;
        ASSERT_EQ(board.logic.DrawLine(points), expectedFound) << "round " << round;
        ASSERT_EQ(CellsOf(points), expectedCells) << "round " << round;
        linked += expectedFound ? 1 : 0;
    }
    // Both outcomes were exercised.
    EXPECT_GT(linked, 30);
    EXPECT_LT(linked, 300);
}

TEST(PointCell, ResetKeepsCostsAndObstacleParentIsLogged) {
    Point cell(1, 1);
    cell.F = 7;
    cell.G = 3;
    cell.H = 4;
    Point wall(3, 4);
    wall.isObstacle = true;
    engine::LogCapture log;
    // F is worked out again as G + H, 5 + 4 = 9, and the old 7 is dropped. An obstacle as parent
    // is logged but still set.
    cell.SetParent(&wall, 5);
    EXPECT_EQ(cell.parent(), &wall);
    EXPECT_EQ(cell.G, 5);
    EXPECT_EQ(cell.F, 9);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Entries()[0].text, "parent=3,4");

    cell.isObstacle = true;
    // Reset frees the cell and drops its parent but leaves F, G and H, so a search must not rely
    // on finding zero costs.
    cell.Reset();
    EXPECT_TRUE(cell.CanMove());
    EXPECT_EQ(cell.parent(), nullptr);
    EXPECT_EQ(cell.F, 9);
    EXPECT_EQ(cell.G, 5);
    EXPECT_EQ(cell.H, 4);
}

// The corner search gives up at once on an end shut in on all four sides; on every pair it must
// give what its three steps give when run in full.
TEST(CornerSearch, EarlyExitMatchesTheFullSteps) {
    engine::RandomGenerator random(9u);
    int shutIn = 0;
    for (int round = 0; round < 60; ++round) {
        Board board(7, 12);
        // At least 40 percent of the cells are filled on average, so tiles shut in on four sides
        // do turn up.
        const int fill = random.Range(40, 101);
        for (int x = 1; x <= 7; ++x) {
            for (int y = 1; y <= 12; ++y) {
                if (random.Range(0, 100) < fill) {
                    board.Add(x, y, random.Range(0, 6));
                }
            }
        }
        auto& tiles = board.logic._Box;
        AStarCom& grid = board.logic._AStar;
        std::vector<Point*> points;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                // This call also sets the grid's obstacles, start and end for the pair, and the
                // direct calls below rely on that.
                const bool found = board.logic.GetLinePoint(tiles[i], tiles[j], points, false);
                // GetLinePoint has left its own line in the shared list. It must go first, or the
                // comparison could match the old line and not the one the steps find now.
                CardSearch::paths.clear();
                // The steps run in order of corners, none, one, then two, and the first success
                // stops the chain, as a line with fewer corners comes first.
                const bool full =
                    CardSearch::NoGuaiDian(grid.map, *grid.start, *grid.end) ||
                    CardSearch::OneGuaiDian(grid.map, *grid.start, *grid.end) ||
                    CardSearch::TwoGuaiDian(grid.map, *grid.start, *grid.end, CardSearch::paths,
                                            grid._Width, grid._Height);
                ASSERT_EQ(found, full) << "round " << round;
                ASSERT_EQ(CellsOf(points), full ? CellsOf(CardSearch::paths) : Cells{});
                // This counts the pairs without a line, so the check at the end proves that the
                // failing outcome was compared as well.
                shutIn += !found ? 1 : 0;
            }
        }
    }
    EXPECT_GT(shutIn, 0);
}
