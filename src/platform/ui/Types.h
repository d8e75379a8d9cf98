#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2() = default;
    Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2& o) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const Rect& o) const = default;
};

// Colours are 8-bit RGBA, written in data as "#rrggbb" or "#aarrggbb".
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Color& o) const = default;
    static Color White() { return {255, 255, 255, 255}; }
    static Color Black() { return {0, 0, 0, 255}; }
    // "#rrggbb", "#aarrggbb" (also without '#'); nothing for anything else.
    static std::optional<Color> Parse(std::string_view text);
    // 0xAARRGGBB, the order of the renderer's 32-bit pixels.
    std::uint32_t Packed() const {
        return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | b;
    }
};

// A 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // this ∘ o: first o, then this.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // A degenerate transform (a zero scale) has no inverse; it maps everything far away so that
    // nothing hits an object scaled to nothing.
    std::optional<Affine2D> Inverse() const;

    static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y points down).
    static Affine2D Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // No rotation, skew or mirroring: a picture drawn with it stays an upright rectangle.
    bool AxisAligned() const {
        return std::abs(b) < 1e-4f && std::abs(c) < 1e-4f && a > 0 && d > 0;
    }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
};

}  // namespace ui
