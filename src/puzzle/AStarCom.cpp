/*
 * Keeps a grid of cells and finds a line between two tiles on it, either through CardSearch or
 * with its own A* search. FindPath sets the whole board up for one search: Init sizes or resets
 * the grid, SetObstacle blocks the tiles and SetStartAndEnd picks the ends. PrepareBoard does the
 * set-up once for many FindPreparedPath calls, which lift and restore just the two ends. Both ways
 * share the grid's obstacle flags, but FindPath doesn't count tiles in occupancy_, so PrepareBoard
 * must run again after it.
 */
#include "puzzle/AStarCom.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "puzzle/CardSearch.h"

namespace {

// A route longer than this means the parent links loop.
constexpr std::size_t kMaxRouteCells = 1000;

bool Holds(const std::vector<Point*>& list, const Point* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

void LogOutside(const IAstarBox* box, int width, int height) {
    engine::Log::Error("tile at " + std::to_string(box->_X()) + "," + std::to_string(box->_Y()) +
                       " lies outside the search grid of " + std::to_string(width) + "x" +
                       std::to_string(height));
}

}  // namespace

AStarCom::AStarCom() {
    surround_.reserve(4);
    _BoxList.reserve(64);
}

bool AStarCom::FindPath(const std::vector<IAstarBox*>& boxs, const IAstarBox* _A,
                        const IAstarBox* _B, int width, int height, std::vector<Point*>& points,
                        bool isAstar) {
    points.clear();
    Init(width, height);
    SetObstacle(boxs, _A, _B);
    SetStartAndEnd(_A, _B);
    if (start == nullptr || end == nullptr) {
        return false;
    }
    if (isAstar) {
        FindPath();
        // A failed walk leaves the cells it collected in _BoxList, so they are dropped before the
        // copy.
        if (!ShowPath()) {
            _BoxList.clear();
        }
        points.assign(_BoxList.begin(), _BoxList.end());
    } else {
        const auto& line = CardSearch::MulSearch(map, *start, *end, _Width, _Height);
        points.assign(line.begin(), line.end());
    }
    return !points.empty();
}

void AStarCom::Init(int width, int height) {
    // One ring cell on each side lets lines run round the outside of the board: 7 by 12 tiles give
    // a 9 by 14 grid.
    const int w = width + 2;
    const int h = height + 2;
    if (map.Width() == w && map.Height() == h) {
        map.ResetAll();
        return;
    }
    map.Rebuild(w, h);
    _Width = map.Width();
    _Height = map.Height();
    const auto cells = static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height);
    open_.reserve(cells);
    closed_.reserve(cells);
    occupancy_.assign(cells, 0);
    _BoxList.reserve(std::max<std::size_t>(cells, 64));
    start = nullptr;
    end = nullptr;
}

Point* AStarCom::CellOf(const IAstarBox* box) {
    if (box == nullptr) {
        return nullptr;
    }
    const int x = box->_X();
    const int y = box->_Y();
    return map.Contains(x, y) ? &map(x, y) : nullptr;
}

void AStarCom::SetObstacle(const std::vector<IAstarBox*>& boxs, const IAstarBox* _A,
                           const IAstarBox* _B) {
    for (const IAstarBox* box : boxs) {
        // The two ends stay free because the searches test their cells too: GetSurroundPoint would
        // not offer a blocked end.
        if (box == _A || box == _B || box == nullptr) {
            continue;
        }
        Point* cell = CellOf(box);
        if (cell == nullptr) {
            LogOutside(box, _Width, _Height);
            continue;
        }
        cell->isObstacle = true;
    }
}

void AStarCom::SetStartAndEnd(const IAstarBox* _A, const IAstarBox* _B) {
    start = CellOf(_A);
    end = CellOf(_B);
    if (_A != nullptr && start == nullptr) {
        LogOutside(_A, _Width, _Height);
    }
    if (_B != nullptr && end == nullptr) {
        LogOutside(_B, _Width, _Height);
    }
}

