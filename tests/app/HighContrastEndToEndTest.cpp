// The high-contrast look as drawn: every text of the window on top keeps at least 7:1 against
// what lies round its strokes, measured on the pixels of the real program's screens; and the
// colour rule behind it, on the contrast ratio's known values.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Offscreen.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/HighContrast.h"
#include "support/GameSession.h"

namespace {

namespace hc = ui::high_contrast;

constexpr double kBar = 7;

ui::Color At(const render::Offscreen& image, int x, int y) {
    const unsigned p = image.PixelAt(x, y);
    return ui::Color{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                     static_cast<std::uint8_t>(p), 255};
}

// A pixel drawn in the text's own colour (white in this look), not blended with its edge.
bool Core(ui::Color c) {
    return c.r >= 240 && c.g >= 240 && c.b >= 240;
}

bool Grayed(const ui::GObject& o) {
    for (const ui::GObject* p = &o; p != nullptr; p = p->parent()) {
        if (p->grayed()) {
            return true;
        }
    }
    return false;
}

struct Measured {
    std::string text;
    double ratio;  // the contrast most of its strokes have against their surroundings
};

// Per text: for each pixel of its strokes, the strongest contrast it has with a pixel outside
// the strokes within a few pixels (its edge: an outline, or the ground under it); the text keeps
// the ratio that nine strokes in ten reach.
void Measure(const ui::GObject& o, const render::Offscreen& image, std::vector<Measured>& out) {
    if (!o.internalVisible() || o.alpha() < 0.99f) {
        return;
    }
    if (const auto* t = dynamic_cast<const ui::GTextField*>(&o);
        t != nullptr && !t->text().empty() && t->onStageVisible() && !Grayed(o)) {
        const ui::Rect ink = o.TransformRect(t->InkRect(), nullptr);
        const int x0 = std::max(0, static_cast<int>(ink.x));
        const int y0 = std::max(0, static_cast<int>(ink.y));
        const int x1 = std::min(image.width() - 1, static_cast<int>(ink.x + ink.width));
        const int y1 = std::min(image.height() - 1, static_cast<int>(ink.y + ink.height));
        // A large face blurs its edge over more pixels: the reach grows with it.
        const int reach = std::max(3, static_cast<int>(t->DrawnFontSize() / 16));
        std::vector<double> ratios;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const ui::Color c = At(image, x, y);
                if (!Core(c)) {
                    continue;
                }
                double best = 0;
                bool edge = false;
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int nx = std::clamp(x + dx, 0, image.width() - 1);
                        const int ny = std::clamp(y + dy, 0, image.height() - 1);
                        const ui::Color n = At(image, nx, ny);
                        if (!Core(n)) {
                            edge = true;
                            best = std::max(best, hc::Ratio(c, n));
                        }
                    }
                }
                if (edge) {
                    ratios.push_back(best);
                }
            }
        }
        if (ratios.size() >= 5) {
            std::sort(ratios.begin(), ratios.end());
            out.push_back({t->text(), ratios[ratios.size() / 10]});
        }
    }
    if (const auto* c = dynamic_cast<const ui::GComponent*>(&o)) {
        for (const auto& child : c->children()) {
            Measure(*child, image, out);
        }
    }
}

}  // namespace

TEST(HighContrast, RatioFollowsTheGuidelines) {
    EXPECT_NEAR(hc::Ratio(ui::Color::White(), ui::Color::Black()), 21.0, 0.01);
    EXPECT_NEAR(hc::Ratio(ui::Color{0x76, 0x76, 0x76, 255}, ui::Color::White()), 4.54, 0.01);
    // The darkened shapes leave white text more than the bar, whatever their colour.
    for (const ui::Color c : {ui::Color::White(), ui::Color{255, 214, 64, 255},
                              ui::Color{80, 200, 255, 255}, ui::Color{255, 0, 0, 255}}) {
        EXPECT_GT(hc::Ratio(hc::kText, hc::Fill(c)), kBar);
    }
}

// The home screen, the settings window's three pages, a board with a chosen tile and a hint, and
// the pause window, each in the look: every text of the screen on top reaches the bar.
TEST(HighContrast, EveryTextOnTopKeepsSevenToOne) {
    testsupport::GameSession s("high-contrast");
    s.Send(
        {{"cmd", "preset"},
         {"values", {{"IsGuide", 1}, {"AccessContrast", 1}, {"BomTipWnd", 1}, {"LLKMaxNum", 6}}}});
    s.Send({{"cmd", "seed"}, {"value", 3}, {"generator", "both"}});
    s.Advance(2000);
    render::Screenshot shot;
    const auto check = [&](const std::string& screen) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(ui::GRoot::inst().highContrast());
        ASSERT_TRUE(shot.Draw(ui::GRoot::inst()));
        const ui::GObject* top = ui::GRoot::inst().FindChild(screen);
        ASSERT_NE(top, nullptr);
        std::vector<Measured> texts;
        Measure(*top, shot.target(), texts);
        EXPECT_GE(texts.size(), 3u);
        for (const Measured& m : texts) {
            EXPECT_GE(m.ratio, kBar) << "\"" << m.text << "\"";
        }
    };
    const auto tap = [&](const std::string& path, int ms) {
        ASSERT_TRUE(s.Tap(path).value("ok", false)) << path;
        s.Advance(ms);
    };
    check("MainWnd");
    tap("MainWnd/SettingBtn", 1200);
    check("SettingWnd");
    tap("SettingWnd/accessBtn", 300);
    check("SettingWnd");
    tap("SettingWnd/moreBtn", 300);
    check("SettingWnd");
    tap("SettingWnd/close_btn", 1200);
    tap("MainWnd/LoginBtn", 2500);
    tap("GameWnd/tipbtn", 700);
    const nlohmann::json cell = s.Send({{"cmd", "board"}})["cells"][0];
    s.Send({{"cmd", "tap_tile"}, {"x", cell["x"]}, {"y", cell["y"]}});
    s.Advance(100);
    check("GameWnd");
    tap("GameWnd/pauseBtn", 1500);
    check("PauseWnd");
}
