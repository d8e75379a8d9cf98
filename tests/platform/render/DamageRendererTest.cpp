// Frames drawn only where they changed, over the frame before, against the same frames drawn
// whole: after every frame of played sessions the two must be the same to the byte.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/FrameLoop.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Offscreen.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "support/GameSession.h"

namespace {

using nlohmann::json;

// Two software targets of one size: one kept from frame to frame and drawn where it changed, one
// drawn whole each frame.
class DamageCheck {
  public:
    DamageCheck(int width, int height) : kept_(width, height), whole_(width, height) {}

    // Draws the root both ways; false (with the first differing pixel) when they differ.
    bool Frame(ui::GRoot& root) {
        ++frames_;
        const float scale = std::min(static_cast<float>(kept_.width()) / 640.f,
                                     static_cast<float>(kept_.height()) / 1136.f);
        const float ox = std::floor((static_cast<float>(kept_.width()) - 640.f * scale) * 0.5f);
        const float oy = std::floor((static_cast<float>(kept_.height()) - 1136.f * scale) * 0.5f);
        for (render::Offscreen* o : {&kept_, &whole_}) {
            o->canvas().SetView(scale, ox, oy);
        }
        kept_.canvas().PrepareFrame();
        damage_.Draw(kept_.canvas(), root, render::GameWindow::kBackground);
        dirty_ += damage_.dirtyPixels();
        SDL_RenderFlush(kept_.canvas().Renderer());
        whole_.canvas().BeginFrame(render::GameWindow::kBackground);
        render::TreeRenderer::Draw(whole_.canvas(), root);
        SDL_RenderFlush(whole_.canvas().Renderer());
        const SDL_Surface* a = kept_.surface();
        const SDL_Surface* b = whole_.surface();
        for (int y = 0; y < a->h; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(
                static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch);
            const auto* rb = reinterpret_cast<const std::uint32_t*>(
                static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch);
            if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4u) == 0) {
                continue;
            }
            for (int x = 0; x < a->w; ++x) {
                if (ra[x] != rb[x]) {
                    difference_ = "frame " + std::to_string(frames_) + " pixel (" +
                                  std::to_string(x) + ", " + std::to_string(y) + ")";
                    return false;
                }
            }
        }
        return true;
    }
    // Whether some frame differed; what differed first.
    bool failed() const { return !difference_.empty(); }
    const std::string& difference() const { return difference_; }
    int frames() const { return frames_; }
    // The share of all pixels drawn again over the frames.
    double dirtyShare() const {
        return static_cast<double>(dirty_) /
               (static_cast<double>(kept_.width()) * kept_.height() * std::max(1, frames_));
    }
    void SavePngs(const std::string& prefix) const {
        kept_.SavePng(prefix + "-damaged.png");
        whole_.SavePng(prefix + "-whole.png");
    }

  private:
    render::Offscreen kept_;
    render::Offscreen whole_;
    render::DamageRenderer damage_;
    int frames_ = 0;
    std::int64_t dirty_ = 0;
    std::string difference_;
};

// The session draws both ways after every frame, until the first difference.
void Watch(testsupport::GameSession& game, DamageCheck& check) {
    game.shell().loop().SetDrawHook([&check] {
        if (!check.failed()) {
            check.Frame(ui::GRoot::inst());
        }
    });
}

// A played session: the home screen with its ticking gift and its windows, a level played to its
// end with the tools, the result window, the pause window and back home.
void PlaySession(testsupport::GameSession& game) {
    game.Send(
        {{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 3}, {"BomTipWnd", 1}}}});
    game.Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
    game.Advance(3000);
    game.Tap("MainWnd/SettingBtn");
    game.Advance(600);
    game.Tap("SettingWnd/SoundBtn");
    game.Advance(300);
    game.Tap("SettingWnd/close_btn");
    game.Advance(600);
    game.Tap("MainWnd/taskBtn");
    game.Advance(700);
    game.Tap("TaskWnd/dipanel/close_btn");
    game.Advance(600);
    game.Tap("MainWnd/LoginBtn");
    game.Advance(2500);
    for (int i = 0; i < 4; ++i) {
        game.Send({{"cmd", "move"}});
        game.Advance(450);
    }
    game.Tap("GameWnd/pauseBtn");
    game.Advance(600);
    game.Tap("PauseWnd/continueBtn");
    game.Advance(600);
    for (int i = 0; i < 80 && !game.IsOpen("GameOverWnd"); ++i) {
        game.Send({{"cmd", "move"}});
        game.Advance(350);
    }
    game.Advance(6000);
    game.Tap("GameOverWnd/homeBtn");
    game.Advance(2000);
}

TEST(DamageRenderer, DrawsEveryFrameOfASessionAsAFullRedrawWould) {
    // At the design size (pictures copied 1:1) and at a window's smaller scale (stretched
    // copies, fractional places).
    const struct {
        int width;
        int height;
    } sizes[] = {{640, 1136}, {545, 962}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        testsupport::GameSession game("damage-session");
        DamageCheck check(size.width, size.height);
        Watch(game, check);
        PlaySession(game);
        game.shell().loop().SetDrawHook(nullptr);
        if (check.failed()) {
            check.SavePngs(game.dir().File("differs"));
        }
        EXPECT_FALSE(check.failed())
            << check.difference() << " (pictures in " << game.dir().File("") << ")";
        EXPECT_GT(check.frames(), 1000);
        // Most frames change a little: the point of drawing them in parts.
        EXPECT_LT(check.dirtyShare(), 0.5);
    }
}

