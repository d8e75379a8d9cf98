// One frame of the interface toolkit for a full board screen: 84 tile buttons, 30 line segments,
// 40 stars and the heads-up display, everything tweening, with switch pages changing (gears) and
// a tap going through hit-testing and event bubbling.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"

namespace {

using namespace ui;

// A line segment or a star: a component with a shape and a look switch driving a display gear.
std::unique_ptr<GComponent> MakeSegment(const char* name, float w, float h) {
    auto com = std::make_unique<GComponent>();
    com->name(name);
    com->SetSize(w, h);
    // Segments and stars lie in layers above the tiles, so they must not take the taps meant for
    // those.
    com->touchable(false);
    auto* model = com->AddController(std::make_unique<Controller>("model"));
    for (const char* p : {"0", "1", "2"})
        model->AddPage(p);
    for (int i = 0; i < 3; ++i) {
        auto* g = com->Add(std::make_unique<GGraph>());
        g->SetSize(w, h);
        // Only the green part changes with i, as 0, 80 and 160, so the three looks can be told
        // apart.
        g->DrawRoundRect(h / 2, 0, Color::Black(),
                         Color{255, static_cast<std::uint8_t>(80 * i), 0, 255});
        // Shape i is bound to page i alone, so the switch shows one of the three shapes at a time.
        g->BindGear(GearType::Display, model).SetDisplayPages({i});
    }
    // The gears were bound after the pages were added, so the controller is applied once to bring
    // the shapes in line with the current page.
    com->ApplyController(model);
    return com;
}

// Handles to the parts that the frame loop drives or reads. They are plain pointers to objects
// owned by the tree under GRoot, so they are good only until GRoot::ResetInstance.
struct Screen {
    GComponent* window = nullptr;
    std::vector<GButton*> tiles;
    std::vector<GComponent*> lines;
    std::vector<GComponent*> stars;
    std::vector<Controller*> toolSwitches;
    GProgressBar* bar = nullptr;
    GTextField* title = nullptr;
    int frame = 0;
};

Screen Build() {
    engine::Log::SetEcho(false);
    // Starts from an empty root and no packages, so nothing left by an earlier run adds to the
    // frame cost. The package must be added before the first CreateObject call below.
    GRoot::ResetInstance();
    UIPackage::RemoveAllPackages();
    UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase");
    Screen s;
    GRoot& root = GRoot::inst();
    s.window = root.Add(std::make_unique<GComponent>());
    s.window->SetSize(640, 1136);
    auto* boxs = s.window->Add(std::make_unique<GComponent>());
    boxs->SetXY(20, 180);
    boxs->SetSize(600, 860);
    auto* lines = s.window->Add(std::make_unique<GComponent>());
    lines->SetXY(20, 180);
    // This layer comes after the tile layer and so lies above it. It is not opaque, so that a tap
    // can go on to the tiles below; the star layer is set the same way.
    lines->opaque(false);
    auto* stars = s.window->Add(std::make_unique<GComponent>());
    stars->SetXY(20, 180);
    stars->opaque(false);

    for (int i = 0; i < 84; ++i) {
        auto tile = UIPackage::CreateObjectAs<GButton>("Showcase", "Tile");
        // Add takes over ownership and returns the plain pointer, which is used from here on
        // because the unique_ptr has been moved from.
        GButton* t = boxs->Add(std::move(tile));
        t->GetController("size")->selectedIndex(2);
        // Seven columns and twelve rows, 68 apart with a margin of 8. Tile 83 is in column 6 and
        // row 11, at (416, 756), inside the 600 by 860 layer.
        t->SetXY(8 + static_cast<float>(i % 7) * 68, 8 + static_cast<float>(i / 7) * 68);
        // With the pivot in the middle, the scale tween shrinks the tile around its centre.
        t->SetPivot(0.5f, 0.5f);
        t->icon("ui://Showcase/0_" + std::to_string(i % 5));
        t->onClick().Add([](EventContext& e) { e.StopPropagation(); });
        // The durations differ by column, from 0.25 to 0.31, so the tiles do not all turn round in
        // the same frame.
        t->TweenScale({0.9f, 0.9f}, 0.25f + 0.01f * static_cast<float>(i % 7))
            .SetRepeat(kRepeatForever, true);
        s.tiles.push_back(t);
    }
    for (int i = 0; i < 30; ++i) {
        GComponent* seg = lines->Add(MakeSegment(i % 2 ? "heng" : "shu", 68, 10));
        // The multipliers and remainders scatter the segments without random numbers, so the
        // layout is the same on each run. Segment 29 lands at (493, 41).
        seg->SetXY(static_cast<float>(i * 17 % 500), static_cast<float>(i * 29 % 800));
        seg->rotation(i % 2 ? 0.0f : 90.0f);
        seg->TweenFade(0.2f, 0.2f).SetRepeat(kRepeatForever, true);
        s.lines.push_back(seg);
    }
    for (int i = 0; i < 40; ++i) {
        GComponent* star = stars->Add(MakeSegment("star", 40, 40));
        auto* icon = star->Add(std::make_unique<GLoader>());
        icon->SetSize(40, 40);
        icon->url("ui://Showcase/star");
        star->SetXY(static_cast<float>(i * 37 % 560), static_cast<float>(i * 53 % 820));
        star->TweenMove({300, -100}, 0.6f + 0.01f * static_cast<float>(i))
            .SetEase(EaseType::BackIn)
            .SetRepeat(kRepeatForever, false);
        star->TweenRotate(90, 0.2f).SetEase(EaseType::Linear).SetRepeat(kRepeatForever, true);
        s.stars.push_back(star);
    }
    // Heads-up display: caption, counters, four tools with their stock switches, time bar.
    auto* hud = s.window->Add(std::make_unique<GComponent>());
    hud->SetSize(640, 170);
    hud->opaque(false);
    s.title = hud->Add(std::make_unique<GTextField>());
    s.title->SetSize(300, 60);
    s.title->text("Lv-12");
    auto coin = UIPackage::CreateObjectAs<GButton>("Showcase", "Button");
    GButton* coinBtn = hud->Add(std::move(coin));
    coinBtn->SetXY(400, 10);
    coinBtn->TweenScale({1.1f, 1.1f}, 0.3f).SetRepeat(kRepeatForever, true);
    for (int i = 0; i < 4; ++i) {
        auto tool = UIPackage::CreateObjectAs<GButton>("Showcase", "Tile");
        GButton* t = hud->Add(std::move(tool));
        t->SetXY(20 + static_cast<float>(i) * 100, 1050 - 180);
        // Kept so that BM_UiFrame can flip the page of each tool on every frame.
        s.toolSwitches.push_back(t->GetController("bomStatus"));
        t->TweenScale({1.05f, 1.05f}, 0.5f).SetRepeat(kRepeatForever, true);
    }
    auto bar = UIPackage::CreateObjectAs<GProgressBar>("Showcase", "ProgressBar");
    s.bar = hud->Add(std::move(bar));
    s.bar->SetXY(110, 100);
    s.bar->TweenValue(0, 120).SetEase(EaseType::Linear);
    auto main = UIPackage::CreateObject("Showcase", "Main");  // animations of a window behind
    // Index 0 puts this window behind the one added first, and its endlessly repeated transition
    // adds to the work of each frame.
    GComponent* back = root.AddChildAt(std::move(main), 0)->asCom();
    back->GetTransition("pulse")->Play(kRepeatForever, 0);
    // The callbacks do nothing, so these two timers add only the cost of the timer handling
    // itself.
    root.timers().AddUnbound(0.5f, kRepeatForever, [] {});
    root.timers().AddUnbound(1.0f, kRepeatForever, [] {});
    // Settle creation work before measuring.
    for (int i = 0; i < 10; ++i)
        root.Update(1.0f / 60);
    return s;
}

// Each iteration is one whole frame: switch pages, tap a tile, then update. The screen is built
// once before the loop, so its creation is not timed.
void BM_UiFrame(benchmark::State& state) {
    Screen s = Build();
    GRoot& root = GRoot::inst();
    for (auto _ : state) {
        // The parity of the frame number picks the page, so each iteration really changes it and
        // the gears have work to do. An unchanged index could cost less.
        ++s.frame;
        for (auto* c : s.toolSwitches)
            c->selectedIndex(s.frame % 2);
        // Goes round the tiles, one per frame, so each of the 84 is tapped once in 84 frames.
        const GButton* tile = s.tiles[static_cast<size_t>(s.frame) % s.tiles.size()];
        // The tile sits in nested layers and its scale is changing, so its centre is converted to
        // root coordinates afresh for each tap.
        const Vec2 p = tile->LocalToGlobal({tile->width() / 2, tile->height() / 2});
        // Press and release come at the same point with no update between them, so a whole tap
        // falls within one frame.
        root.TouchBegin(0, p);
        root.TouchEnd(0, p);
        // A fixed step of a sixtieth of a second moves the animations equally far in each
        // iteration, however long the frame really took.
        root.Update(1.0f / 60);
        benchmark::DoNotOptimize(s.bar->value());
    }
    // Read before the reset below, which ends the use of this root and of the pointers in s.
    state.counters["tweens"] = static_cast<double>(root.tweens().activeCount());
    GRoot::ResetInstance();
    UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
