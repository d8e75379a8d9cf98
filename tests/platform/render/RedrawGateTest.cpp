#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/Effects.h"
#include "platform/render/RedrawGate.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Gear.h"

namespace {

// A small still screen: a panel with a shape, a label, a picture, and a badge shown on the
// second page of the panel's controller only.
class RedrawGateTest : public ::testing::Test {
  public:
    void SetUp() override {
        gate_ = render::RedrawGate{};
        render::Effects::Clear();
        engine::Resources::Reset();
        engine::Random::Cosmetic().Seed(5);
        ui::GRoot::ResetInstance();
        auto panel = std::make_unique<ui::GComponent>();
        panel->name("panel");
        panel->SetSize(400, 300);
        panel_ = root().Add(std::move(panel));
        auto shape = std::make_unique<ui::GGraph>();
        shape->DrawRoundRect(12, 0, ui::Color::Black(), ui::Color{40, 90, 200, 255});
        shape->SetSize(200, 80);
        shape_ = panel_->Add(std::move(shape));
        auto label = std::make_unique<ui::GTextField>();
        label->SetSize(200, 40);
        label->text("Coins");
        label_ = panel_->Add(std::move(label));
        image_ = panel_->Add(std::make_unique<ui::GImage>());
        auto* page = panel_->AddController(std::make_unique<ui::Controller>("page"));
        page->AddPage("a");
        page->AddPage("b");
        page_ = page;
        auto badge = std::make_unique<ui::GGraph>();
        badge->DrawEllipse(0, ui::Color::Black(), ui::Color{220, 30, 30, 255});
        badge->SetSize(20, 20);
        badge_ = panel_->Add(std::move(badge));
        badge_->BindGear(ui::GearType::Display, page_).SetDisplayPages({1});
    }
    void TearDown() override {
        render::Effects::Clear();
        engine::Resources::Reset();
        ui::GRoot::ResetInstance();
    }
    static ui::GRoot& root() { return ui::GRoot::inst(); }
    // One frame of the loop: the toolkit and the effects advance, then the gate is asked.
    bool Frame() {
        constexpr float kDt = 1.0f / 60;
        root().Update(kDt);
        render::Effects::Update(kDt);
        return gate_.NeedsDraw(root());
    }
    // Runs a frame and draws it when the gate asks; says whether it asked.
    bool FrameAndDraw() {
        const bool asked = Frame();
        if (asked)
            gate_.Drawn(root());
        return asked;
    }
    // Draws the first frame and lets the screen settle.
    void Settle() {
        EXPECT_TRUE(FrameAndDraw()) << "the first frame is always drawn";
        for (int i = 0; i < 3; ++i)
            FrameAndDraw();
    }

    render::RedrawGate gate_;
    ui::GComponent* panel_ = nullptr;
    ui::GGraph* shape_ = nullptr;
    ui::GTextField* label_ = nullptr;
    ui::GImage* image_ = nullptr;
    ui::Controller* page_ = nullptr;
    ui::GGraph* badge_ = nullptr;
};

}  // namespace

TEST_F(RedrawGateTest, StillScreenIsDrawnOnceThenLeftAlone) {
    EXPECT_TRUE(FrameAndDraw());
    for (int i = 0; i < 120; ++i)
        ASSERT_FALSE(FrameAndDraw()) << "frame " << i;
    // Setters given the values the objects already have change nothing on screen.
    shape_->SetXY(shape_->x(), shape_->y());
    label_->text("Coins");
    panel_->alpha(1);
    panel_->visible(true);
    page_->selectedIndex(0);
    shape_->fillColor(shape_->fillColor());
    EXPECT_FALSE(Frame());
}

