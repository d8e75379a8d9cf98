#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"

namespace test_board {

struct Tile {
    int x;
    int y;
    int picture;
};

using Cells = std::vector<std::pair<int, int>>;

inline Cells CellsOf(const std::vector<Point*>& points) {
    Cells cells;
    for (const Point* p : points) {
        cells.emplace_back(p->X, p->Y);
    }
    return cells;
}

// A level logic with a board of tiles the test owns (the search does not care where tiles come
// from).
class Board {
  public:
    Board(int width, int height) {
        logic._MaxWidth = static_cast<std::uint8_t>(width);
        logic._MaxHeight = static_cast<std::uint8_t>(height);
    }

    LLLBox* Add(int x, int y, int picture = 0) {
        tiles_.push_back(std::make_unique<LLLBox>());
        LLLBox* box = tiles_.back()->SetValue(1, picture, x, y);
        logic._Box.push_back(box);
        return box;
    }
    void Add(const std::vector<Tile>& tiles) {
        for (const Tile& t : tiles) {
            Add(t.x, t.y, t.picture);
        }
    }
    LLLBox* operator[](std::size_t i) const { return logic._Box[i]; }

    LLLookLogic logic;

  private:
    std::vector<std::unique_ptr<LLLBox>> tiles_;
};

// A full 7 x 12 board with every picture on four tiles and no pair that can be linked: equal
// pictures never touch and never share a side of the board, the only ways a full board links.
inline std::vector<Tile> FullUnlinkable7x12() {
    std::vector<Tile> tiles;
    for (int x = 1; x <= 7; ++x) {
        for (int y = 1; y <= 12; ++y) {
            const int block = (y - 1) / 3;
            const int row = (y - 1) % 3;
            tiles.push_back({x, y, (x - 1 + block) % 7 + 7 * row});
        }
    }
    return tiles;
}

}  // namespace test_board
