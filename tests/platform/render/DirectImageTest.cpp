// The direct blends against the plain rule they speed up: per pixel, clear leaves the target,
// opaque replaces it, anything between blends by alpha, for every column of a stretched picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/DirectImage.h"

namespace {

// The expected result for one pixel: a source with alpha in its top byte, laid over a target whose
// top byte stays zero. In between, each channel becomes d + ((s - d) * alpha >> 8), so green 255
// over 0 at alpha 77 gives 19635 >> 8 = 76.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t sa = s >> 24;
    if (sa == 0) {
        return d;
    }
    if (sa == 255) {
        return s & 0x00ffffffu;
    }
    // Red and blue share one multiplication because the empty byte between them takes the
    // fraction. A source darker than the target wraps around in unsigned arithmetic, and the final
    // mask drops the stray high bits.
    const std::uint32_t rb =
        ((d & 0xff00ffu) + ((((s & 0xff00ffu) - (d & 0xff00ffu)) * sa) >> 8)) & 0xff00ffu;
    const std::uint32_t g =
        ((d & 0xff00u) + ((((s & 0xff00u) - (d & 0xff00u)) * sa) >> 8)) & 0xff00u;
    return rb | g;
}

// A fixed sequence of noise, the same on every run.
struct Noise {
    // Must not be zero: the shifts and xors would then return zero forever.
    std::uint32_t state = 11;
    std::uint32_t operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Owns both surfaces and frees them at the end of each case; a copy would free them twice.
struct Surfaces {
    SDL_Surface* picture = nullptr;
    SDL_Surface* target = nullptr;
    ~Surfaces() {
        SDL_FreeSurface(picture);
        SDL_FreeSurface(target);
    }
};

// The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels. Coordinates
// are not checked.
std::uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A picture with clear, opaque and partly covering runs of every length, and a middle column of
// the given alpha; a target of noise.
void Fill(Surfaces& s, int w, int h, std::uint32_t middleAlpha, Noise& rng) {
    s.picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    s.target = SDL_CreateRGBSurfaceWithFormat(0, 96, 40, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t kind = rng() % 3;
            // The partly covering alphas run from 1 to 254, so they never fall into the clear or
            // opaque cases.
            const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
            At(s.picture, x, y) = (a << 24) | (rng() & 0xffffffu);
        }
        // For the 40 pixel picture this is column 13, the very one a stretch with caps of 13
        // repeats, so the given alpha decides how the whole middle blends.
        At(s.picture, w / 3, y) = (middleAlpha << 24) | (rng() & 0xffffffu);
    }
    for (int y = 0; y < s.target->h; ++y) {
        for (int x = 0; x < s.target->w; ++x) {
            At(s.target, x, y) = rng() & 0xffffffu;
        }
    }
}

TEST(DirectImage, BlendsAsThePixelRuleDoesWhereverTheClipCuts) {
    Noise rng;
    // In order: wholly inside, cut at the top left, cut by a clip within the picture, running past
    // the right and bottom edges (60 + 40 > 96, 20 + 25 > 40), and a clip of a single pixel.
    const struct {
        int x, y, clipX, clipY, clipW, clipH;
    } places[] = {{3, 2, 0, 0, 96, 40},
                  {-5, -3, 0, 0, 96, 40},
                  {10, 5, 14, 7, 9, 20},
                  {60, 20, 0, 0, 96, 40},
                  {0, 0, 2, 1, 1, 1}};
    for (const std::uint32_t middleAlpha : {0u, 255u, 77u}) {
        for (const auto& p : places) {
            Surfaces s;
            Fill(s, 40, 25, middleAlpha, rng);
            const auto image = render::DirectImage::FromSurface(s.picture);
            ASSERT_NE(image, nullptr);
            // Stretched: caps of 13 pixels, the middle repeated over any width; and 1:1.
            for (const int outWidth : {-1, 20, 26, 27, 31, 90}) {
                // Each width starts from a fresh copy, and the expected pixels are worked out from
                // it before the blend changes it.
                SDL_Surface* t = SDL_DuplicateSurface(s.target);
                std::vector<std::uint32_t> want(static_cast<size_t>(t->w * t->h));
                const int cap = 13;
                for (int y = 0; y < t->h; ++y) {
                    for (int x = 0; x < t->w; ++x) {
                        std::uint32_t d = At(t, x, y);
                        const int col = x - p.x;
                        const int row = y - p.y;
                        const int w = outWidth < 0 ? 40 : outWidth;
                        const bool inside = col >= 0 && col < w && row >= 0 && row < 25 &&
                                            x >= p.clipX && x < p.clipX + p.clipW && y >= p.clipY &&
                                            y < p.clipY + p.clipH;
                        if (inside) {
                            // At width 31, columns 0 to 12 read themselves, 13 to 17 all read
                            // column 13, and 18 to 30 read 27 to 39. Width 26 has no middle, and
                            // at 20 the left cap wins where the caps overlap.
                            const int sx = outWidth < 0     ? col
                                           : col < cap      ? col
                                           : col >= w - cap ? 40 - (w - col)
                                                            : cap;
                            d = Over(At(s.picture, sx, row), d);
                        }
                        want[static_cast<size_t>(y * t->w + x)] = d;
                    }
                }
                if (outWidth < 0) {
                    image->BlendOnto(t, p.x, p.y, p.clipX, p.clipY, p.clipW, p.clipH);
                } else {
                    image->BlendStretchedOnto(t, p.x, p.y, outWidth, cap, p.clipX, p.clipY, p.clipW,
                                              p.clipH);
                }
                // The whole target is compared, so a pixel written outside the clip counts as
                // wrong too.
                int wrong = 0;
                for (int y = 0; y < t->h; ++y) {
                    for (int x = 0; x < t->w; ++x) {
                        wrong += At(t, x, y) != want[static_cast<size_t>(y * t->w + x)] ? 1 : 0;
                    }
                }
                EXPECT_EQ(wrong, 0) << "width " << outWidth << " at " << p.x << "," << p.y
                                    << " middle alpha " << middleAlpha;
                SDL_FreeSurface(t);
            }
        }
    }
}

}  // namespace