TEST_F(RedrawGateTest, EachKindOfChangeAsksForOneFrame) {
    struct Case {
        const char* name;
        std::function<void(RedrawGateTest&)> change;
    };
    const Case cases[] = {
        {"move", [](RedrawGateTest& t) { t.shape_->SetXY(30, 40); }},
        {"resize", [](RedrawGateTest& t) { t.shape_->SetSize(210, 80); }},
        {"scale", [](RedrawGateTest& t) { t.panel_->SetScale(1.1f, 1.1f); }},
        {"rotation", [](RedrawGateTest& t) { t.shape_->rotation(15); }},
        {"text", [](RedrawGateTest& t) { t.label_->text("Coins: 12"); }},
        {"text colour",
         [](RedrawGateTest& t) {
             t.label_->color(ui::Color{255, 0, 0, 255});
         }},
        {"alpha", [](RedrawGateTest& t) { t.panel_->alpha(0.5f); }},
        {"hidden", [](RedrawGateTest& t) { t.label_->visible(false); }},
        {"grayed", [](RedrawGateTest& t) { t.shape_->grayed(true); }},
        {"fill colour",
         [](RedrawGateTest& t) {
             t.shape_->fillColor(ui::Color{0, 0, 0, 255});
         }},
        {"tint",
         [](RedrawGateTest& t) {
             t.image_->color(ui::Color{10, 20, 30, 255});
         }},
        {"layer", [](RedrawGateTest& t) { t.shape_->renderLayer(3); }},
        {"controller page", [](RedrawGateTest& t) { t.page_->selectedIndex(1); }},
        {"child added",
         [](RedrawGateTest& t) { t.panel_->AddChild(std::make_unique<ui::GGraph>()); }},
        {"child disposed", [](RedrawGateTest& t) { t.image_->Dispose(); }},
        {"child order", [](RedrawGateTest& t) { t.panel_->SetChildIndex(t.shape_, 2); }},
        {"clipping", [](RedrawGateTest& t) { t.panel_->clipping(true); }},
        {"timer that changes the look",
         [](RedrawGateTest& t) {
             t.label_->DelayedCall(0, [label = t.label_] { label->text("later"); });
         }},
        {"window exposed", [](RedrawGateTest& t) { t.gate_.Invalidate(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        Settle();
        ASSERT_FALSE(Frame()) << c.name << ": the screen was not still before";
        c.change(*this);
        EXPECT_TRUE(FrameAndDraw()) << c.name;
        EXPECT_FALSE(FrameAndDraw()) << c.name << ": one change, one frame";
        TearDown();
    }
}

TEST_F(RedrawGateTest, TweensAskForFramesWhileTheyRunAndNotBefore) {
    Settle();
    // A value tween may drive anything: every frame it runs is drawn, none of its delay.
    float seen = 0;
    ui::GTween::To(0, 1, 0.1f).SetDelay(0.05f).OnUpdate([&seen](ui::GTweener& t) {
        seen = t.value().x;
    });
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(FrameAndDraw()) << "delay frame " << i;
    int drawn = 0;
    for (int i = 0; i < 12; ++i)
        drawn += FrameAndDraw() ? 1 : 0;
    EXPECT_EQ(seen, 1.0f);
    EXPECT_GE(drawn, 6);
    EXPECT_FALSE(FrameAndDraw()) << "the tween has ended";
    // A property tween is drawn through its target's setter, frame after frame.
    shape_->TweenMoveX(100, 0.1f);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(FrameAndDraw()) << "move frame " << i;
    // A paused tween shows nothing new.
    auto paused = ui::GTween::To(0, 1, 1).SetPaused(true);
    for (int i = 0; i < 10; ++i)
        FrameAndDraw();
    EXPECT_FALSE(FrameAndDraw());
    paused.Kill();
}

TEST_F(RedrawGateTest, TimersThatChangeNothingAskForNoFrame) {
    Settle();
    int fired = 0;
    label_->AddTimer(0.02f, engine::kRepeatForever, [&fired] { ++fired; });
    root().timers().CallLaterUnbound(0.03f, [&fired] { ++fired; });
    for (int i = 0; i < 30; ++i)
        ASSERT_FALSE(FrameAndDraw()) << "frame " << i;
    EXPECT_GT(fired, 10);
}

TEST_F(RedrawGateTest, EffectsAskForFramesWhileAliveAndShown) {
    Settle();
    auto fx = render::Effects::Instantiate("Effect/firework", panel_);
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(FrameAndDraw()) << "an effect not played shows nothing";
    fx->Play();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(FrameAndDraw()) << "playing frame " << i;
    // Under a hidden object the effect is not drawn.
    panel_->visible(false);
    EXPECT_TRUE(FrameAndDraw());
    EXPECT_FALSE(FrameAndDraw());
    panel_->visible(true);
    EXPECT_TRUE(FrameAndDraw());
    // Stopped and cleared, it has nothing left to show: one frame takes the particles away.
    fx->Stop(true);
    EXPECT_TRUE(FrameAndDraw());
    EXPECT_FALSE(FrameAndDraw());
    // Left to burn out, every frame is drawn up to the one in which the last particle died
    // (which no longer animates but must take that particle off the screen).
    fx->Play();
    for (int i = 0; i < 3; ++i)
        FrameAndDraw();
    fx->Stop();
    int frames = 0;
    while (fx->effect().IsAlive() && frames < 600) {
        EXPECT_TRUE(FrameAndDraw()) << "frame " << frames;
        ++frames;
    }
    ASSERT_FALSE(fx->effect().IsAlive());
    EXPECT_FALSE(FrameAndDraw());
}
