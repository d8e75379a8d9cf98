#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/Types.h"

// Pixel geometry of the board in the tile layer's coordinates. Cells count from 1; column 0 and
// row 0 (and one past the last) are the ring a link may run through.
struct BoardGeometry {
    // Gap between neighbouring cells, and the offset of column 1 and row 1, per size class.
    static constexpr std::array<std::uint8_t, 3> kDiffPx{5, 4, 4};
    static constexpr std::array<std::uint8_t, 3> kDiffBPx{10, 14, 8};

    int model = 0;
    int single = 0;  // cell size (tile width)
    int width = 0;   // board size in cells
    int height = 0;
    // Where the cells are drawn moved as a whole (the tutorial's small boards are centred).
    int offsetX = 0;
    int offsetY = 0;

    static int Clamp(int m) { return m < 0 ? 0 : (m > 2 ? 2 : m); }
    int Diff() const { return single + kDiffPx[static_cast<std::size_t>(Clamp(model))]; }
    // Left edge of column x, top edge of row y.
    int X(int x) const {
        return (x - 1) * Diff() + kDiffBPx[static_cast<std::size_t>(Clamp(model))] + offsetX;
    }
    int Y(int y) const {
        return (y - 1) * Diff() + kDiffBPx[static_cast<std::size_t>(Clamp(model))] + offsetY;
    }
    int Half() const { return single / 2; }

    // Where a link's line passes a cell: its centre inside the board; in the ring half a
    // half-cell closer to the board than the ring cell's centre.
    ui::Vec2 LinePoint(int cx, int cy) const {
        const int h = Half();
        int dx = h;
        if (cx == width + 1) {
            dx = static_cast<int>(h * 0.5);
        } else if (cx == 0) {
            dx = static_cast<int>(h * 1.5);
        }
        int dy = h;
        if (cy == 0) {
            dy = static_cast<int>(h * 1.5);
        } else if (cy == height + 1) {
            dy = static_cast<int>(h * 0.5);
        }
        return {static_cast<float>(X(cx) + dx), static_cast<float>(Y(cy) + dy)};
    }

    // Length of one step of a link from (ax, ay) to (bx, by), neighbours: a full pitch, or three
    // quarters of it when either end lies in the ring in the step's direction.
    float StepLength(int ax, int ay, int bx, int by) const {
        const bool vertical = ax == bx;
        bool ring = false;
        if (vertical) {
            ring = ay == 0 || by == 0 || ay == height + 1 || by == height + 1;
        } else {
            ring = ax == 0 || bx == 0 || ax == width + 1 || bx == width + 1;
        }
        return static_cast<float>(Diff()) * (ring ? 0.75f : 1.0f);
    }
};
