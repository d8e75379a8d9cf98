#pragma once

// A sprite's coverage mask blended in one colour onto a row of the window's pixels (opaque, the
// alpha byte unused): over the pixel by the coverage times the colour's alpha, or added to it and
// held at white. Pixels the sprite does not reach are left as they are, alpha byte and all.

#include <cstdint>

namespace render {

struct SpriteTint {
    unsigned r = 0, g = 0, b = 0, a = 0;
    bool additive = false;
};

// The rule for one pixel: mask byte m over (or added to) d.
inline void BlendMaskPixel(std::uint8_t m, const SpriteTint& t, std::uint32_t& d) {
    const unsigned a = m * t.a / 255u;
    if (a == 0) {
        return;
    }
    unsigned dr = (d >> 16) & 0xffu;
    unsigned dg = (d >> 8) & 0xffu;
    unsigned db = d & 0xffu;
    if (t.additive) {
        dr = dr + t.r * a / 255u;
        dg = dg + t.g * a / 255u;
        db = db + t.b * a / 255u;
        dr = dr > 255u ? 255u : dr;
        dg = dg > 255u ? 255u : dg;
        db = db > 255u ? 255u : db;
    } else {
        dr = (t.r * a + dr * (255u - a)) / 255u;
        dg = (t.g * a + dg * (255u - a)) / 255u;
        db = (t.b * a + db * (255u - a)) / 255u;
    }
    d = (dr << 16) | (dg << 8) | db;
}

// n mask bytes onto n pixels, by the rule above; eight a step, steps the mask leaves clear skipped.
// The mask is read up to eight bytes past the n; room (n or more) pixels from dst may be read and
// written back unchanged.
void BlendMaskRow(const std::uint8_t* mask, std::uint32_t* dst, int n, int room,
                  const SpriteTint& t);

}  // namespace render
