// One frame of the board screen drawn by the software renderer into memory: 84 tile buttons,
// 30 line segments, 40 stars with trails and the heads-up display.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/EmojiAtlas.h"
#include "platform/render/Offscreen.h"
#include "platform/render/ParticleEffect.h"

namespace {

using render::Affine;
using render::Canvas;
using render::Rgba;
using render::ShapeSpec;

// The length 21 is repeated in the modulo that picks a tile's picture in Frame, so the two have to
// change together.
const char* kPictures[21] = {"🐶", "🐱", "🐭", "🐹", "🐰", "🦊", "🐻", "🐼", "🐨",    "🐯",   "🦁",
                             "🐮", "🐷", "🐸", "🐵", "🐔", "🐧",    "🐦", "🐤", "🦆", "🦉"};

// Holds everything one drawn frame needs: the offscreen canvas, forty star effects built from one
// shared definition, and the running time that moves the bar and the stars. The members are built
// in the order they are declared, so the effect definition is loaded before the constructor body
// hands it to the stars.
struct Scene {
    render::Offscreen target{640, 1136};
    std::shared_ptr<const render::EffectDef> flare =
        render::EffectDef::Load(PELMORA_SOURCE_ASSETS "/Effect/flareStar.json");
    std::vector<render::ParticleEffect> stars;
    float time = 0;

    Scene() {
        for (int i = 0; i < 40; ++i) {
            stars.emplace_back(flare);
            stars.back().SetScale(4);
            stars.back().Play();
        }
    }

