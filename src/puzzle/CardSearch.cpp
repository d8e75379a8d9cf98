#include "puzzle/CardSearch.h"

#include <algorithm>

std::vector<Point*> CardSearch::paths;
std::vector<Point*> CardSearch::otherpath;

namespace {

// Every line of a 7 x 12 board fits, so searches on the usual boards never grow the lists.
constexpr std::size_t kReservedCells = 64;

void Append(std::vector<Point*>& list, Point& cell) {
    if (std::find(list.begin(), list.end(), &cell) == list.end()) {
        list.push_back(&cell);
    }
}

// Every cell of a line is free and each end's neighbour on the line is one of its four
// neighbours, so an end shut in on all four sides has no line.
bool HasFreeNeighbour(const PointMap& map, const Point& cell) {
    const int around[4][2] = {
        {cell.X - 1, cell.Y}, {cell.X, cell.Y - 1}, {cell.X + 1, cell.Y}, {cell.X, cell.Y + 1}};
    for (const auto& n : around) {
        if (map.Contains(n[0], n[1]) && map(n[0], n[1]).CanMove()) {
            return true;
        }
    }
    return false;
}

void PrepareLists() {
    if (CardSearch::paths.capacity() < kReservedCells) {
        CardSearch::paths.reserve(kReservedCells);
        CardSearch::otherpath.reserve(kReservedCells);
    }
}

}  // namespace

const std::vector<Point*>& CardSearch::MulSearch(PointMap& sourceArray, Point& startPoint,
                                                 Point& endPoint, int width, int height) {
    PrepareLists();
    paths.clear();
    if (&startPoint != &endPoint &&
        (!HasFreeNeighbour(sourceArray, startPoint) || !HasFreeNeighbour(sourceArray, endPoint))) {
        otherpath.clear();
        return paths;
    }
    if (NoGuaiDian(sourceArray, startPoint, endPoint)) {
        return paths;
    }
    if (OneGuaiDian(sourceArray, startPoint, endPoint)) {
        return paths;
    }
    TwoGuaiDian(sourceArray, startPoint, endPoint, paths, width, height);
    return paths;
}

bool CardSearch::NoGuaiDian(PointMap& map, const Point& A, const Point& B) {
    if (A.X == B.X) {
        return LinkY(map, A, B);
    }
    if (A.Y == B.Y) {
        return LinkX(map, A, B);
    }
    return false;
}

bool CardSearch::OneGuaiDian(PointMap& map, const Point& A, const Point& B) {
    paths.clear();
    if (A.X == B.X || A.Y == B.Y) {
        return false;
    }
    const Point& c1 = map(A.X, B.Y);
    if (LinkY(map, A, c1) && LinkX(map, c1, B)) {
        return true;
    }
    paths.clear();
    const Point& c2 = map(B.X, A.Y);
    if (LinkX(map, A, c2) && LinkY(map, c2, B)) {
        return true;
    }
    paths.clear();
    return false;
}

bool CardSearch::TwoGuaiDian(PointMap& map, const Point& A, const Point& B,
                             std::vector<Point*>& paths, int W, int H) {
    otherpath.clear();
    paths.clear();
    const auto keepIfShorter = [&]() {
        if (otherpath.empty() || otherpath.size() > paths.size()) {
            otherpath.assign(paths.begin(), paths.end());
        }
    };
    // The candidates are tried in the order they are collected: rows from the top, then columns
    // from the left. Walking does not change which cells are free, so each candidate is walked
    // as soon as it is found.
    for (int i = 0; i < H; ++i) {
        const Point& p1 = map(A.X, i);
        const Point& p2 = map(B.X, i);
        if (!p1.CanMove() || !p2.CanMove()) {
            continue;
        }
        paths.clear();
        if (LinkY(map, A, p1) && LinkX(map, p1, p2) && LinkY(map, p2, B)) {
            keepIfShorter();
        }
    }
    for (int i = 0; i < W; ++i) {
        const Point& p1 = map(i, A.Y);
        const Point& p2 = map(i, B.Y);
        if (!p1.CanMove() || !p2.CanMove()) {
            continue;
        }
        paths.clear();
        if (LinkX(map, A, p1) && LinkY(map, p1, p2) && LinkX(map, p2, B)) {
            keepIfShorter();
        }
    }
    paths.assign(otherpath.begin(), otherpath.end());
    return !paths.empty();
}

bool CardSearch::LinkY(PointMap& map, const Point& S, const Point& E) {
    const int x = S.X;
    const int step = E.Y > S.Y ? 1 : -1;
    for (int y = S.Y; y != E.Y; y += step) {
        Point& cell = map(x, y);
        if (cell.isObstacle) {
            return false;
        }
        Append(paths, cell);
    }
    Append(paths, map(x, E.Y));
    return true;
}

bool CardSearch::LinkX(PointMap& map, const Point& S, const Point& E) {
    const int y = S.Y;
    const int step = E.X > S.X ? 1 : -1;
    for (int x = S.X; x != E.X; x += step) {
        Point& cell = map(x, y);
        if (cell.isObstacle) {
            return false;
        }
        Append(paths, cell);
    }
    Append(paths, map(E.X, y));
    return true;
}
