/*
 * Darkens fills, lightens outlines and whitens text with alpha kept, and separately measures
 * contrast from linearised sRGB luminance.
 */
#include "platform/ui/HighContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::high_contrast {

namespace {

std::uint8_t Scale(std::uint8_t v, int num, int den, int add) {
    // Bytes promote to int, so the sum can pass 255 without wrapping; the division truncates.
    return static_cast<std::uint8_t>(std::clamp((v * num + add) / den, 0, 255));
}

double Linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

}  // namespace

Color Fill(Color c) {
    return Color{Scale(c.r, 1, 5, 0), Scale(c.g, 1, 5, 0), Scale(c.b, 1, 5, 0), c.a};
}

Color Line(Color c) {
    // One part colour to three parts white: 100 gives (100 + 765) / 4 = 216.
    return Color{Scale(c.r, 1, 4, 3 * 255), Scale(c.g, 1, 4, 3 * 255), Scale(c.b, 1, 4, 3 * 255),
                 c.a};
}

Color Text(Color c) {
    return Color{kText.r, kText.g, kText.b, c.a};
}

double Ratio(Color a, Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Argument order doesn't matter; black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ui::high_contrast
