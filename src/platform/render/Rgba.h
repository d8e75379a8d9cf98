#pragma once

#include <cstdint>

namespace render {

// A straight (not premultiplied) 8-bit colour as the renderer draws it.
struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Rgba& o) const = default;
    std::uint32_t Packed() const {
        return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | b;
    }
};

}  // namespace render
