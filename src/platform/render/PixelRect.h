/*
 * Does the arithmetic for half-open pixel rectangles, where one without area covers nothing
 * wherever its coordinates lie: it intersects nothing, is contained in every rectangle, adds
 * nothing to a union and equals any other empty one.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace render {

// A rectangle of output pixels, [x0, x1) x [y0, y1); empty when either side has no length.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    std::int64_t Area() const {
        return Empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
    }
    bool Intersects(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Contains(const PixelRect& o) const {
        return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    // Rectangles that lie apart give crossed edges: [0, 2) and [5, 9) give x0 = 5 and x1 = 2, so
    // test Empty() before using Width() or Height().
    PixelRect Intersection(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect Union(const PixelRect& o) const {
        if (Empty()) {
            return o;
        }
        if (o.Empty()) {
            return *this;
        }
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool operator==(const PixelRect& o) const {
        return (Empty() && o.Empty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
    }
};

}  // namespace render
