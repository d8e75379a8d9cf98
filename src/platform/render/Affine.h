#pragma once

#include <cmath>

namespace render {

// A 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty), the same layout as the
// toolkit's, so that its transforms convert field by field.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    struct Point {
        float x = 0;
        float y = 0;
    };

    Point Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // this after o.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y points down).
    static Affine Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    bool AxisAligned() const {
        return std::abs(b) < 1e-4f && std::abs(c) < 1e-4f && a > 0 && d > 0;
    }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
};

}  // namespace render
