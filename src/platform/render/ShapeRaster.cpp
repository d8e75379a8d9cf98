/*
 * Turns a shape description into pixels by measuring, for each pixel centre, the signed distance
 * to the outline and converting it to coverage. Blur mode fades the fill colour across the
 * outline; otherwise gradient, border and sweep decide the colour and coverage, and a drop shadow
 * may be composited beneath. The padding makes room for blur and shadow while keeping the shape
 * centred in the picture. The hash lets caches look up finished shapes by their description.
 */
#include "platform/render/ShapeRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

std::size_t ShapeSpecHash::operator()(const ShapeSpec& s) const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
        // Multiplication carries changes only towards higher bits, so this folds the high bits
        // back into the low ones that hash tables often use.
        h ^= h >> 29;
    };
    // Equal keys hash alike: -0 is 0.
    auto bits = [](float f) {
        if (f == 0) {
            return std::uint32_t{0};
        }
        std::uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    // Each int goes through 32 bits unsigned first; a negative height would otherwise sign-extend
    // over the width in the upper half.
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.width)) << 32 |
        static_cast<std::uint32_t>(s.height));
    mix(static_cast<std::uint64_t>(bits(s.radius)) << 32 | bits(s.borderWidth));
    mix(static_cast<std::uint64_t>(s.fill.Packed()) << 32 | s.fill2.Packed());
    mix(static_cast<std::uint64_t>(s.border.Packed()) << 32 | s.shadow.Packed());
    mix(static_cast<std::uint64_t>(bits(s.blur)) << 32 | bits(s.shadowBlur));
    mix(static_cast<std::uint64_t>(bits(s.shadowOffsetX)) << 32 | bits(s.shadowOffsetY));
    mix(static_cast<std::uint64_t>(s.gradient) << 1 | (s.ellipse ? 1u : 0u));
    return static_cast<std::size_t>(h);
}

