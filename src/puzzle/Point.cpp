/*
 * Links search cells to their parents with their costs, and builds and resets the grid that holds
 * them.
 */
#include "puzzle/Point.h"

#include <string>

#include "platform/engine/Log.h"

void Point::SetParent(Point* parent, int g) {
    if (parent != nullptr && parent->isObstacle) {
        engine::Log::Error("parent=" + std::to_string(parent->X) + "," + std::to_string(parent->Y));
    }
    parent_ = parent;
    // H must be set before this call, as it is summed here: g 3 with H 4 gives F 7.
    F = g + H;
    G = g;
}

void PointMap::Rebuild(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    cells_.clear();
    cells_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            // This order matches operator(): with height 5, cell (2, 3) is element 2 * 5 + 3 = 13.
            cells_.emplace_back(x, y);
        }
    }
}

void PointMap::ResetAll() {
    for (Point& cell : cells_) {
        cell.Reset();
    }
}
