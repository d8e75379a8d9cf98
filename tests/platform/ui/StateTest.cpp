/*
 * Checks how colour markup, gears, groups, transitions, progress bars and plain lists turn their
 * inputs into visible object state. Two builders supply shared setups: GearFixture owns a
 * component outside the root and is driven by page changes, while AnimatedComponent returns a
 * component that each caller hands to the root, whose clock then drives its animation. Tests that
 * depend on time therefore add the object, start playing, advance the clock and only then read
 * values back. Raw pointers in the tests stay owned by their component or by the root, so
 * resetting the root or disposing the component ends their use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/ColorMarkup.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Transition.h"

namespace ui {
namespace {

using test::UiTest;

TEST(ColorMarkup, ParsesIntoRuns) {
    const Color base = Color::Black();
    const Color red{255, 0, 0, 255};
    const Color green{0, 255, 0, 255};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Three rules meet here. A closing tag is swallowed even when nothing is open, so the rejected
    // #zz0000 tag stays as text while its [/color] vanishes. Eight digits put alpha first:
    // #80ff0000 gives alpha 128 and red 255. Neighbouring runs of one colour merge, which makes a,
    // b and c the single run "abc", and an empty coloured span yields no run at all.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"a [color=#ff0000]3[/color] b", {{"a ", base}, {"3", red}, {" b", base}}},
        {"[color=#ff0000]r[color=#00ff00]g[/color]r[/color]",
         {{"r", red}, {"g", green}, {"r", red}}},
        {"[color=#ff0000]open to the end", {{"open to the end", red}}},
        {"stray[/color] close", {{"stray close", base}}},
        {"[color=#zz0000]bad[/color]", {{"[color=#zz0000]bad", base}}},
        {"[b]other tags stay[/b]", {{"[b]other tags stay[/b]", base}}},
        {"[color=#80ff0000]alpha[/color]", {{"alpha", Color{255, 0, 0, 128}}}},
        {"[color=#ff0000][/color]", {}},
        {"unterminated [color=#ff0000", {{"unterminated [color=#ff0000", base}}},
        {"a[/color]b", {{"ab", base}}},
        {"[color=#ff0000]a[/color][/color]b", {{"a", red}, {"b", base}}},
        {"[color=ff0000]no hash", {{"no hash", red}}},
        {"[color=#FF0000]upper", {{"upper", red}}},
        {"[color=#ff00]short[/color]", {{"[color=#ff00]short", base}}},
        {"[color=]empty", {{"[color=]empty", base}}},
        {"[color=#ff0000]a[color=#ff0000]b[/color]c", {{"abc", red}}},
        {"[[color=#ff0000]x", {{"[", base}, {"x", red}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseColorMarkup(c.text, base), c.runs) << c.text;
    }
    EXPECT_EQ(StripColorMarkup("Only [color=#ff0000]3[/color] turns"), "Only 3 turns");
}

TEST_F(UiTest, RichTextRunsAndAutoSize) {
    GRichTextField text;
    text.autoSize(AutoSizeType::Both);
    text.fontSize(20);
    text.text("ab[color=#ff0000]cd[/color]");
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.plainText(), "abcd");
    // Only the four visible characters count: 4 x 20 x 0.55 = 44 units.
    EXPECT_NEAR(text.width(), 4 * 20 * 0.55f, 1e-3f) << "markup takes no room";
    GTextField plain;
    plain.text("[color=#ff0000]x[/color]");
    EXPECT_EQ(plain.plainText(), "[color=#ff0000]x[/color]") << "plain fields show markup as text";
}

// A component with a controller "c" (pages a, b, c) and one child bound by every gear.
struct GearFixture {
    std::unique_ptr<GComponent> com = std::make_unique<GComponent>();
    Controller* c = nullptr;
    GButton* child = nullptr;

    GearFixture() {
        c = com->AddController(std::make_unique<Controller>("c"));
        c->AddPage("a");
        c->AddPage("b");
        c->AddPage("c");
        child = com->Add(std::make_unique<GButton>());
        child->name("child");
        // Position and title are set before any gear is bound; they are the values expected on
        // pages that have no state of their own, such as (1, 2) on pages 0 and 2.
        child->SetXY(1, 2);
        child->title("first");
        // The display gear lists the pages that show the child, so page 2 hides it. The other
        // gears instead store values for a page.
        child->BindGear(GearType::Display, c).SetDisplayPages({0, 1});
        GearState moved;
        moved.xy = {50, 60};
        child->BindGear(GearType::XY, c).SetState(1, moved);
        GearState look;
        look.alpha = 0.5f;
        look.grayed = true;
        look.touchable = false;
        child->BindGear(GearType::Look, c).SetState(2, look);
        GearState text;
        text.text = "second";
        child->BindGear(GearType::Text, c).SetState(1, text);
        GearState size;
        size.size = {10, 20};
        size.scale = {2, 2};
        child->BindGear(GearType::Size, c).SetState(2, size);
    }
};

TEST_F(UiTest, GearsFollowPageChanges) {
    GearFixture f;
    struct Case {
        int page;
        bool visible;
        Vec2 xy;
        float alpha;
        bool touchable;
        const char* title;
        Vec2 size;
    };
    // The order matters: going 1, 2, 0 makes each row also prove that the previous page's values
    // were undone. Page 0 comes last and must give back the starting look, including size (0, 0),
    // since the child was never sized directly.
    const Case cases[] = {
        {1, true, {50, 60}, 1, true, "second", {0, 0}},
        {2, false, {1, 2}, 0.5f, false, "first", {10, 20}},
        {0, true, {1, 2}, 1, true, "first", {0, 0}},
    };
    for (const auto& k : cases) {
        f.c->selectedIndex(k.page);
        EXPECT_EQ(f.child->internalVisible(), k.visible) << "page " << k.page;
        EXPECT_EQ(f.child->xy(), k.xy) << "page " << k.page;
        EXPECT_FLOAT_EQ(f.child->alpha(), k.alpha) << "page " << k.page;
        EXPECT_EQ(f.child->touchable(), k.touchable) << "page " << k.page;
        EXPECT_EQ(f.child->title(), k.title) << "page " << k.page;
        EXPECT_EQ(f.child->size(), k.size) << "page " << k.page;
    }
}

TEST_F(UiTest, CodeChangesUnderAGearAreKeptForThatPage) {
    GearFixture f;
    f.c->selectedIndex(1);
    f.child->SetXY(70, 80);  // moved by code while page b shows
    f.c->selectedIndex(0);
    EXPECT_EQ(f.child->xy(), Vec2(1, 2));
    // Coming back to page 1 must give (70, 80) and not the (50, 60) the fixture stored, so the
    // move replaced that page's state, while page 0 kept (1, 2).
    f.c->selectedIndex(1);
    EXPECT_EQ(f.child->xy(), Vec2(70, 80));
}

TEST_F(UiTest, ControllerRejectsMissingPages) {
    GearFixture f;
    engine::LogCapture log;
    // Valid indices are 0 to 2. Each of the two refused calls logs one error and leaves the
    // selection on page 0.
    f.c->selectedIndex(7);
    f.c->selectedPage("nope");
    EXPECT_EQ(f.c->selectedIndex(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains("\"nope\""));
}

TEST_F(UiTest, GroupMovesAndHidesItsMembers) {
    auto* com = root().Add(std::make_unique<GComponent>());
    auto* group = com->Add(std::make_unique<GGroup>());
    auto* a = com->Add(std::make_unique<GObject>());
    auto* b = com->Add(std::make_unique<GObject>());
    a->SetXY(10, 10);
    a->SetSize(10, 10);
    b->SetXY(40, 30);
    b->SetSize(10, 10);
    a->group(group);
    b->group(group);
    // The group takes the box around its members: x runs from 10 to 50 and y from 10 to 40, hence
    // position (10, 10) and size (40, 30).
    group->UpdateBounds();
    EXPECT_EQ(group->xy(), Vec2(10, 10));
    EXPECT_EQ(group->size(), Vec2(40, 30));
    // Members move by the group's change in position, not to it: 55 down takes y from 10 to 65 and
    // from 30 to 85.
    group->SetXY(group->x(), group->y() + 55);
    EXPECT_EQ(a->xy(), Vec2(10, 65));
    EXPECT_EQ(b->xy(), Vec2(40, 85));
    group->visible(false);
    EXPECT_FALSE(a->internalVisible());
    group->Dispose();
    EXPECT_EQ(a->group(), nullptr) << "members forget a removed group";
}

// A component with one child "box" and an animation "move": x 0 -> 100 over 1 s (linear),
// hidden at 0.5 s, and the controller "c" switched to page 1 at 0.8 s.
std::unique_ptr<GComponent> AnimatedComponent() {
    auto com = std::make_unique<GComponent>();
    auto* c = com->AddController(std::make_unique<Controller>("c"));
    c->AddPage("0");
    c->AddPage("1");
    auto* box = com->Add(std::make_unique<GObject>());
    box->name("box");
    // The transition gets a raw pointer to its owner. It stays valid after the return because
    // moving the unique_ptr does not move the component itself.
    auto t = std::make_unique<Transition>(com.get(), "move");
    Transition::Track move{"box", TransitionProp::XY, "", {}};
    // The keys marked true blend towards the next one, so x is 25 at 0.25 s. Keys marked false, as
    // in the next two tracks, hold their value until the next key's time.
    move.keys = {{0, TweenValue(0, 0), true, EaseType::Linear}, {1, TweenValue(100, 0), true}};
    Transition::Track hide{"box", TransitionProp::Visible, "", {}};
    // The key at 0 is what shows the box again when a repeated round starts; without it the box
    // would stay hidden from the first round.
    hide.keys = {{0, TweenValue(1), false}, {0.5f, TweenValue(0), false}};
    Transition::Track page{"", TransitionProp::Controller, "c", {}};
    page.keys = {{0, TweenValue(0), false}, {0.8f, TweenValue(1), false}};
    t->AddTrack(move);
    t->AddTrack(hide);
    t->AddTrack(page);
    com->AddTransition(std::move(t));
    return com;
}

TEST_F(UiTest, TransitionPlaysTracksAndReportsCompletion) {
    auto* com = root().Add(AnimatedComponent());
    Transition* t = com->GetTransition("move");
    GObject* box = com->GetChild("box");
    int done = 0;
    // Plays two rounds of 1 s each; the callback is due once, after the second, not after each
    // round.
    t->Play(2, 0, [&] { ++done; });
    EXPECT_TRUE(t->isPlaying());
    Advance(0.25f);
    EXPECT_NEAR(box->x(), 25, 0.5f);
    EXPECT_TRUE(box->visible());
    // Now at 0.75 s: past the hiding at 0.5 s but still short of the page change at 0.8 s.
    Advance(0.5f);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(com->GetController("c")->selectedIndex(), 0);
    Advance(0.1f);
    EXPECT_EQ(com->GetController("c")->selectedIndex(), 1);
    Advance(0.3f);  // second round begins
    EXPECT_TRUE(t->isPlaying());
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(done, 0);
    // At 2.15 s in total both rounds are over, and x rests on its last key.
    Advance(1.0f);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(box->x(), 100);
}

TEST_F(UiTest, TransitionStopWithAndWithoutCompleting) {
    struct Case {
        bool setToComplete;
        bool processCallback;
        float x;
        int done;
    };
    // Stopping after 0.3 s leaves x at 30 unless completion is asked for, which jumps it to 100.
    // The jump alone does not run the callback; the last row requests both and gets it once.
    const Case cases[] = {{false, false, 30, 0}, {true, false, 100, 0}, {true, true, 100, 1}};
    for (const auto& c : cases) {
        // Each case starts with a new root, so the component and transition of the previous case
        // must not be used past this point.
        GRoot::ResetInstance();
        auto* com = root().Add(AnimatedComponent());
        Transition* t = com->GetTransition("move");
        int done = 0;
        t->Play([&] { ++done; });
        root().Update(0.3f);
        t->Stop(c.setToComplete, c.processCallback);
        EXPECT_FALSE(t->isPlaying());
        EXPECT_NEAR(com->GetChild("box")->x(), c.x, 1e-3f);
        EXPECT_EQ(done, c.done);
        // A further second runs past the animation's natural end, to show that a stopped one does
        // not report completion later.
        root().Update(1);
        EXPECT_EQ(done, c.done);
    }
}

TEST_F(UiTest, TransitionCompletionMayDisposeItsComponent) {
    auto* com = root().Add(AnimatedComponent());
    bool done = false;
    com->GetTransition("move")->Play([&] {
        done = true;
        // The callback disposes the component that owns the very transition calling it, so the
        // player must cope with losing its owner during completion.
        com->Dispose();
    });
    Advance(1.2f);
    EXPECT_TRUE(done);
    EXPECT_EQ(root().numChildren(), 0);
    // Disposing a component mid-animation ends the animation without its callback.
    auto* other = root().Add(AnimatedComponent());
    bool called = false;
    other->GetTransition("move")->Play([&] { called = true; });
    root().Update(0.1f);
    other->Dispose();
    Advance(1.5f);
    EXPECT_FALSE(called);
}

TEST_F(UiTest, ProgressBarFillsItsBarAndTweens) {
    auto bar = std::make_unique<GProgressBar>();
    auto* fill = bar->Add(std::make_unique<GObject>());
    fill->name("bar");
    fill->SetSize(200, 10);
    auto* title = bar->Add(std::make_unique<GTextField>());
    title->name("title");
    // Called after both children are added, named and sized: the fill's width at this point, 200,
    // is what a full bar measures, so 25 of 100 gives 50.
    bar->ConstructExtension();
    bar->titleType(ProgressTitleType::ValueAndMax);
    bar->max(100);
    bar->value(25);
    EXPECT_FLOAT_EQ(fill->width(), 50);
    EXPECT_EQ(title->text(), "25/100");
    bar->max(0);  // an empty range counts as nothing filled, never a division by zero
    EXPECT_FLOAT_EQ(fill->width(), 0);
    bar->max(100);
    // Ownership passes to the root, whose updates drive the tween; raw and fill keep pointing at
    // the same objects.
    auto* raw = root().Add(std::move(bar));
    raw->TweenValue(100, 1).SetEase(EaseType::Linear);
    root().Update(0.5f);
    // Halfway from 25 to 100 is 25 + 75 x 0.5 = 62.5.
    EXPECT_NEAR(raw->value(), 62.5, 1e-3);
    root().Update(0.5f);
    EXPECT_NEAR(fill->width(), 200, 1e-3f);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

using test::UiTest;

TEST_F(UiTest, PlainListLaysOutItemsOfDifferentSizes) {
    auto* list = root().Add(std::make_unique<GList>());
    list->SetSize(300, 200);
    list->lineGap(10);
    auto add = [&](float w, float h) {
        auto item = std::make_unique<GObject>();
        item->SetSize(w, h);
        return list->AddChild(std::move(item));
    };
    GObject* first = add(300, 120);  // a designed first item, taller than the rest
    GObject* second = add(300, 50);
    GObject* third = add(300, 50);
    EXPECT_EQ(first->xy(), Vec2(0, 0));
    // Each item starts below the previous one's own height plus the gap: 120 + 10 = 130, then 130
    // + 50 + 10 = 190. The content ends at 240, with no gap after the last item.
    EXPECT_EQ(second->xy(), Vec2(0, 130));
    EXPECT_EQ(third->xy(), Vec2(0, 190));
    EXPECT_EQ(list->contentSize(), Vec2(300, 240));
    EXPECT_TRUE(list->scrollable());
    list->ScrollToView(2);
    // The scroll range is 240 - 200 = 40, just enough to bring the third item's lower edge to the
    // bottom of the view. Item positions include the scroll, so its y becomes 190 - 40 = 150.
    EXPECT_FLOAT_EQ(list->scrollPos().y, 40);
    EXPECT_FLOAT_EQ(third->y(), 150);
    list->layout(ListLayout::FlowHorizontal);
    first->SetSize(100, 40);
    // The list is laid out again before positions are read. 100 + 300 exceeds the width of 300, so
    // the second item wraps to y = 40 + 10 = 50. The content is now 160 high, less than the view,
    // so the earlier scroll of 40 no longer shifts the items.
    list->RefreshVirtualList();
    EXPECT_EQ(second->xy(), Vec2(0, 50)) << "a 300-wide item does not fit beside the first";
}

}  // namespace
}  // namespace ui