void AStarCom::FindPath() {
    open_.clear();
    closed_.clear();
    open_.push_back(start);
    while (!open_.empty()) {
        Point* current = GetMinFOfList(open_);
        open_.erase(std::find(open_.begin(), open_.end(), current));
        closed_.push_back(current);
        for (Point* next : GetSurroundPoint(current->X, current->Y)) {
            if (Holds(closed_, next)) {
                continue;
            }
            if (Holds(open_, next)) {
                if (current->G + 1 < next->G) {
                    next->SetParent(current, current->G + 1);
                }
            } else {
                // The parent is set first because GetF takes G from it.
                next->parent(current);
                GetF(*next);
                open_.push_back(next);
            }
        }
        // An open end already has its parent, which is all ShowPath needs. If open_ runs empty
        // instead, end was not reached.
        if (Holds(open_, end)) {
            break;
        }
    }
}

Point* AStarCom::GetMinFOfList(const std::vector<Point*>& list) const {
    Point* best = nullptr;
    for (Point* cell : list) {
        // The test is strict, so among cells of equal F the earliest in the list wins.
        if (best == nullptr || cell->F < best->F) {
            best = cell;
        }
    }
    return best;
}

const std::vector<Point*>& AStarCom::GetSurroundPoint(int x, int y) {
    surround_.clear();
    const int around[4][2] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
    for (const auto& cell : around) {
        if (map.Contains(cell[0], cell[1]) && map(cell[0], cell[1]).CanMove()) {
            surround_.push_back(&map(cell[0], cell[1]));
        }
    }
    return surround_;
}

void AStarCom::GetF(Point& point) const {
    point.G = point.parent() != nullptr ? point.parent()->G + 1 : 0;
    // Columns plus rows never exceed the steps still to go. With a parent G of 2, the cell at 3,1
    // and end at 5,4, G is 3, H is 2 + 3 = 5 and F is 8.
    point.H = std::abs(end->X - point.X) + std::abs(end->Y - point.Y);
    point.F = point.G + point.H;
}

bool AStarCom::ShowPath() {
    _BoxList.clear();
    _BoxList.push_back(end);
    for (Point* cell = end->parent(); cell != start; cell = cell->parent()) {
        // A null parent means the chain broke off before start, as when the search never reached
        // end.
        if (cell == nullptr || _BoxList.size() >= kMaxRouteCells) {
            return false;
        }
        _BoxList.push_back(cell);
    }
    _BoxList.push_back(start);
    return true;
}

void AStarCom::Occupy(Point& cell, int delta) {
    // Cells are numbered column by column: with a _Height of 14, cell 2,3 has index 2 * 14 + 3 =
    // 31.
    int& count = occupancy_[static_cast<std::size_t>(cell.X * _Height + cell.Y)];
    count += delta;
    // Two tiles on one cell count 2, so lifting one of them leaves the cell blocked.
    cell.isObstacle = count > 0;
}

void AStarCom::PrepareBoard(const std::vector<IAstarBox*>& boxs, int width, int height) {
    Init(width, height);
    // Init leaves the old counts in place when the size is unchanged.
    std::fill(occupancy_.begin(), occupancy_.end(), 0);
    for (const IAstarBox* box : boxs) {
        Point* cell = CellOf(box);
        if (cell == nullptr) {
            if (box != nullptr) {
                LogOutside(box, _Width, _Height);
            }
            continue;
        }
        Occupy(*cell, 1);
    }
}

bool AStarCom::FindPreparedPath(const IAstarBox* _A, const IAstarBox* _B,
                                std::vector<Point*>& points) {
    points.clear();
    SetStartAndEnd(_A, _B);
    if (start == nullptr || end == nullptr) {
        return false;
    }
    // Both ends are lifted for the search and put back after it, so the next call again finds
    // every tile standing. The early return above comes before any count has changed.
    Occupy(*start, -1);
    Occupy(*end, -1);
    const auto& line = CardSearch::MulSearch(map, *start, *end, _Width, _Height);
    points.assign(line.begin(), line.end());
    Occupy(*start, 1);
    Occupy(*end, 1);
    return !points.empty();
}
