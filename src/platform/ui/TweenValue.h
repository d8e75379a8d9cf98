#pragma once

#include <algorithm>
#include <cmath>

#include "platform/ui/Types.h"

namespace ui {

// The properties a tween or an animation track can drive on its target.
enum class TweenPropType {
    None,
    X,
    Y,
    XY,
    Width,
    Height,
    Size,
    ScaleX,
    ScaleY,
    Scale,
    Rotation,
    Alpha,
    Progress,  // the value of a progress bar
    Color,     // the colour of a shape, image, loader or text
};

// Up to four numbers: a number uses x, a point x and y, a colour x..w as 0-255 channels.
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;

    TweenValue() = default;
    explicit TweenValue(float v) : x(v) {}
    TweenValue(float ax, float ay) : x(ax), y(ay) {}
    TweenValue(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    explicit TweenValue(Vec2 v) : x(v.x), y(v.y) {}
    explicit TweenValue(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

    Vec2 vec2() const { return {x, y}; }
    Color color() const {
        auto ch = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        return {ch(x), ch(y), ch(z), ch(w)};
    }
    TweenValue operator-(const TweenValue& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    bool operator==(const TweenValue& o) const = default;

    static TweenValue Lerp(const TweenValue& a, const TweenValue& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
};

}  // namespace ui
