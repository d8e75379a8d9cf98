#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A decoded picture in memory: width × height pixels, row by row from the top, each 0xAARRGGBB.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace engine
