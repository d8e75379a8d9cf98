/*
 * Checks how touches find an object and become clicks, and how coordinates pass through nested,
 * scaled and turned components. A touch given to the root is hit-tested against the tree, taking
 * render layers, visibility and touchability into account; a release on the same object becomes a
 * click, which then bubbles from that object to its parents. Points are in root units, and the y
 * axis points down. Case tables replace the root for each row where leftover objects would spoil
 * the next hit test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"

namespace ui {
namespace {

using test::UiTest;

// A filled rectangle that can be hit over its whole area; x and y are relative to the parent it is
// added to.
std::unique_ptr<GGraph> Box(const char* name, float x, float y, float w, float h) {
    auto g = std::make_unique<GGraph>();
    g->name(name);
    g->SetXY(x, y);
    g->SetSize(w, h);
    g->DrawRect(0, Color::Black(), Color::White());
    return g;
}

// A container without content of its own. It still takes hits between its children, which the
// bubbling and layer tests rely on.
std::unique_ptr<GComponent> Panel(const char* name, float x, float y, float w, float h) {
    auto c = std::make_unique<GComponent>();
    c->name(name);
    c->SetXY(x, y);
    c->SetSize(w, h);
    return c;
}

TEST_F(UiTest, HitTestRespectsScaleRotationAndPivot) {
    // Scale 2 about the centre (250, 210) covers x 150 to 350 and y 190 to 230, so 160 is inside
    // and 390 is not. Turning by 90 about the top-left covers x 180 to 200 and y 200 to 300; about
    // the centre it covers x 240 to 260 and y 160 to 260.
    struct Case {
        const char* what;
        float scale;
        float rotation;
        Vec2 pivot;
        // When set, the position names the pivot rather than the top-left corner: a centre pivot
        // at (200, 200) makes the box cover x 150 to 250 and y 190 to 210.
        bool anchor;
        Vec2 point;
        bool hit;
    };
    // A 100 x 20 box placed at (200, 200).
    const Case cases[] = {
        {"plain inside", 1, 0, {0, 0}, false, {250, 210}, true},
        {"plain outside", 1, 0, {0, 0}, false, {250, 225}, false},
        {"scaled about top-left", 2, 0, {0, 0}, false, {390, 235}, true},
        {"scaled about centre grows left", 2, 0, {0.5f, 0.5f}, false, {160, 210}, true},
        {"scaled about centre", 2, 0, {0.5f, 0.5f}, false, {390, 210}, false},
        {"rotated 90 about top-left", 1, 90, {0, 0}, false, {190, 290}, true},
        {"rotated 90 leaves old area", 1, 90, {0, 0}, false, {290, 210}, false},
        {"rotated 90 about centre", 1, 90, {0.5f, 0.5f}, false, {250, 255}, true},
        {"pivot as anchor moves the box", 1, 0, {0.5f, 0.5f}, true, {160, 195}, true},
        {"pivot as anchor away from old place", 1, 0, {0.5f, 0.5f}, true, {290, 215}, false},
        {"scaled to nothing", 0, 0, {0, 0}, false, {200, 200}, false},
    };
    for (const auto& c : cases) {
        GRoot::ResetInstance();
        GGraph* box = root().Add(Box("box", 200, 200, 100, 20));
        box->SetPivot(c.pivot.x, c.pivot.y, c.anchor);
        box->SetScale(c.scale, c.scale);
        box->rotation(c.rotation);
        // Compares with the box itself, so hitting nothing or hitting something else both count as
        // a miss. At scale 0 even the box's own origin misses.
        EXPECT_EQ(root().HitTest(c.point) == box, c.hit) << c.what;
    }
}

TEST_F(UiTest, TopmostVisibleTouchableObjectWins) {
    auto* bottom = root().Add(Box("bottom", 0, 0, 100, 100));
    auto* top = root().Add(Box("top", 0, 0, 100, 100));
    EXPECT_EQ(root().HitTest({50, 50}), top);
    top->touchable(false);
    EXPECT_EQ(root().HitTest({50, 50}), bottom);
    top->touchable(true);
    top->visible(false);
    EXPECT_EQ(root().HitTest({50, 50}), bottom);
    // Blocking the root blocks the whole tree, although bottom itself is still touchable.
    root().touchable(false);
    EXPECT_EQ(root().HitTest({50, 50}), nullptr);
}

TEST_F(UiTest, ClickBubblesUntilPropagationStops) {
    auto* window = root().Add(Panel("window", 0, 0, 640, 1136));
    auto* layer = window->Add(Panel("layer", 10, 10, 600, 600));
    auto* tile = layer->Add(Box("tile", 10, 10, 50, 50));
    std::vector<std::string> order;
    // Builds a handler that notes who, then the sender, then the initiator. The sender changes as
    // the click climbs, while the initiator stays the object that was hit.
    auto record = [&](const char* who) {
        return [&order, who](EventContext& e) {
            order.push_back(std::string(who) + ":" + e.sender()->name() + "<" +
                            e.initiator()->name());
        };
    };
    tile->onClick().Add(record("tile"));
    layer->onClick().Add(record("layer"));
    window->onClick().Add(record("window"));
    Tap({30, 30});
    EXPECT_EQ(order, (std::vector<std::string>{"tile:tile<tile", "layer:layer<tile",
                                               "window:window<tile"}));
    order.clear();
    // The recording handler was added first and still runs; stopping keeps the click from reaching
    // the parents.
    tile->onClick().Add([](EventContext& e) { e.StopPropagation(); });
    Tap({30, 30});
    EXPECT_EQ(order, (std::vector<std::string>{"tile:tile<tile"}));
    order.clear();
    Tap({300, 300});  // between tiles: the opaque layer takes it
    EXPECT_EQ(order, (std::vector<std::string>{"layer:layer<layer", "window:window<layer"}));
}

TEST_F(UiTest, RootTouchableFlagBlocksEveryTapButCountsTouches) {
    auto* button = root().Add(Panel("b", 0, 0, 100, 100));
    int clicks = 0;
    button->onClick().Add([&](EventContext&) { ++clicks; });
    root().touchable(false);
    root().TouchBegin(1, {50, 50});
    // Fingers are counted even while touches are blocked, so the count returns to 0 on release and
    // no touch stays behind.
    EXPECT_EQ(root().touchCount(), 1);
    root().TouchEnd(1, {50, 50});
    EXPECT_EQ(root().touchCount(), 0);
    EXPECT_EQ(clicks, 0);
    // A touch that began while touchable but ends while blocked does not click either.
    root().touchable(true);
    root().TouchBegin(1, {50, 50});
    root().touchable(false);
    root().TouchEnd(1, {50, 50});
    EXPECT_EQ(clicks, 0);
    root().touchable(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ReleasingOutsideTheTouchedObjectIsNoClick) {
    auto* a = root().Add(Box("a", 0, 0, 100, 100));
    auto* b = root().Add(Box("b", 200, 0, 100, 100));
    int clicks = 0;
    a->onClick().Add([&](EventContext&) { ++clicks; });
    b->onClick().Add([&](EventContext&) { ++clicks; });
    root().TouchBegin(0, {50, 50});
    // The finger goes down on a and up on b, so neither of them gets a click.
    root().TouchEnd(0, {250, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, CheckButtonTogglesBeforeHandlersAndHandlersCanBeManaged) {
    auto* button = root().Add(std::make_unique<GButton>());
    button->SetSize(100, 100);
    button->mode(ButtonMode::Check);
    std::vector<bool> seen;
    // Add returns an id that Remove takes later. The handler reads selected() to show that the
    // button has toggled before its handlers run.
    const int first =
        button->onClick().Add([&](EventContext&) { seen.push_back(button->selected()); });
    button->onClick().Add("same", [&](EventContext&) { seen.push_back(true); });
    // A second handler under a key already in use is dropped. Had it replaced or joined the first,
    // a false would show up in seen.
    button->onClick().Add("same", [&](EventContext&) { seen.push_back(false); });  // ignored
    Tap({50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    button->onClick().Remove(first);
    // This tap switches the button off and leaves just the keyed handler, which adds the third
    // entry.
    Tap({50, 50});
    EXPECT_FALSE(button->selected());
    EXPECT_EQ(seen.size(), 3u);
    button->onClick().Clear();
    // Without handlers the button still toggles, so the third tap leaves it selected.
    Tap({50, 50});
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(button->selected());
}

TEST_F(UiTest, HandlerDisposingItsOwnWindowIsSafe) {
    auto* window = root().Add(Panel("window", 0, 0, 200, 200));
    auto* closer = window->Add(Box("close_panel", 0, 0, 200, 200));
    int after = 0;
    // Dispose takes the window off the root at once but leaves it alive until the next update, so
    // the tap in progress can finish unwinding through it.
    closer->onClick().Add([&](EventContext&) { window->Dispose(); });
    closer->onClick().Add([&](EventContext&) { ++after; });
    Tap({10, 10});
    EXPECT_EQ(root().numChildren(), 0);
    EXPECT_EQ(after, 0) << "handlers of a disposed object stop";
    root().Update(0.016f);  // the window is destroyed here
    // The same spot is tapped once more after the destruction, when the root must hold no pointer
    // to the old objects.
    Tap({10, 10});
}

TEST_F(UiTest, CoordinatesThroughNestedScaledComponents) {
    // 1280 / 640 and 2272 / 1136 both give 2, so global values are twice the root values below.
    root().SetScreenSize(1280, 2272);  // content scale 2
    auto* outer = root().Add(Panel("outer", 100, 50, 400, 400));
    outer->SetScale(0.5f, 0.5f);
    auto* inner = outer->Add(Panel("inner", 40, 20, 100, 100));
    inner->rotation(90);
    auto* other = root().Add(Panel("other", 300, 300, 10, 10));

    // inner's origin: outer (100,50) + 0.5 * (40,20) = (120, 60) in root, (240, 120) global.
    const Vec2 g = inner->LocalToGlobal({0, 0});
    EXPECT_NEAR(g.x, 240, 1e-3f);
    EXPECT_NEAR(g.y, 120, 1e-3f);
    // (10, 0) in inner turns 90 degrees: +5 root units down.
    const Vec2 r = inner->LocalToRoot({10, 0});
    EXPECT_NEAR(r.x, 120, 1e-3f);
    EXPECT_NEAR(r.y, 65, 1e-3f);
    const Vec2 back = inner->GlobalToLocal(inner->LocalToGlobal({7, 3}));
    EXPECT_NEAR(back.x, 7, 1e-3f);
    EXPECT_NEAR(back.y, 3, 1e-3f);
    // Goes by way of the root: inner's origin (120, 60) less other's position (300, 300) gives
    // (-180, -240).
    const Vec2 inOther = inner->TransformPoint({0, 0}, other);
    EXPECT_NEAR(inOther.x, -180, 1e-3f);
    EXPECT_NEAR(inOther.y, -240, 1e-3f);
    // The reverse of the LocalToRoot step above, where (10, 0) landed on (120, 65).
    EXPECT_NEAR(inner->RootToLocal({120, 65}).x, 10, 1e-3f);
}

TEST_F(UiTest, ContentScaleKeepsTheWholeDesignVisible) {
    struct Case {
        float w, h, scale, rootW, rootH;
    };
    // The smaller of the two ratios wins. For 1536 x 2048 these are 2.4 by width and about 1.803
    // by height, so the height fits exactly and the root becomes 852 wide. For 1080 x 1920 the
    // width ratio 1.6875 is just below the height ratio of about 1.690.
    const Case cases[] = {
        {640, 1136, 1, 640, 1136},
        {1080, 1920, 1080.0f / 640, 640, 1920 / (1080.0f / 640)},     // tall: match width
        {1536, 2048, 2048.0f / 1136, 1536 / (2048.0f / 1136), 1136},  // wide: match height
    };
    for (const auto& c : cases) {
        root().SetScreenSize(c.w, c.h);
        EXPECT_NEAR(root().contentScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(root().width(), c.rootW, 0.01f);
        EXPECT_NEAR(root().height(), c.rootH, 0.01f);
        // The root may be larger than the design in one direction but never smaller; the 0.01
        // absorbs rounding.
        EXPECT_GE(root().width() + 0.01f, GRoot::kDesignWidth);
        EXPECT_GE(root().height() + 0.01f, GRoot::kDesignHeight);
    }
}

TEST_F(UiTest, InterfaceSoundCanBeSwitchedOff) {
    struct Sink : ISoundSink {
        std::vector<std::string> played;
        int stops = 0;
        void PlayOneShot(const std::string& clip, float) override { played.push_back(clip); }
        void StopAll() override { ++stops; }
    };
    // Shared with the root, so the test can read the record while the root goes on using the sink.
    auto sink = std::make_shared<Sink>();
    root().SetSoundSink(sink);
    auto* button = root().Add(std::make_unique<GButton>());
    button->SetSize(50, 50);
    button->sound("Sound/click");
    Tap({10, 10});
    // The second tap must add no entry to played. StopSounds still reaches the sink while sound is
    // off.
    root().soundEnabled(false);
    Tap({10, 10});
    root().StopSounds();
    EXPECT_EQ(sink->played, (std::vector<std::string>{"Sound/click"}));
    EXPECT_EQ(sink->stops, 1);
}

TEST_F(UiTest, SecondFingerIsIgnoredWhileOneIsDownUnlessMultiTouch) {
    auto* a = root().Add(Box("a", 0, 0, 100, 100));
    auto* b = root().Add(Box("b", 200, 0, 100, 100));
    std::vector<std::string> clicks;
    a->onClick().Add([&](EventContext&) { clicks.emplace_back("a"); });
    b->onClick().Add([&](EventContext&) { clicks.emplace_back("b"); });
    // Finger 1 goes down and up while finger 0 is held; finger 2 goes down while 0 is held but
    // comes up after it. With single touch just finger 0 clicks. With multi-touch the clicks
    // follow the order of release: 1 on b, 0 on a, 2 on b.
    auto twoFingers = [&] {
        clicks.clear();
        root().TouchBegin(0, {50, 50});
        root().TouchBegin(1, {250, 50});
        root().TouchEnd(1, {250, 50});
        root().TouchBegin(2, {250, 50});
        root().TouchEnd(0, {50, 50});
        root().TouchEnd(2, {250, 50});  // down while the first was held: still ignored
    };
    EXPECT_TRUE(root().singleTouch());
    twoFingers();
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
    // Ignored fingers must not leave the count raised either.
    EXPECT_EQ(root().touchCount(), 0);
    root().singleTouch(false);
    twoFingers();
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(UiTest, RepeatedDownOfOneFingerEndsTheLostTouchWithoutAClick) {
    auto* button = root().Add(std::make_unique<GButton>());
    button->SetSize(100, 100);
    int clicks = 0;
    int ends = 0;
    button->onClick().Add([&](EventContext&) { ++clicks; });
    button->onTouchEnd().Add([&](EventContext&) { ++ends; });
    root().TouchBegin(3, {50, 50});
    // The second down replaces the lost touch without running the end or click handlers, and the
    // count stays at 1 instead of rising to 2.
    root().TouchBegin(3, {50, 50});  // the up between them was lost
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(root().touchCount(), 1);
    root().TouchEnd(3, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiTest, HigherRenderLayersTakeTapsAsTheyAreDrawnAbove) {
    auto made = Panel("toast", 100, 100, 200, 60);
    made->Add(Box("face", 0, 0, 200, 60));
    // The deep form gives the layer to the children as well, so toast and face both count as
    // layered at the end.
    made->SetRenderLayerDeep(8);  // set before it is shown, as a package sets it
    auto* toast = root().Add(std::move(made));
    auto* window = root().Add(Panel("window", 0, 0, 640, 1136));  // opened after the toast
    auto* button = window->Add(Box("button", 100, 100, 200, 60));
    // The window comes later in the tree and covers the same point, but layer 8 goes before tree
    // order.
    EXPECT_EQ(root().HitTest({150, 120}), toast->GetChild("face"));
    EXPECT_EQ(root().HitTest({150, 300}), window);
    // Within one layer the tree's order holds.
    auto* later = root().Add(Box("later", 100, 100, 50, 50));
    // Now on the same layer as the toast, and added after it, this box wins where the two overlap.
    // At x 250 it does not reach, so the toast's face is hit again.
    later->renderLayer(8);
    EXPECT_EQ(root().HitTest({120, 120}), later);
    EXPECT_EQ(root().HitTest({250, 120}), toast->GetChild("face"));
    // A toast that takes no touches lets them through to what lies under it.
    toast->touchable(false);
    // Hidden as well, so that it cannot take the tap at its own edge, x 150.
    later->visible(false);
    EXPECT_EQ(root().HitTest({150, 120}), button);
    // A child lifted to a higher layer keeps its parent's clipping.
    window->clipping(true);
    window->SetSize(640, 500);
    auto* coin = window->Add(Box("coin", 0, 520, 50, 50));
    coin->renderLayer(8);
    // The coin covers y 520 to 570, below the window's clipped height of 500, so its higher layer
    // does not help it. At height 1136 the same point hits it.
    EXPECT_EQ(root().HitTest({20, 540}), nullptr);
    window->SetSize(640, 1136);
    EXPECT_EQ(root().HitTest({20, 540}), coin);
    // The four are toast, face, later and coin; hidden or untouchable objects still count.
    // Removing the toast takes its face along and leaves two.
    EXPECT_EQ(root().layeredDescendants(), 4);
    root().RemoveChild(toast);
    EXPECT_EQ(root().layeredDescendants(), 2);
}

}  // namespace
}  // namespace ui
