#include "platform/render/SpriteBlend.h"

#include <cstring>

#include "platform/render/Lanes.h"

namespace render {

namespace {

// Every step of the rule fits sixteen bits (a product of two bytes and its rounding), so the
// channels are worked in eight 16-bit lanes, which every target multiplies natively.
using Wide [[gnu::vector_size(16)]] = std::uint16_t;

inline void Div255(Wide& x) {
    x = (x + 1 + (x >> 8)) >> 8;
}

// One channel (shifted down to the low byte) blended by a for eight lanes.
inline void Channel(const Lanes& d, unsigned shift, std::uint16_t c, const Wide& a, bool additive,
                    Lanes& out) {
    const Wide dc = __builtin_convertvector((d >> shift) & 0xffu, Wide);
    Wide v = c * a;
    if (additive) {
        Div255(v);
        v += dc;
        // At most 510: the ninth bit set means held at 255.
        v = (v | (0 - (v >> 8))) & 0xff;
    } else {
        v += dc * (255 - a);
        Div255(v);
    }
    out = __builtin_convertvector(v, Lanes) << shift;
}

void BlendMaskLanes(const ByteLanes& m, std::uint32_t* dst, const SpriteTint& t) {
    Wide a = __builtin_convertvector(m, Wide) * static_cast<std::uint16_t>(t.a);
    Div255(a);
    Lanes d;
    LoadLanes(dst, d);
    Lanes r, g, b;
    Channel(d, 16, static_cast<std::uint16_t>(t.r), a, t.additive, r);
    Channel(d, 8, static_cast<std::uint16_t>(t.g), a, t.additive, g);
    Channel(d, 0, static_cast<std::uint16_t>(t.b), a, t.additive, b);
    // Lanes the blend does not reach keep their pixel as it was.
    const Lanes keep = __builtin_convertvector(a == 0, Lanes);
    d = (d & keep) | ((r | g | b) & ~keep);
    StoreLanes(dst, d);
}

}  // namespace

void BlendMaskRow(const std::uint8_t* mask, std::uint32_t* dst, int n, int room,
                  const SpriteTint& t) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, mask + i, sizeof bits);
        if (bits != 0) {
            ByteLanes m;
            std::memcpy(&m, mask + i, sizeof m);
            BlendMaskLanes(m, dst + i, t);
        }
    }
    if (i == n) {
        return;
    }
    // The last few through the same lanes, the mask's bytes past the row cleared, so that the
    // pixels past it keep their value.
    const auto rest = static_cast<std::uint8_t>(n - i);
    const ByteLanes index = {0, 1, 2, 3, 4, 5, 6, 7};
    ByteLanes m;
    std::memcpy(&m, mask + i, sizeof m);
    m &= static_cast<ByteLanes>(index < rest);
    if (room - i >= 8) {
        BlendMaskLanes(m, dst + i, t);
        return;
    }
    std::uint32_t d[8] = {};
    for (int k = 0; k < n - i; ++k) {
        d[k] = dst[i + k];
    }
    BlendMaskLanes(m, d, t);
    for (int k = 0; k < n - i; ++k) {
        dst[i + k] = d[k];
    }
}

}  // namespace render
