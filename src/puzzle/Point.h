#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/IAstarBox.h"

// One cell of the search grid; X and Y count from 0 over the board and the ring around it.
class Point : public IAstarBox {
  public:
    Point(int x, int y) : X(x), Y(y) {}

    int X = 0;
    int Y = 0;
    int F = 0;
    int G = 0;
    int H = 0;

    Point* parent() const { return parent_; }
    void parent(Point* value) { parent_ = value; }

    bool isObstacle = false;

    int _X() const override { return X; }
    int _Y() const override { return Y; }

    bool CanMove() const { return !isObstacle; }
    // Frees the cell for the next search. The costs stay: every search sets them before use.
    void Reset() {
        isObstacle = false;
        parent_ = nullptr;
    }
    void SetParent(Point* parent, int g);

  private:
    Point* parent_ = nullptr;
};

// The grid of cells, indexed [x, y]. Cells keep their addresses until the grid is rebuilt.
class PointMap {
  public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Point& operator()(int x, int y) { return cells_[static_cast<std::size_t>(x * height_ + y)]; }
    const Point& operator()(int x, int y) const {
        return cells_[static_cast<std::size_t>(x * height_ + y)];
    }

    // A new cell Point(x, y) everywhere.
    void Rebuild(int width, int height);
    void ResetAll();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Point> cells_;
};
