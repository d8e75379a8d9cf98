#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/EmojiAtlas.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Offscreen.h"
#include "platform/render/ShapeRaster.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "support/TempDir.h"

using render::Affine;
using render::Rgba;

namespace {

Uint32 At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

}  // namespace

TEST(ShapeRaster, RoundedCornersGradientsBordersAndShadows) {
    render::ShapeSpec desc;
    desc.width = 100;
    desc.height = 60;
    desc.radius = 20;
    desc.fill = {255, 0, 0, 255};
    desc.fill2 = {0, 0, 255, 255};
    desc.gradient = render::GradientDir::Vertical;
    SDL_Surface* s = render::RasterizeShape(desc);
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

    desc.gradient = render::GradientDir::None;
    desc.borderWidth = 4;
    desc.border = {0, 255, 0, 255};
    desc.shadowBlur = 6;
    desc.shadowOffsetY = 3;
    desc.shadow = {0, 0, 0, 128};
    s = render::RasterizeShape(desc);
    ASSERT_NE(s, nullptr);
    const int pad = desc.Pad();
    EXPECT_EQ(s->w, 100 + 2 * pad);
    EXPECT_EQ(At(s, pad + 50, pad + 1) & 0xffffffu, 0x00ff00u) << "the border";
    EXPECT_EQ(At(s, pad + 50, pad + 30) & 0xffffffu, 0xff0000u) << "the fill";
    const Uint32 below = At(s, pad + 50, pad + 60 + 2);
    EXPECT_GT(below >> 24, 0u) << "the shadow shows under the shape";
    EXPECT_LT(below >> 24, 128u);
    SDL_FreeSurface(s);
}

