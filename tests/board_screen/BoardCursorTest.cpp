#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board_screen/BoardCursor.h"

namespace {

using ui::NavKey;

// Boards drawn as rows of text: a letter is a tile, a dot an empty cell; x and y count from 1.
std::vector<BoardCell> Parse(const std::vector<std::string>& rows) {
    std::vector<BoardCell> out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != '.') {
                out.push_back({static_cast<int>(x) + 1, static_cast<int>(y) + 1});
            }
        }
    }
    return out;
}

TEST(NextTile, KeepsToItsLineSkipsEmptyCellsAndWraps) {
    const std::vector<std::string> board = {
        "a.b.c",  //
        ".....",  //
        "d...e",  //
        "..f..",  //
    };
    const auto tiles = Parse(board);
    const struct {
        BoardCell from;
        NavKey key;
        std::optional<BoardCell> to;
    } cases[] = {
        {{1, 1}, NavKey::Right, BoardCell{3, 1}},  // over the empty cell
        {{5, 1}, NavKey::Right, BoardCell{1, 3}},  // past the row's end, over the empty row
        {{3, 4}, NavKey::Right, BoardCell{1, 1}},  // from the last tile round to the first
        {{1, 1}, NavKey::Left, BoardCell{3, 4}},
        {{1, 3}, NavKey::Left, BoardCell{5, 1}},
        {{1, 1}, NavKey::Down, BoardCell{1, 3}},  // over the empty row
        {{1, 3}, NavKey::Down, BoardCell{3, 4}},  // nothing below in its column: the nearest
        {{3, 4}, NavKey::Down, BoardCell{3, 1}},  // round to the top of its column
        {{3, 4}, NavKey::Up, BoardCell{3, 1}},    // up its column over the empty row
        {{5, 3}, NavKey::Up, BoardCell{5, 1}},
        {{1, 1}, NavKey::Up, BoardCell{1, 3}},  // round to the bottom of its column
        {{3, 1}, NavKey::Up, BoardCell{3, 4}},
        // From an empty cell the same measures apply.
        {{3, 2}, NavKey::Up, BoardCell{3, 1}},
        {{2, 2}, NavKey::Right, BoardCell{1, 3}},
        {{4, 2}, NavKey::Down, BoardCell{5, 3}},  // the nearest below, a column over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " " +
                     ui::NavKeyName(c.key));
        const auto to = NextTile(c.from, c.key, tiles, 5, 4);
        ASSERT_EQ(to.has_value(), c.to.has_value());
        if (to) {
            EXPECT_EQ(to->x, c.to->x);
            EXPECT_EQ(to->y, c.to->y);
        }
    }
    // The last tile has nowhere to go; keys that are no direction go nowhere.
    EXPECT_FALSE(NextTile({2, 2}, NavKey::Left, {{2, 2}}, 5, 4));
    EXPECT_FALSE(NextTile({1, 1}, NavKey::Accept, tiles, 5, 4));
    EXPECT_FALSE(NextTile({1, 1}, NavKey::Up, {}, 5, 4));
}

// However a game thins the board out, the arrows reach every tile from every tile, and so does
// right alone.
TEST(NextTile, EveryTileCanBeReachedOnBoardsThinnedAtRandom) {
    // One board per seed, so a failing round can be drawn again by its seed.
    for (unsigned round = 0; round < 300; ++round) {
        std::mt19937 rng(round);
        const int w = 2 + static_cast<int>(rng() % 9);
        const int h = 2 + static_cast<int>(rng() % 9);
        std::vector<BoardCell> tiles;
        const unsigned keep = 1 + rng() % 100;
        for (int y = 1; y <= h; ++y) {
            for (int x = 1; x <= w; ++x) {
                if (rng() % 100 < keep) {
                    tiles.push_back({x, y});
                }
            }
        }
        if (tiles.size() < 2) {
            continue;
        }
        std::set<std::pair<int, int>> seen{{tiles[0].x, tiles[0].y}};
        std::deque<BoardCell> todo{tiles[0]};
        while (!todo.empty()) {
            const BoardCell at = todo.front();
            todo.pop_front();
            for (const NavKey k : {NavKey::Up, NavKey::Down, NavKey::Left, NavKey::Right}) {
                const auto next = NextTile(at, k, tiles, w, h);
                ASSERT_TRUE(next);
                if (seen.insert({next->x, next->y}).second) {
                    todo.push_back(*next);
                }
            }
        }
        ASSERT_EQ(seen.size(), tiles.size()) << "round " << round << ", " << w << " x " << h;
        BoardCell at = tiles[0];
        for (std::size_t step = 1; step < tiles.size(); ++step) {
            at = *NextTile(at, NavKey::Right, tiles, w, h);
            EXPECT_EQ(at, tiles[step]) << "tiles are listed in reading order";
        }
        EXPECT_EQ(*NextTile(at, NavKey::Right, tiles, w, h), tiles[0]);
    }
}

}  // namespace
