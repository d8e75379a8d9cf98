#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Canvas.h"
#include "platform/render/EmojiAtlas.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Offscreen.h"
#include "platform/render/ShapeRaster.h"

using render::Affine;
using render::Rgba;

namespace {

Uint32 At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

}  // namespace

TEST(ShapeRaster, RoundedCornersGradientsBordersAndShadows) {
    render::ShapeSpec spec;
    spec.width = 100;
    spec.height = 60;
    spec.radius = 20;
    spec.fill = {255, 0, 0, 255};
    spec.fill2 = {0, 0, 255, 255};
    spec.gradient = render::GradientDir::Vertical;
    SDL_Surface* s = render::RasterizeShape(spec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(At(s, 0, 0) >> 24, 0u) << "the corner is cut";
    EXPECT_EQ(At(s, 50, 30) >> 24, 255u);
    EXPECT_GT(At(s, 50, 1) & 0xff0000u, At(s, 50, 58) & 0xff0000u) << "red at the top";
    EXPECT_LT(At(s, 50, 1) & 0xffu, At(s, 50, 58) & 0xffu) << "blue at the bottom";
    // Edges are smooth: some pixel on the curve is partly covered.
    int partial = 0;
    for (int x = 0; x < 20; ++x) {
        const Uint32 a = At(s, x, 2) >> 24;
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GT(partial, 0);
    SDL_FreeSurface(s);

    spec.gradient = render::GradientDir::None;
    spec.borderWidth = 4;
    spec.border = {0, 255, 0, 255};
    spec.shadowBlur = 6;
    spec.shadowOffsetY = 3;
    spec.shadow = {0, 0, 0, 128};
    s = render::RasterizeShape(spec);
    ASSERT_NE(s, nullptr);
    const int pad = spec.Pad();
    EXPECT_EQ(s->w, 100 + 2 * pad);
    EXPECT_EQ(At(s, pad + 50, pad + 1) & 0xffffffu, 0x00ff00u) << "the border";
    EXPECT_EQ(At(s, pad + 50, pad + 30) & 0xffffffu, 0xff0000u) << "the fill";
    const Uint32 below = At(s, pad + 50, pad + 60 + 2);
    EXPECT_GT(below >> 24, 0u) << "the shadow shows under the shape";
    EXPECT_LT(below >> 24, 128u);
    SDL_FreeSurface(s);
}

TEST(EmojiAtlas, PacksPicturesLazilyAtTheirDrawnSize) {
    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    render::Canvas& c = target.canvas();
    EXPECT_EQ(c.Emoji().Pictures(), 0) << "nothing is packed before it is drawn";
    const char* set[21] = {"🍎", "🍐",    "🍊", "🍋",    "🍌",    "🍉", "🍇", "🍓",    "🫐", "🍈", "🍒",
                           "🍑", "🥭", "🍍", "🥥", "🥝", "🍅", "🍆", "🥑", "🥦", "🌽"};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 21; ++i) {
            EXPECT_TRUE(c.DrawEmoji(set[i], 56, 56, Affine::Translate(10.f + i * 20.f, 10), 1))
                << set[i];
        }
    }
    EXPECT_EQ(c.Emoji().Pictures(), 21);
    EXPECT_EQ(c.Emoji().Pages(), 1);
    // A picture drawn twice as large is packed once more, sharp at its size.
    c.DrawEmoji(set[0], 112, 112, Affine{}, 1);
    EXPECT_EQ(c.Emoji().Pictures(), 22);
    const auto* cell = c.Emoji().Get(set[0], 56);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->h, 56);
    EXPECT_FALSE(c.DrawEmoji("x", 56, 56, Affine{}, 1)) << "not an emoji";
}

TEST(GameWindow, InitialSizeKeepsThePortraitDesignOnTheDisplay) {
    struct Case {
        int usableW, usableH, w, h;
    } cases[] = {
        {1920, 1050, 556, 987},   // a laptop: the height decides
        {2560, 1400, 640, 1136},  // tall enough: the design size
        {300, 2000, 300, 532},    // narrow: the width decides
    };
    for (const auto& c : cases) {
        int w = 0;
        int h = 0;
        render::GameWindow::InitialSize(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(GameWindow, MapsWindowPointsToDesignCoordinates) {
    auto window = render::GameWindow::Open("Pelmora test");
    ASSERT_NE(window, nullptr);
    window->BeginFrame();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    float x = 0;
    float y = 0;
    window->WindowToDesign(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, x, y);
    EXPECT_NEAR(x, 320, 2);
    EXPECT_NEAR(y, 568, 2);
    // A wider window letterboxes: its left edge lies left of the design.
    SDL_SetWindowSize(window->window(), h * 2, h);
    window->BeginFrame();
    window->WindowToDesign(0, 0, x, y);
    EXPECT_LT(x, -100);
    EXPECT_NEAR(y, 0, 2);
    int touches = 0;
    render::WindowEvents events;
    events.touch = [&](int, render::TouchPhase, float, float) { ++touches; };
    EXPECT_TRUE(window->PumpEvents(events));
}