TEST(ShapeRaster, ASweepDrawsOnlyItsShareClockwiseFromTwelve) {
    render::ShapeSpec ring;
    ring.width = 100;
    ring.height = 100;
    ring.ellipse = true;
    ring.fill = {0, 0, 0, 0};
    ring.borderWidth = 8;
    ring.border = {255, 224, 102, 255};
    struct Case {
        float sweep;
        bool right, bottom, left, topLeft;  // points on the ring at 3, 6, 9 and 10:30
    };
    for (const Case c :
         {Case{1.f, true, true, true, true}, Case{0.3f, true, false, false, false},
          Case{0.6f, true, true, false, false}, Case{0.8f, true, true, true, false}}) {
        ring.sweep = c.sweep;
        SDL_Surface* s = render::RasterizeShape(ring);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(At(s, 96, 50) >> 24 > 0, c.right) << c.sweep;
        EXPECT_EQ(At(s, 50, 96) >> 24 > 0, c.bottom) << c.sweep;
        EXPECT_EQ(At(s, 3, 50) >> 24 > 0, c.left) << c.sweep;
        EXPECT_EQ(At(s, 18, 18) >> 24 > 0, c.topLeft) << c.sweep;
        EXPECT_EQ(At(s, 50, 50) >> 24, 0u) << "the middle stays clear";
        SDL_FreeSurface(s);
    }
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

TEST(EmojiAtlas, APictureInMotionIsPackedAtAFewSizesOnly) {
    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    render::Canvas& c = target.canvas();
    // A tile flying in: its picture passes through every size from 1 to 54 pixels.
    for (int step = 1; step <= 54; ++step) {
        const float k = static_cast<float>(step) / 54.f;
        ASSERT_TRUE(c.DrawEmoji("🍎", 54, 54, Affine::Translate(100, 100) * Affine::Scale(k, k), 1,
                                render::Rgba{}, /*motion=*/k));
    }
    EXPECT_EQ(c.Emoji().Pictures(), 1);
    // At rest it is packed exactly at its size.
    c.DrawEmoji("🍎", 54, 54, Affine::Translate(100, 100), 1);
    ASSERT_NE(c.Emoji().Get("🍎", 54), nullptr);
}

namespace {

// The extent of what was drawn over a magenta background.
struct Coverage {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Coverage CoverageOf(const render::Offscreen& target) {
    Coverage c;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            if ((target.PixelAt(x, y) & 0xffffffu) != 0xff00ffu) {
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
    }
    return c;
}

}  // namespace

TEST(EmojiAtlas, PicturesGrowPastTheFontBitmapSmoothlyToTheirBox) {
    const int strike = render::FontLibrary::Shared().EmojiStrikeHeight();
    ASSERT_GT(strike, 0);
    ASSERT_LT(strike, 300) << "the box below must be larger than the font's bitmap";
    const Rgba magenta{255, 0, 255, 255};
    // The same 120 px icon on a 1x and on a 3x screen.
    render::Offscreen one(160, 160);
    render::Offscreen three(400, 400);
    ASSERT_TRUE(one.ok() && three.ok());
    one.canvas().BeginFrame(magenta);
    ASSERT_TRUE(one.canvas().DrawEmoji("🍎", 120, 120, Affine::Translate(10, 10), 1));
    three.canvas().SetView(3, 0, 0);
    three.canvas().BeginFrame(magenta);
    ASSERT_TRUE(three.canvas().DrawEmoji("🍎", 120, 120, Affine::Translate(10, 10), 1));
    const Coverage small = CoverageOf(one);
    const Coverage large = CoverageOf(three);
    ASSERT_GT(small.height(), 60);
    EXPECT_NEAR(large.height(), 3 * small.height(), 6);
    EXPECT_NEAR(large.width(), 3 * small.width(), 6);
    EXPECT_GE(large.top, 30 - 1);
    EXPECT_LE(large.bottom, 30 + 360);
    // Smooth, not blocky: a picture stretched without filtering repeats each source pixel two or
    // three times across, so no pixel differs from both its neighbours; a bilinear one ramps
    // between colours.
    int steps = 0;
    int ramps = 0;
    for (int y = large.top; y <= large.bottom; ++y) {
        for (int x = large.left + 1; x < large.right; ++x) {
            const unsigned here = three.PixelAt(x, y);
            const bool fromLeft = here != three.PixelAt(x - 1, y);
            steps += fromLeft ? 1 : 0;
            ramps += fromLeft && here != three.PixelAt(x + 1, y) ? 1 : 0;
        }
    }
    EXPECT_GT(ramps * 4, steps);
    // A box wider than an atlas page still gets its full size.
    render::Offscreen huge(700, 700);
    huge.canvas().BeginFrame(magenta);
    ASSERT_TRUE(huge.canvas().DrawEmoji("🍎", 600, 600, Affine::Translate(50, 50), 1));
    const Coverage page = CoverageOf(huge);
    EXPECT_NEAR(page.height(), 5 * small.height(), 12);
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
    std::string error;
    auto window = render::GameWindow::Open("Pelmora test", error);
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

TEST(Canvas, NineSliceKeepsBordersAndStretchesTheMiddle) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(src, nullptr);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch)[x] =
                border ? 0xffff0000u : 0xff0000ffu;
        }
    }
    const testsupport::TempDir dir("nine");
    const std::string file = dir.File("nine.png");
    ASSERT_EQ(IMG_SavePNG(src, file.c_str()), 0);
    SDL_FreeSurface(src);

    render::Offscreen target(200, 200);
    ASSERT_TRUE(target.ok());
    target.canvas().BeginFrame(Rgba{0, 0, 0, 255});
    const float insets[4] = {10, 10, 10, 10};
    ASSERT_TRUE(target.canvas().DrawImageFile9(file, 30, 30, insets, 120, 60,
                                               Affine::Translate(20, 20), 1));
    EXPECT_EQ(target.PixelAt(20, 20) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(target.PixelAt(29, 50) & 0xffffffu, 0xff0000u) << "the left border stays 10 wide";
    EXPECT_EQ(target.PixelAt(31, 50) & 0xffffffu, 0x0000ffu);
    EXPECT_EQ(target.PixelAt(128, 50) & 0xffffffu, 0x0000ffu) << "the middle stretches";
    EXPECT_EQ(target.PixelAt(135, 50) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(target.PixelAt(80, 75) & 0xffffffu, 0xff0000u) << "the bottom border";

    engine::LogCapture log;
    EXPECT_FALSE(target.canvas().DrawImageFile("/nonexistent.png", 10, 10, Affine{}, 1));
    EXPECT_FALSE(target.canvas().DrawImageFile("/nonexistent.png", 10, 10, Affine{}, 1));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "a missing picture is reported once";
}

// A software target blends a picture drawn at 1:1 from its copy in memory; the texture, a
// second copy, is made only when the picture is first drawn faded, scaled or turned.
TEST(Canvas, ASoftwareTargetKeepsAPictureOnceUntilATextureIsNeeded) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(src, nullptr);
    SDL_FillRect(src, nullptr, 0xff00ff00u);
    const testsupport::TempDir dir("once");
    const std::string file = dir.File("green.png");
    ASSERT_EQ(IMG_SavePNG(src, file.c_str()), 0);
    SDL_FreeSurface(src);

    render::Offscreen target(100, 100);
    ASSERT_TRUE(target.ok());
    render::Canvas& canvas = target.canvas();
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    ASSERT_TRUE(canvas.DrawImageFile(file, 20, 10, Affine::Translate(5, 5), 1));
    EXPECT_EQ(target.PixelAt(10, 10) & 0xffffffu, 0x00ff00u);
    EXPECT_EQ(canvas.GetStats().cachedBytes, 20u * 10u * 4u) << "one copy";

    ASSERT_TRUE(canvas.DrawImageFile(file, 20, 10, Affine::Translate(5, 50), 0.5f));
    SDL_RenderFlush(canvas.Renderer());
    const unsigned green = (target.PixelAt(10, 55) >> 8) & 0xffu;
    EXPECT_GT(green, 100u);
    EXPECT_LT(green, 160u) << "drawn at half opacity through the texture";
    EXPECT_EQ(canvas.GetStats().cachedBytes, 2u * 20u * 10u * 4u);
    EXPECT_EQ(canvas.GetStats().cachedTextures, 1);
}

