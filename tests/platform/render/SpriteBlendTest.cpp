// The sprite blend's eight-lane rows against the per-pixel rule, on row widths around the lane
// count, coverage clear, full and between, colours faint and full, over and added.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/SpriteBlend.h"

namespace {

// A fixed sequence of noise, the same on every run.
std::uint32_t Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8 ^ state << 13;
}

TEST(SpriteBlendTest, RowsMatchThePerPixelRule) {
    const int widths[] = {1, 7, 8, 9, 15, 16, 17, 33};
    const render::SpriteTint tints[] = {
        {255, 255, 255, 255, false}, {255, 255, 255, 255, true}, {200, 10, 90, 128, false},
        {200, 10, 90, 128, true},    {3, 250, 77, 1, false},     {3, 250, 77, 1, true},
        {90, 40, 250, 0, false},
    };
    std::uint32_t state = 7;
    for (const int n : widths) {
        for (const auto& t : tints) {
            // Clear runs of eight and longer, single clear bytes, full and partial coverage.
            std::vector<std::uint8_t> mask(static_cast<size_t>(n) + 8, 77);
            for (int i = 0; i < n; ++i) {
                const std::uint32_t pick = Noise(state) % 5;
                mask[static_cast<size_t>(i)] = i < 8 && n > 16 ? 0
                                               : pick == 0     ? 0
                                               : pick == 1     ? 255
                                               : pick == 2
                                                   ? 1
                                                   : static_cast<std::uint8_t>(Noise(state));
            }
            // Room for eight more pixels past the row on every other row, which stay as they were.
            const int room = n + (n % 2) * 8;
            std::vector<std::uint32_t> got(static_cast<size_t>(room));
            for (auto& p : got) {
                // The alpha byte set, so that a pixel the blend writes is told from one it leaves;
                // the mask past the row is not clear.
                p = Noise(state) | 0xff000000u;
            }
            std::vector<std::uint32_t> want = got;
            render::BlendMaskRow(mask.data(), got.data(), n, room, t);
            for (int i = 0; i < n; ++i) {
                render::BlendMaskPixel(mask[static_cast<size_t>(i)], t,
                                       want[static_cast<size_t>(i)]);
            }
            EXPECT_EQ(got, want) << "width " << n << " alpha " << t.a << " additive " << t.additive;
        }
    }
}

}  // namespace
