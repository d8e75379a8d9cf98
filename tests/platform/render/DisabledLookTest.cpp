/*
 * Draws a button holding two shapes, a text and two loader pictures into an offscreen target, then
 * measures what disabling the button does to them. Each draw repaints the target on black, and a
 * box of pixels per part is reduced to its strongest colour and its brightest point. The enabled
 * values are kept as the baseline for the disabled ones, so the enabled draw must come first. A
 * last draw checks that the change can be undone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Offscreen.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPackage.h"

namespace {

struct Pixel {
    int r, g, b;
    explicit Pixel(unsigned argb)
        : r(static_cast<int>((argb >> 16) & 0xffu)),
          g(static_cast<int>((argb >> 8) & 0xffu)),
          b(static_cast<int>(argb & 0xffu)) {}
    // The spread between the strongest and weakest channel is 0 for a pure grey. The rect's fill
    // (40, 200, 60) gives 200 - 40 = 160.
    int Chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    // The weights add up to 1000, so the result stays within 0 to 255. The rect's fill gives
    // (11960 + 117400 + 6840) / 1000 = 136 in whole numbers.
    int Luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// A disabled button greys and dims whatever it draws: its shapes, its text and its pictures
// (files and emoji alike), not only its images.
TEST(TreeRenderer, DisabledButtonGreysItsShapesTextAndPictures) {
    // The root and the package list are shared by the whole process, so they are emptied before
    // and after the test.
    ui::GRoot::ResetInstance();
    ui::UIPackage::RemoveAllPackages();
    ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase"),
              nullptr);
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(640, 1136);
    auto* button = root.Add(std::make_unique<ui::GButton>());
    button->SetSize(400, 300);
    auto* face = button->Add(std::make_unique<ui::GGraph>());
    face->SetSize(400, 100);
    face->DrawRect(0, ui::Color::Black(), ui::Color{40, 200, 60, 255});
    auto* round = button->Add(std::make_unique<ui::GGraph>());
    round->SetXY(0, 110);
    round->SetSize(100, 60);
    round->DrawRoundRect(10, 0, ui::Color::Black(), ui::Color{230, 60, 40, 255});
    auto* label = button->Add(std::make_unique<ui::GTextField>());
    label->SetXY(120, 110);
    label->SetSize(260, 80);
    // This is a local copy, so the changes take effect only when it is handed back to the label.
    ui::TextFormat format = label->format();
    format.style.size = 60;
    format.style.bold = true;
    format.color = ui::Color{255, 40, 40, 255};
    label->format(format);
    label->text("MMM");
    auto* star = button->Add(std::make_unique<ui::GLoader>());
    star->SetXY(0, 200);
    star->SetSize(96, 96);
    star->url("ui://Showcase/star");
    auto* glow = button->Add(std::make_unique<ui::GLoader>());
    glow->SetXY(200, 200);
    glow->SetSize(64, 64);
    glow->url("ui://Showcase/glow");

    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    // The most colourful and the brightest pixel of a box.
    struct Look {
        int chroma = 0;
        int brightest = 0;
    };
    // Both maxima are taken independently and may come from different pixels. Black background or
    // soft edges inside a box therefore do no harm.
    auto look = [&](int x0, int y0, int w, int h) {
        Look l;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const Pixel p(target.PixelAt(x, y));
                l.chroma = std::max(l.chroma, p.Chroma());
                l.brightest = std::max(l.brightest, p.Luma());
            }
        }
        return l;
    };
    auto draw = [&] {
        target.canvas().BeginFrame(render::Rgba{0, 0, 0, 255});
        render::TreeRenderer::Draw(target.canvas(), root);
    };
    struct Part {
        const char* what;
        int x, y, w, h;
        bool greys;  // pictures only dim: a colour tint cannot take their colour away
    };
    // The boxes are in screen coordinates, which match the button's own because it stays at the
    // origin. Those of the shapes are inset by 10 to keep off their edges.
    const Part parts[] = {
        {"rect shape", 10, 10, 380, 80, true},    {"rounded shape", 10, 120, 80, 40, true},
        {"text", 120, 110, 260, 80, true},        {"emoji loader", 0, 200, 96, 96, false},
        {"file loader", 200, 200, 64, 64, false},
    };
    draw();
    Look enabled[std::size(parts)];
    for (size_t i = 0; i < std::size(parts); ++i) {
        const Part& p = parts[i];
        enabled[i] = look(p.x, p.y, p.w, p.h);
        EXPECT_GT(enabled[i].brightest, 80) << p.what << " is drawn";
        if (p.greys) {
            EXPECT_GT(enabled[i].chroma, 100) << p.what << " is in colour";
        }
    }
    // Only the button is switched; its children are left alone, so the look has to reach them
    // through their parent.
    button->enabled(false);
    draw();
    for (size_t i = 0; i < std::size(parts); ++i) {
        const Part& p = parts[i];
        const Look disabled = look(p.x, p.y, p.w, p.h);
        EXPECT_GT(disabled.brightest, 20) << p.what << " still shows";
        // The limit is relative to the part's own baseline: one that peaked at 136 must now stay
        // below 102.
        EXPECT_LT(disabled.brightest, enabled[i].brightest * 3 / 4) << p.what << " dims";
        if (p.greys) {
            EXPECT_LE(disabled.chroma, 2) << p.what << " turns grey";
        }
    }
    button->enabled(true);
    draw();
    EXPECT_EQ(look(10, 10, 380, 80).chroma, enabled[0].chroma) << "enabled again, in colour";

    ui::GRoot::ResetInstance();
    ui::UIPackage::RemoveAllPackages();
}

}  // namespace