    // Advances the scene by dt seconds and paints it back to front, so the order of the blocks is
    // the stacking order: background, top bar, tiles, lines, stars, tool buttons. Bar width and
    // star positions depend only on the summed time, so equal steps give the same layout on every
    // run.
    void Frame(float dt) {
        time += dt;
        Canvas& c = target.canvas();
        c.BeginFrame(Rgba{30, 40, 70, 255});
        ShapeSpec bg;
        bg.fill = {72, 118, 210, 255};
        bg.fill2 = {38, 58, 128, 255};
        bg.gradient = render::GradientDir::Vertical;
        c.DrawShape(bg, 640, 1136, Affine{}, 1);

        // Heads-up display: top bar, level, coins, time bar.
        ShapeSpec panel;
        panel.radius = 22;
        panel.fill = {255, 255, 255, 235};
        panel.fill2 = {226, 234, 250, 235};
        panel.gradient = render::GradientDir::Vertical;
        ShapeSpec shadow;
        shadow.radius = 22;
        shadow.fill = {0, 0, 30, 90};
        shadow.blur = 10;
        // The blurred shape goes first and 4 pixels lower than the panel, so only its lower edge
        // and its soft rim show around it.
        c.DrawShape(shadow, 600, 110, Affine::Translate(20, 24), 1);
        c.DrawShape(panel, 600, 110, Affine::Translate(20, 20), 1);
        render::TextStyle title;
        title.size = 34;
        title.bold = true;
        c.DrawText("Level 128", title, Rgba{40, 60, 110, 255}, 300, 50, render::VAlign::Middle,
                   Affine::Translate(40, 30), 1);
        c.DrawEmoji("🪙", 40, 40, Affine::Translate(430, 36), 1);
        c.DrawText("[color=#e08a00]12,480[/color]", title, Rgba{}, 120, 50, render::VAlign::Middle,
                   Affine::Translate(476, 30), 1);
        ShapeSpec bar;
        bar.radius = 10;
        bar.fill = {210, 218, 235, 255};
        c.DrawShape(bar, 560, 20, Affine::Translate(40, 94), 1);
        // Copying the grey track keeps its corner radius, so the coloured part fits over the
        // track's rounded left end.
        ShapeSpec fill = bar;
        fill.fill = {120, 220, 110, 255};
        fill.fill2 = {60, 170, 70, 255};
        fill.gradient = render::GradientDir::Vertical;
        // The sine keeps the share between 0.1 and 0.9, so the bar is 56 to 504 pixels wide and is
        // never empty or full.
        const float progress = 0.5f + 0.4f * std::sin(time);
        c.DrawShape(fill, 560 * progress, 20, Affine::Translate(40, 94), 1);

        // The board: 7 x 12 cards with their pictures.
        ShapeSpec card;
        card.radius = 12;
        card.fill = {255, 255, 255, 255};
        card.fill2 = {236, 240, 248, 255};
        card.gradient = render::GradientDir::Vertical;
        card.borderWidth = 2;
        card.border = {200, 210, 230, 255};
        card.shadowBlur = 6;
        card.shadowOffsetY = 3;
        card.shadow = {0, 0, 40, 80};
        // The index runs row by row: tile 9 is column 2, row 1, and lands at x = 26 + 168 = 194, y
        // = 160 + 72 = 232.
        for (int i = 0; i < 84; ++i) {
            const float x = 26 + static_cast<float>(i % 7) * 84;
            const float y = 160 + static_cast<float>(i / 7) * 72;
            c.DrawShape(card, 78, 66, Affine::Translate(x, y), 1);
            // Since 5 and 21 share no factor, stepping by 5 visits all 21 pictures before
            // repeating (0, 5, 10, 15, 20, 4, ...), and each appears four times on the 84 tiles.
            // The offsets 14 and 8 centre a 50 pixel picture on a 78 x 66 card.
            c.DrawEmoji(kPictures[(i * 5) % 21], 50, 50, Affine::Translate(x + 14, y + 8), 1);
        }
        // Link lines.
        for (int i = 0; i < 30; ++i) {
            // Six segments in each of five rows; the 144 pixel row step is two tile rows.
            const float x = 60 + static_cast<float>(i % 6) * 84;
            const float y = 190 + static_cast<float>(i / 6) * 144;
            // Even segments run one column step (84) across and odd ones one row step (72) down,
            // 15 of each.
            if (i % 2 == 0) {
                c.DrawLine(x, y, x + 84, y, 8, Rgba{255, 214, 60, 230}, Affine{}, 1);
            } else {
                c.DrawLine(x, y, x, y + 72, 8, Rgba{255, 214, 60, 230}, Affine{}, 1);
            }
        }
        // Stars flying to the counter, each with its trail.
        for (size_t i = 0; i < stars.size(); ++i) {
            // The 0.37 phase step spreads the stars along one curve, which stays within x 70 to
            // 570 and y 220 to 980. The different rates for x and y keep it from being a plain
            // ellipse.
            const float t = time * 1.6f + static_cast<float>(i) * 0.37f;
            const float x = 320 + 250 * std::cos(t);
            const float y = 600 + 380 * std::sin(t * 0.7f);
            // The effect is moved before it is updated, so this frame's step already works from
            // the new position; the star picture is drawn last, to lie over its own trail.
            stars[i].SetPosition(x, y);
            stars[i].Update(dt, Affine{});
            stars[i].Draw(c);
            c.DrawEmoji("⭐", 34, 34, Affine::Translate(x - 17, y - 17), 1);
        }
        // Tool buttons with their stock badges.
        const char* tools[4] = {"💡", "🔄", "💣", "⏭"};
        for (int i = 0; i < 4; ++i) {
            const float x = 40 + static_cast<float>(i) * 150;
            c.DrawShape(shadow, 120, 110, Affine::Translate(x, 1010), 1);
            c.DrawShape(panel, 120, 110, Affine::Translate(x, 1004), 1);
            c.DrawEmoji(tools[i], 64, 64, Affine::Translate(x + 28, 1020), 1);
            ShapeSpec badge;
            badge.ellipse = true;
            badge.fill = {235, 64, 64, 255};
            c.DrawShape(badge, 38, 38, Affine::Translate(x + 92, 994), 1);
            render::TextStyle small;
            small.size = 22;
            small.bold = true;
            small.align = render::TextAlign::Center;
            c.DrawText(std::to_string(i + 1), small, Rgba{}, 38, 38, render::VAlign::Middle,
                       Affine::Translate(x + 92, 994), 1);
        }
        // SDL may queue draw calls until the present, so presenting here keeps their cost inside
        // the frame being measured.
        SDL_RenderPresent(c.Renderer());
    }
};

void BM_SoftwareBoardFrame(benchmark::State& state) {
    Scene scene;
    // The first frames rasterise text, shapes and pictures; play then only copies them.
    for (int i = 0; i < 30; ++i) {
        scene.Frame(0.016f);
    }
    for (auto _ : state) {
        scene.Frame(0.016f);
    }
    // Read after the timed loop, so the counters describe what the canvas holds at the end, and
    // reading them adds nothing to the frame time.
    const auto stats = scene.target.canvas().GetStats();
    state.counters["cached_textures"] = stats.cachedTextures;
    state.counters["cached_MB"] = static_cast<double>(stats.cachedBytes) / (1 << 20);
    state.counters["emoji_pictures"] = scene.target.canvas().Emoji().Pictures();
}
BENCHMARK(BM_SoftwareBoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace

#include "app/ShowcaseScene.h"
#include "platform/render/Effects.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TtfTextMetrics.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace {

// The showcase screen through the toolkit's tree: every kind of object, ten scripts, two
// effects, its animations running.
void BM_SoftwareShowcaseFrame(benchmark::State& state) {
    // The root, the effects and the packages are process-wide, and the benchmark library may call
    // this function several times while it settles the iteration count. Each call therefore builds
    // the whole scene anew and takes it down at the end.
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(640, 1136);
    // Set before the scene is built, so that text laid out during the build can already be
    // measured with the real fonts.
    root.SetTextMetrics(std::make_shared<render::TtfTextMetrics>());
    ShowcaseScene::Build(root, PELMORA_SOURCE_ASSETS);
    render::Screenshot shot;
    // Thirty untimed frames, 0.48 seconds of animation, keep the first-use costs out of the
    // result. They take the same three steps as the timed loop, so both follow the same path.
    for (int i = 0; i < 30; ++i) {
        root.Update(0.016f);
        render::Effects::Update(0.016f);
        shot.Draw(root);
    }
    for (auto _ : state) {
        root.Update(0.016f);
        render::Effects::Update(0.016f);
        shot.Draw(root);
    }
    // The effects are updated apart from the object tree, so they are cleared on their own, before
    // the tree goes; the packages its objects were built from go last.
    render::Effects::Clear();
    ui::GRoot::ResetInstance();
    ui::UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_SoftwareShowcaseFrame)->Unit(benchmark::kMillisecond);

}  // namespace