TEST(DamageRenderer, RedrawsWhereAnObjectWasAndIsAndNothingWhenStill) {
    ui::GRoot::ResetInstance();
    ui::GRoot& root = ui::GRoot::inst();
    auto box = std::make_unique<ui::GGraph>();
    box->DrawRect(0, ui::Color{}, ui::Color{200, 40, 40, 255});
    box->SetSize(40, 30);
    box->SetXY(100, 100);
    ui::GGraph* raw = box.get();
    root.AddChild(std::move(box));
    render::Offscreen out(640, 1136);
    render::DamageRenderer damage;
    auto frame = [&] {
        out.canvas().PrepareFrame();
        return damage.Draw(out.canvas(), root, render::GameWindow::kBackground);
    };
    ASSERT_EQ(frame().size(), 1u);
    EXPECT_EQ(damage.dirtyPixels(), 640 * 1136) << "the first frame is whole";
    EXPECT_TRUE(frame().empty()) << "nothing moved";
    raw->SetXY(300, 500);
    const auto moved = frame();
    std::int64_t covered = 0;
    for (const render::PixelRect& r : moved) {
        covered += r.Area();
        EXPECT_TRUE(r.Contains({100, 100, 140, 130}) || r.Contains({300, 500, 340, 530}));
    }
    EXPECT_EQ(covered, 2 * 40 * 30) << "the old place and the new, no more";
    raw->visible(false);
    const auto hidden = frame();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], (render::PixelRect{300, 500, 340, 530}));
    EXPECT_EQ(out.PixelAt(310, 510) & 0xffffffu, 0x121622u) << "the background shows again";
    damage.Forget();
    EXPECT_EQ(frame().size(), 1u);
    EXPECT_EQ(damage.dirtyPixels(), 640 * 1136) << "a lost frame is drawn whole";
    ui::GRoot::ResetInstance();
}

}  // namespace

namespace {

// A label that changes every frame: a text gone from the screen gives its place to the next, and
// a text that comes back after its place was taken is laid out again, never drawn from the
// pixels now there; kept and whole frames stay the same throughout.
TEST(DamageRenderer, ALabelThatChangesEveryFrameDrawsEachTextAsItself) {
    ui::GRoot::ResetInstance();
    ui::GRoot& root = ui::GRoot::inst();
    auto label = std::make_unique<ui::GTextField>();
    label->SetSize(300, 60);
    label->SetXY(100, 200);
    label->fontSize(40);
    ui::GTextField* raw = label.get();
    root.AddChild(std::move(label));
    DamageCheck check(640, 1136);
    const char* texts[] = {"00:04:59", "00:04:58", "Ready!", "00:04:59", "00:04:58", "Ready!"};
    for (const char* text : texts) {
        raw->text(text);
        EXPECT_TRUE(check.Frame(root)) << text << ": " << check.difference();
        EXPECT_TRUE(check.Frame(root)) << text << " once more: " << check.difference();
    }
    ui::GRoot::ResetInstance();
}

// What the scene draws past the root's edges (a background wider than the screen, a shade
// taller than it) stays out of the bars a wide or a tall window shows beside the game, drawn
// whole or in parts.
TEST(DamageRenderer, NothingOfTheSceneSpillsIntoTheBars) {
    ui::GRoot::ResetInstance();
    ui::GRoot& root = ui::GRoot::inst();
    auto wide = std::make_unique<ui::GGraph>();
    wide->DrawRect(0, ui::Color{}, ui::Color{200, 40, 40, 255});
    wide->SetSize(640 + 600, 1136 + 600);
    wide->SetXY(-300, -300);
    root.AddChild(std::move(wide));
    for (const auto& [width, height] : {std::pair{1000, 600}, std::pair{400, 1200}}) {
        for (const bool parts : {false, true}) {
            render::Offscreen out(width, height);
            const float scale = std::min(width / 640.f, height / 1136.f);
            const float ox = std::floor((width - 640.f * scale) * 0.5f);
            const float oy = std::floor((height - 1136.f * scale) * 0.5f);
            out.canvas().SetView(scale, ox, oy);
            if (parts) {
                render::DamageRenderer damage;
                out.canvas().PrepareFrame();
                damage.Draw(out.canvas(), root, render::GameWindow::kBackground);
            } else {
                out.canvas().BeginFrame(render::GameWindow::kBackground);
                render::TreeRenderer::Draw(out.canvas(), root);
            }
            SDL_RenderFlush(out.canvas().Renderer());
            const std::string what = std::to_string(width) + "x" + std::to_string(height) +
                                     (parts ? " in parts" : " whole");
            EXPECT_EQ(out.PixelAt(width / 2, height / 2) & 0xffffffu, 0xc82828u) << what;
            // The bars keep the window's background.
            const render::Rgba b = render::GameWindow::kBackground;
            const std::uint32_t bar = (static_cast<std::uint32_t>(b.r) << 16) |
                                      (static_cast<std::uint32_t>(b.g) << 8) | b.b;
            if (ox >= 2) {
                EXPECT_EQ(out.PixelAt(static_cast<int>(ox / 2), height / 2) & 0xffffffu, bar)
                    << "left bar, " << what;
                EXPECT_EQ(out.PixelAt(width - 1 - static_cast<int>(ox / 2), height / 2) & 0xffffffu,
                          bar)
                    << "right bar, " << what;
            }
            if (oy >= 2) {
                EXPECT_EQ(out.PixelAt(width / 2, static_cast<int>(oy / 2)) & 0xffffffu, bar)
                    << "top bar, " << what;
                EXPECT_EQ(out.PixelAt(width / 2, height - 1 - static_cast<int>(oy / 2)) & 0xffffffu,
                          bar)
                    << "bottom bar, " << what;
            }
        }
    }
    ui::GRoot::ResetInstance();
}

}  // namespace
