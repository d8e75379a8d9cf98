/*
 * Parses colours written as hex digits and inverts 2D transforms; both return nothing when the
 * input has no answer.
 */
#include "platform/ui/Types.h"

#include <cstdio>

namespace ui {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    std::uint8_t bytes[4] = {};
    const int count = static_cast<int>(text.size() / 2);
    for (int i = 0; i < count; ++i) {
        const int hi = HexDigit(text[i * 2]);
        const int lo = HexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (count == 3)
        return Color{bytes[0], bytes[1], bytes[2], 255};
    // Eight digits put alpha first: "#80ff0000" fills bytes with 128, 255, 0, 0 and becomes red
    // with an alpha of 128.
    return Color{bytes[1], bytes[2], bytes[3], bytes[0]};
}

std::optional<Affine2D> Affine2D::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f)
        return std::nullopt;
    const float inv = 1.0f / det;
    Affine2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset goes through the inverted matrix: a scale of 2 with tx 10 gives a = 0.5 and tx =
    // -5, so 10 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace ui