// The cache keeps what was drawn lately within four screens' worth of pixels (12 to 24 MB), so a
// long session through every window does not keep every picture it ever drew.
TEST(Canvas, TheCacheIsBoundedByTheOutputsSize) {
    struct Case {
        int width;
        int height;
        std::size_t budget;
    };
    for (const Case& c : {Case{100, 100, render::Canvas::kMinBudget},
                          Case{1280, 2272, render::Canvas::kMaxBudget}}) {
        render::Offscreen target(c.width, c.height);
        ASSERT_TRUE(target.ok());
        target.canvas().BeginFrame(Rgba{0, 0, 0, 255});
        EXPECT_EQ(target.canvas().CacheBudget(), c.budget) << c.width;
    }

    render::Offscreen target(100, 100);
    ASSERT_TRUE(target.ok());
    render::Canvas& canvas = target.canvas();
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    render::ShapeSpec desc;
    desc.fill = {200, 40, 40, 255};
    desc.ellipse = true;  // drawn whole, not in slices
    std::size_t drawn = 0;
    for (int i = 0; i < 120; ++i) {
        const float side = 200.f + static_cast<float>(i);
        canvas.DrawShape(desc, side, side, Affine{}, 1);
        drawn += static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4u;
    }
    ASSERT_GT(drawn, 2 * render::Canvas::kMinBudget);
    EXPECT_LE(canvas.GetStats().cachedBytes, render::Canvas::kMinBudget);
    EXPECT_GT(canvas.GetStats().cachedBytes, render::Canvas::kMinBudget / 2);
}

TEST(TreeRenderer, RotatesAndScalesAboutThePivotWithOpacity) {
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(640, 1136);
    auto* bar = root.Add(std::make_unique<ui::GGraph>());
    bar->SetSize(200, 20);
    bar->SetXY(100, 100);
    bar->DrawRect(0, ui::Color::Black(), ui::Color{0, 255, 0, 255});
    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    auto draw = [&] {
        target.canvas().BeginFrame(Rgba{0, 0, 0, 255});
        render::TreeRenderer::Draw(target.canvas(), root);
        target.SavePng("/dev/null");
    };
    draw();
    EXPECT_EQ(target.PixelAt(110, 110) & 0xffffffu, 0x00ff00u);
    EXPECT_EQ(target.PixelAt(200, 60) & 0xffffffu, 0u);
    // A quarter turn about the centre stands the bar upright around (200, 110).
    bar->SetPivot(0.5f, 0.5f);
    bar->rotation(90);
    draw();
    EXPECT_EQ(target.PixelAt(110, 110) & 0xffffffu, 0u);
    EXPECT_EQ(target.PixelAt(200, 30) & 0xffffffu, 0x00ff00u);
    EXPECT_EQ(target.PixelAt(200, 190) & 0xffffffu, 0x00ff00u);
    // Half opacity over black gives half the green.
    bar->rotation(0);
    bar->alpha(0.5f);
    draw();
    const unsigned g = (target.PixelAt(200, 110) >> 8) & 0xffu;
    EXPECT_NEAR(static_cast<int>(g), 128, 3);
    // Scaled to nothing, nothing is drawn.
    bar->alpha(1);
    bar->SetScale(0, 0);
    draw();
    EXPECT_EQ(target.PixelAt(200, 110) & 0xffffffu, 0u);
    ui::GRoot::ResetInstance();
}

