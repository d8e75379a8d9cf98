#pragma once

#include <vector>

#include "puzzle/Point.h"

// The corner search, the rule of the game: a straight line, one corner, or two corners, the
// shortest two-corner line winning. Lines may use the ring cells of the grid but nothing beyond.
//
// The result lists are shared by every corner search in the program and are refilled by each
// one; read a result before searching again.
class CardSearch {
  public:
    static std::vector<Point*> paths;
    // The best two-corner line found so far during one search.
    static std::vector<Point*> otherpath;

    // width and height are the grid's, ring included. Returns paths, empty when no line exists.
    static const std::vector<Point*>& MulSearch(PointMap& sourceArray, Point& startPoint,
                                                Point& endPoint, int width, int height);

    static bool NoGuaiDian(PointMap& map, const Point& A, const Point& B);
    // When both one-corner lines are open, the one that leaves A vertically is taken.
    static bool OneGuaiDian(PointMap& map, const Point& A, const Point& B);
    // The walks append to the shared list, so the list handed in is paths itself.
    static bool TwoGuaiDian(PointMap& map, const Point& A, const Point& B,
                            std::vector<Point*>& paths, int W, int H);

    // Walk from S along its row (LinkX) or column (LinkY) to E's column or row, appending each
    // cell to paths once. Every cell but the last is tested; the walk fails at an obstacle and
    // leaves what it appended.
    static bool LinkX(PointMap& map, const Point& S, const Point& E);
    static bool LinkY(PointMap& map, const Point& S, const Point& E);
};