namespace {

// Distance from p to a rounded rectangle of half size (hx, hy) centred at 0; negative inside.
float RoundRectDistance(float px, float py, float hx, float hy, float r) {
    // Folds the point into one quadrant and measures from the corner circle's centre. With hx 10,
    // hy 5, r 2, the point (12, 0) gives qx 4 and qy -3, so the result is 4 + 0 - 2 = 2 pixels
    // outside.
    const float qx = std::abs(px) - hx + r;
    const float qy = std::abs(py) - hy + r;
    const float ox = std::max(qx, 0.f);
    const float oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float EllipseDistance(float px, float py, float hx, float hy) {
    // A first-order approximation, exact enough for edges one pixel wide.
    if (hx <= 0 || hy <= 0) {
        return 1.f;
    }
    // k0 is 1 on the outline, and dividing by k1 turns the excess into pixels. On a circle of
    // radius 10, a point 12 from the centre has k0 1.2 and k1 0.12, giving 2. At the centre k1 is
    // 0, hence the separate result there.
    const float k0 = std::sqrt((px * px) / (hx * hx) + (py * py) / (hy * hy));
    const float k1 = std::sqrt((px * px) / (hx * hx * hx * hx) + (py * py) / (hy * hy * hy * hy));
    return k1 > 0 ? k0 * (k0 - 1.f) / k1 : -std::min(hx, hy);
}

// How much of the pixel at p lies inside the sweep that starts at twelve o'clock and turns
// clockwise through the share sweep of a full turn; the two cut edges are a pixel soft.
float SweepCoverage(float px, float py, float sweep) {
    // A whole shape must leave early, or the soft start edge would show as a seam at twelve
    // o'clock.
    if (sweep >= 1.f) {
        return 1.f;
    }
    constexpr float kTurn = 6.2831853f;
    // With y growing downwards, this order of arguments makes straight up 0 and lets the angle
    // grow clockwise.
    float a = std::atan2(px, -py);
    if (a < 0) {
        a += kTurn;
    }
    const float reach = std::sqrt(px * px + py * py);
    // Angle times radius is arc length in pixels, which keeps the cut equally soft near the centre
    // and at the rim.
    const float end = (sweep * kTurn - a) * reach;
    const float start = a * reach;
    return std::clamp(std::min(end, start) + 0.5f, 0.f, 1.f);
}

std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Needs e0 below e1; both callers ensure it by running only with a positive blur.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

// Blur takes precedence over the drop shadow. The larger offset pads all four sides, so the shape
// stays centred: a shadow blur of 4.5 with offsets 0 and -3 gives 8.
int ShapeSpec::Pad() const {
    if (blur > 0) {
        return static_cast<int>(std::ceil(blur));
    }
    if (shadowBlur > 0 && shadow.a > 0) {
        return static_cast<int>(
            std::ceil(shadowBlur + std::max(std::abs(shadowOffsetX), std::abs(shadowOffsetY))));
    }
    return 0;
}

SDL_Surface* RasterizeShape(const ShapeSpec& desc) {
    const int pad = desc.Pad();
    // Must match the condition in Pad, or the shadow would be drawn without room for it.
    const bool dropShadow = desc.blur <= 0 && desc.shadowBlur > 0 && desc.shadow.a > 0;
    const int w = std::max(1, desc.width + 2 * pad);
    const int h = std::max(1, desc.height + 2 * pad);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    const float hx = static_cast<float>(desc.width) * 0.5f;
    const float hy = static_cast<float>(desc.height) * 0.5f;
    // A radius beyond half the short side would break the distance formula, so oversized values
    // end as a pill or circle.
    const float r = std::clamp(desc.radius, 0.f, std::min(hx, hy));
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, which is in bytes and may exceed the width times four.
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float d = desc.ellipse ? EllipseDistance(px, py, hx, hy)
                                         : RoundRectDistance(px, py, hx, hy, r);
            Rgba c;
            float coverage = 0;
            if (desc.blur > 0) {
                // Fades from full at half the blur inside the outline to nothing at the full blur
                // outside, which is why padding by the blur is enough. A blur of 6 fades from -3
                // to 6.
                coverage = 1.f - SmoothStep(-desc.blur * 0.5f, desc.blur, d);
                c = desc.fill;
            } else {
                coverage = std::clamp(0.5f - d, 0.f, 1.f) * SweepCoverage(px, py, desc.sweep);
                // With a drop shadow, pixels outside the shape must go on, since the shadow may
                // still reach them.
                if (coverage <= 0 && !dropShadow) {
                    row[x] = 0;
                    continue;
                }
                const float t = desc.gradient == GradientDir::Vertical
                                    ? (static_cast<float>(y) + 0.5f) / static_cast<float>(h)
                                : desc.gradient == GradientDir::Horizontal
                                    ? (static_cast<float>(x) + 0.5f) / static_cast<float>(w)
                                    : 0.f;
                c = desc.gradient == GradientDir::None ? desc.fill : Mix(desc.fill, desc.fill2, t);
                if (desc.borderWidth > 0) {
                    // Inside the border band the border colour covers the fill.
                    const float inner = std::clamp(0.5f - (d + desc.borderWidth), 0.f, 1.f);
                    // The outline moved inwards by the border width decides the mix: at width 2, a
                    // pixel at distance -1 is all border and one at -4 all fill.
                    c = Mix(desc.border, c, inner);
                }
            }
            if (dropShadow && coverage < 1.f) {
                // The shape over its shadow, composited here once instead of on every frame.
                const float sd =
                    desc.ellipse
                        ? EllipseDistance(px - desc.shadowOffsetX, py - desc.shadowOffsetY, hx, hy)
                        : RoundRectDistance(px - desc.shadowOffsetX, py - desc.shadowOffsetY, hx,
                                            hy, r);
                // The sweep does not apply here; the shadow is that of the whole shape.
                const float sa = (1.f - SmoothStep(-desc.shadowBlur * 0.5f, desc.shadowBlur, sd)) *
                                 static_cast<float>(desc.shadow.a) / 255.f;
                const float fa = static_cast<float>(c.a) / 255.f * coverage;
                // Source-over for straight alpha: shape and shadow both at 0.5 give 0.75. The zero
                // check that follows protects the division in ch.
                const float outA = fa + sa * (1.f - fa);
                if (outA <= 0.f) {
                    row[x] = 0;
                    continue;
                }
                // Dividing by the combined alpha undoes the weighting. In that example, a shape
                // channel of 200 over a black shadow becomes 100 / 0.75, rounded to 133.
                auto ch = [&](std::uint8_t fc, std::uint8_t scol) {
                    return static_cast<std::uint32_t>(
                        std::lround((fc * fa + scol * sa * (1.f - fa)) / outA));
                };
                row[x] = (static_cast<std::uint32_t>(std::lround(outA * 255.f)) << 24) |
                         (ch(c.r, desc.shadow.r) << 16) | (ch(c.g, desc.shadow.g) << 8) |
                         ch(c.b, desc.shadow.b);
                continue;
            }
            // Coverage scales only the alpha; the colour stays unmultiplied, as straight alpha
            // requires.
            const auto a = static_cast<std::uint8_t>(std::lround(c.a * coverage));
            row[x] = (static_cast<std::uint32_t>(a) << 24) |
                     (static_cast<std::uint32_t>(c.r) << 16) |
                     (static_cast<std::uint32_t>(c.g) << 8) | c.b;
        }
    }
    return s;
}

}  // namespace render