// A shape's drop shadow darkens the background below and to the right by its offset, moves and
// grows with the object's scale, fades with its opacity, and is absent when none is set.
TEST(TreeRenderer, DrawsAShapesDropShadowWithItsTransformAndOpacity) {
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(640, 1136);
    auto* box = root.Add(std::make_unique<ui::GGraph>());
    box->SetSize(100, 60);
    box->SetXY(100, 100);
    // Rounded, so every look goes through the canvas' cache of baked shapes.
    box->DrawRoundRect(4, 0, ui::Color::Black(), ui::Color{0, 255, 0, 255});
    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    auto draw = [&] {
        target.canvas().BeginFrame(Rgba{255, 255, 255, 255});
        render::TreeRenderer::Draw(target.canvas(), root);
        target.SavePng("/dev/null");
    };
    auto red = [&](int x, int y) { return static_cast<int>((target.PixelAt(x, y) >> 16) & 0xffu); };

    draw();
    EXPECT_EQ(target.PixelAt(206, 166) & 0xffffffu, 0xffffffu) << "no shadow by default";

    box->shadow(ui::ShapeShadow{ui::Color{0, 0, 0, 160}, 4, ui::Vec2(12, 10)});
    draw();
    EXPECT_EQ(target.PixelAt(150, 130) & 0xffffffu, 0x00ff00u) << "the shape covers its shadow";
    const int full = red(206, 166);
    EXPECT_LT(full, 150) << "dark below and right of the shape";
    EXPECT_LT(red(150, 166), 150) << "dark below";
    EXPECT_LT(red(206, 130), 150) << "dark to the right";
    EXPECT_EQ(red(95, 130), 255) << "the left side is clear";
    EXPECT_EQ(red(150, 95), 255) << "the top is clear";
    EXPECT_EQ(red(230, 190), 255) << "the shadow ends near its offset outline";

    // Half opacity gives a lighter shadow.
    box->alpha(0.5f);
    draw();
    EXPECT_GT(red(206, 166), full + 40);
    EXPECT_LT(red(206, 166), 250);

    // Scaled twice as big the shadow's offset doubles too: the shape spans 100..300, 100..220.
    box->alpha(1);
    box->SetScale(2, 2);
    draw();
    EXPECT_EQ(target.PixelAt(250, 200) & 0xffffffu, 0x00ff00u);
    EXPECT_LT(red(318, 236), 150);
    EXPECT_LT(red(250, 236), 150);
    EXPECT_EQ(red(95, 200), 255);

    // A wide shape is drawn from a narrow picture in slices; a sideways shadow stays whole.
    box->SetScale(1, 1);
    box->SetSize(400, 60);
    draw();
    EXPECT_EQ(target.PixelAt(300, 130) & 0xffffffu, 0x00ff00u);
    EXPECT_LT(red(506, 130), 150) << "dark right of the far end";
    EXPECT_LT(red(300, 166), 150) << "dark below the middle";
    EXPECT_EQ(red(95, 130), 255);
    EXPECT_EQ(red(530, 130), 255);
    box->SetSize(100, 60);

    // Taken away again, nothing is left (the cached shadowed picture is not reused).
    box->SetScale(1, 1);
    box->shadow(ui::ShapeShadow{});
    draw();
    EXPECT_EQ(target.PixelAt(206, 166) & 0xffffffu, 0xffffffu);
    ui::GRoot::ResetInstance();
}

TEST(Canvas, ShapesOfAbsurdSizesAndPlacesDrawWhatCanBeSeen) {
    render::Offscreen target(200, 200);
    ASSERT_TRUE(target.ok());
    render::Canvas& canvas = target.canvas();
    render::ShapeSpec red;
    red.fill = {255, 0, 0, 255};
    auto drawn = [&](float x, float y) {
        return target.PixelAt(static_cast<int>(x), static_cast<int>(y)) & 0xffffffu;
    };

    // Larger than any screen: it covers the target.
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    canvas.DrawShape(red, 1e20f, 1e20f, Affine{}, 1);
    EXPECT_EQ(drawn(100, 100), 0xff0000u);
    EXPECT_EQ(drawn(199, 199), 0xff0000u);

    // A negative corner radius is no radius.
    render::ShapeSpec corner = red;
    corner.radius = -1e20f;
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    canvas.DrawShape(corner, 60, 40, Affine::Translate(10, 10), 1);
    EXPECT_EQ(drawn(10, 10), 0xff0000u);
    EXPECT_EQ(drawn(69, 49), 0xff0000u);

    // A blur beyond any picture still draws a soft shadow around the shape.
    render::ShapeSpec blurred = red;
    blurred.blur = std::numeric_limits<float>::infinity();
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    canvas.DrawShape(blurred, 50, 50, Affine::Translate(75, 75), 1);
    EXPECT_NE(drawn(100, 100), 0u);

    // Far away, or without a size, nothing is drawn.
    canvas.BeginFrame(Rgba{0, 0, 0, 255});
    canvas.DrawShape(red, 50, 50, Affine::Translate(1e20f, -1e20f), 1);
    canvas.DrawShape(red, std::nanf(""), 50, Affine{}, 1);
    render::ShapeSpec shadowed = red;
    shadowed.shadow = {0, 0, 0, 128};
    shadowed.shadowBlur = 1e30f;
    shadowed.shadowOffsetX = -1e30f;
    canvas.DrawShape(shadowed, 50, 50, Affine::Translate(1e30f, 0), 1);
    for (const float x : {0.f, 100.f, 199.f}) {
        EXPECT_EQ(drawn(x, 100), 0u) << x;
    }
}

// Sprites blended straight into a software target: a clip or the target's edge cuts them, and
// what is left of them is what the uncut sprite drew there.
TEST(Canvas, ASpriteCutByAClipOrTheEdgeKeepsItsPixels) {
    render::Offscreen target(48, 40);
    ASSERT_TRUE(target.ok());
    render::Canvas& canvas = target.canvas();
    ASSERT_TRUE(canvas.HasDirectTarget());
    const Rgba ground{20, 90, 200, 255};
    const Uint32 bare = 0x145ac8u;
    const SDL_Rect clip{7, 3, 13, 29};
    for (const bool additive : {false, true}) {
        for (const float x : {3.0f, 24.0f, 45.0f}) {
            auto draw = [&](const SDL_Rect* cut) {
                canvas.BeginFrame(ground);
                SDL_RenderSetClipRect(canvas.Renderer(), cut);
                canvas.DrawSprite(render::Canvas::Sprite::SoftDot, x, 20, 31,
                                  Rgba{250, 200, 40, 170}, additive);
                SDL_RenderSetClipRect(canvas.Renderer(), nullptr);
                SDL_RenderFlush(canvas.Renderer());
                std::vector<Uint32> px;
                for (int py = 0; py < 40; ++py) {
                    for (int pxx = 0; pxx < 48; ++pxx) {
                        px.push_back(target.PixelAt(pxx, py) & 0xffffffu);
                    }
                }
                return px;
            };
            const std::vector<Uint32> whole = draw(nullptr);
            const std::vector<Uint32> cut = draw(&clip);
            int drawn = 0;
            for (int py = 0; py < 40; ++py) {
                for (int pxx = 0; pxx < 48; ++pxx) {
                    const auto i = static_cast<size_t>(py * 48 + pxx);
                    const bool inside = pxx >= clip.x && pxx < clip.x + clip.w && py >= clip.y &&
                                        py < clip.y + clip.h;
                    drawn += whole[i] != bare ? 1 : 0;
                    ASSERT_EQ(cut[i], inside ? whole[i] : bare)
                        << "at " << pxx << "," << py << " sprite at " << x << " additive "
                        << additive;
                }
            }
            EXPECT_GT(drawn, 100) << "sprite at " << x;
        }
    }
}
