/*
 * Drives animations, page-dependent positions and their package format frame by frame, checking
 * exact values after each step. Two builders make small scenes, one with a four-track timeline and
 * one with a box tied to a controller page, and the tests add them to the fixture's root. Time
 * moves when root().Update is called with a number of seconds, so an expected value is the
 * timeline evaluated at the sum of those steps. Starting a play or changing a page may also act at
 * once, which is why several checks come before the first Update. The last test reaches the same
 * features through JSON written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Gear.h"
#include "platform/ui/Transition.h"
#include "support/TempDir.h"

namespace ui {
namespace {

using engine::LogCapture;
using engine::LogType;
using test::UiTest;

// A component with a child "box" and an animation "move": x 0 -> 100 over 1 s (linear), hidden
// from 0.5 s, the controller "c" on page 1 from 0.8 s, and alpha 1 -> 0 from 0.5 s to 1 s; the
// labels "half" (0.5 s) and "late" (0.8 s).
std::unique_ptr<GComponent> Animated() {
    auto com = std::make_unique<GComponent>();
    auto* c = com->AddController(std::make_unique<Controller>("c"));
    c->AddPage("0");
    c->AddPage("1");
    auto* box = com->Add(std::make_unique<GObject>());
    box->name("box");
    // The transition takes the component's raw pointer, which stays good when the unique_ptr is
    // returned, because the component itself doesn't move on the heap.
    auto t = std::make_unique<Transition>(com.get(), "move");
    Transition::Track move{"box", TransitionProp::XY, "", {}};
    // The easing stands on the key that opens a segment, so the closing key needs none.
    move.keys = {{0, TweenValue(0, 0), true, EaseType::Linear}, {1, TweenValue(100, 0), true}};
    Transition::Track hide{"box", TransitionProp::Visible, "", {}};
    // With the flag false a value holds until the next key instead of blending: visible up to 0.5
    // s, then hidden at once.
    hide.keys = {{0, TweenValue(1), false}, {0.5f, TweenValue(0), false}};
    Transition::Track page{"", TransitionProp::Controller, "c", {}};
    page.keys = {{0, TweenValue(0), false}, {0.8f, TweenValue(1), false}};
    Transition::Track fade{"box", TransitionProp::Alpha, "", {}};
    fade.keys = {{0.5f, TweenValue(1.0f), true, EaseType::Linear}, {1, TweenValue(0.0f), true}};
    for (auto* track : {&move, &hide, &page, &fade})
        t->AddTrack(*track);
    t->AddLabel("half", 0.5f);
    t->AddLabel("late", 0.8f);
    com->AddTransition(std::move(t));
    return com;
}

TEST_F(UiTest, TransitionPlaysInReverse) {
    auto* com = root().Add(Animated());
    Transition* t = com->GetTransition("move");
    GObject* box = com->GetChild("box");
    Controller* c = com->GetController("c");
    // 0.3 is neither end of the fade, so the alphas read below must come from the track and not
    // from what the box held before.
    box->alpha(0.3f);
    int done = 0;
    t->PlayReverse([&] { ++done; });
    EXPECT_TRUE(t->reversed());
    EXPECT_FLOAT_EQ(box->x(), 100) << "starts at the end";
    EXPECT_EQ(c->selectedIndex(), 1);
    EXPECT_FALSE(box->visible());
    // The page key at 0.8 s has been passed backwards, so page 0 returns. The fade is half way
    // through its 0.5 s, giving alpha 0.5.
    root().Update(0.25f);  // timeline at 0.75 s
    EXPECT_NEAR(box->x(), 75, 1e-3f);
    EXPECT_EQ(c->selectedIndex(), 0);
    EXPECT_NEAR(box->alpha(), 0.5f, 1e-3f);
    root().Update(0.5f);  // 0.25 s
    EXPECT_NEAR(box->x(), 25, 1e-3f);
    EXPECT_TRUE(box->visible());
    EXPECT_FLOAT_EQ(box->alpha(), 1) << "before its first key a track rests on that key";
    EXPECT_EQ(done, 0);
    // Just 0.25 s of timeline is left, so this step overshoots; x must stop at 0 and the callback
    // must run once.
    root().Update(0.3f);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(box->x(), 0);

    // Stopping a reversed play with completion puts it at its start.
    t->PlayReverse(kRepeatForever, 0);
    // The timeline is now at 0.6 s with x at 60. The play repeats forever, so it is Stop that has
    // to bring x to 0.
    root().Update(0.4f);
    t->Stop(true, false);
    EXPECT_FLOAT_EQ(box->x(), 0);
}

// A still play keeps the fade, the visibility and the page on their timeline but puts the moving
// track where it ends from the first frame, and completes at the same moment.
TEST_F(UiTest, StillTransitionFadesWithoutMoving) {
    auto* com = root().Add(Animated());
    Transition* t = com->GetTransition("move");
    GObject* box = com->GetChild("box");
    Controller* c = com->GetController("c");
    // Set before Play, because the first frame that Play applies must already hold the end
    // position.
    t->still(true);
    int done = 0;
    t->Play([&] { ++done; });
    EXPECT_FLOAT_EQ(box->x(), 100);
    // At 0.75 s the box has been hidden since 0.5 s, while the page change at 0.8 s is still
    // ahead.
    root().Update(0.75f);
    EXPECT_FLOAT_EQ(box->x(), 100);
    EXPECT_NEAR(box->alpha(), 0.5f, 1e-3f);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(c->selectedIndex(), 0);
    EXPECT_EQ(done, 0);
    root().Update(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(c->selectedIndex(), 1);
    EXPECT_FLOAT_EQ(box->x(), 100);
    // The same animation moves again once it is no longer still.
    t->still(false);
    t->Play();
    EXPECT_FLOAT_EQ(box->x(), 0);
}

TEST_F(UiTest, TransitionPlaysBetweenLabels) {
    // One row is one play: the two labels, the time run, and the x and playing state expected
    // then. Half to late spans 0.3 s, so after 0.31 s it has ended and rests on 80. Late to half
    // runs down from 0.8 s, so 0.1 s later it is at 0.7 s and x is 70.
    struct Case {
        const char* from;
        const char* to;
        float after;  // seconds played
        float x;
        bool playing;
    };
    const Case cases[] = {
        {"half", "", 0, 50, true},         {"half", "", 0.25f, 75, true},
        {"half", "", 0.6f, 100, false},    {"", "half", 0.3f, 30, true},
        {"", "half", 0.6f, 50, false},     {"half", "late", 0.31f, 80, false},
        {"late", "half", 0.1f, 70, true},  // a later label first plays backwards
        {"late", "half", 0.4f, 50, false},
    };
    for (const auto& c : cases) {
        // A fresh root keeps one row's component out of the next. root() is called again
        // afterwards, since a reference taken earlier would dangle.
        GRoot::ResetInstance();
        auto* com = root().Add(Animated());
        Transition* t = com->GetTransition("move");
        int done = 0;
        t->PlayBetween(c.from, c.to, [&] { ++done; });
        // Rows with 0 skip the frame to check the position that PlayBetween sets by itself.
        if (c.after > 0)
            root().Update(c.after);
        const std::string what =
            std::string(c.from) + " -> " + c.to + " after " + std::to_string(c.after);
        EXPECT_NEAR(com->GetChild("box")->x(), c.x, 1e-3f) << what;
        EXPECT_EQ(t->isPlaying(), c.playing) << what;
        EXPECT_EQ(done, c.playing ? 0 : 1) << what;
    }

    auto* com = root().Add(Animated());
    Transition* t = com->GetTransition("move");
    EXPECT_EQ(t->LabelTime("late"), 0.8f);
    // Capturing must begin before the call that logs. An unknown label starts no play at all,
    // rather than one over part of the range.
    LogCapture log;
    t->PlayBetween("half", "nowhere");
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(log.Contains("has no label \"nowhere\"")) << "one clear error";
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

// A child "box" geared to the page of "c": x 0 on page 0, x 100 on page 1.
struct GearedBox {
    GComponent* com;
    GObject* box;
    Controller* c;
    Gear* gear;
};
GearedBox AddGearedBox(GRoot& root) {
    auto* com = root.Add(std::make_unique<GComponent>());
    auto* c = com->AddController(std::make_unique<Controller>("c"));
    c->AddPage("0");
    c->AddPage("1");
    auto* box = com->Add(std::make_unique<GObject>());
    Gear& gear = box->BindGear(GearType::XY, c);
    GearState at1;
    at1.xy = {100, 0};
    // Page 1 alone is given a state by hand; page 0 keeps the x of 0 that the box had when the
    // gear was bound.
    gear.SetState(1, at1);
    return {com, box, c, &gear};
}

TEST_F(UiTest, AGearWithItsTweenFlagEasesBetweenPages) {
    GearedBox g = AddGearedBox(root());
    g.c->selectedIndex(1);
    EXPECT_FLOAT_EQ(g.box->x(), 100) << "without the flag a page applies at once";
    g.c->selectedIndex(0);

    g.gear->SetTween(true, 1, EaseType::Linear);
    g.c->selectedIndex(1);
    // Changing the page starts the easing but leaves x alone until a frame passes.
    EXPECT_FLOAT_EQ(g.box->x(), 0);
    EXPECT_TRUE(g.gear->tweening());
    root().Update(0.25f);
    EXPECT_NEAR(g.box->x(), 25, 1e-3f);
    // Turning back halfway eases from where it is.
    g.c->selectedIndex(0);
    // The way back takes a full new second from x 25, not the quarter second already used: half of
    // it leaves 12.5.
    root().Update(0.5f);
    EXPECT_NEAR(g.box->x(), 12.5f, 1e-3f);
    root().Update(0.6f);
    EXPECT_FLOAT_EQ(g.box->x(), 0);
    EXPECT_FALSE(g.gear->tweening());

    // The in-between values are no page's state, and code that moves the box wins.
    g.c->selectedIndex(1);
    root().Update(0.5f);
    // Writing x during the easing ends it, so the next full second doesn't carry the box on to
    // 100. The value also becomes page 1's state, as the return to that page shows.
    g.box->x(70);
    root().Update(1);
    EXPECT_FLOAT_EQ(g.box->x(), 70);
    g.c->selectedIndex(0);
    root().Update(1);
    EXPECT_FLOAT_EQ(g.box->x(), 0) << "page 0 kept its own state";
    g.c->selectedIndex(1);
    root().Update(1);
    EXPECT_FLOAT_EQ(g.box->x(), 70) << "page 1 keeps what the code set";
}

// The order of the fields matters: dir is initialised from folder, so folder has to be declared
// first. The constructor makes the subfolder because opening an output file creates no
// directories.
struct TempPackage {
    testsupport::TempDir folder{"ui-animation"};
    std::filesystem::path dir{folder.path()};
    TempPackage() { std::filesystem::create_directories(dir / "components"); }
    void Write(const std::string& relative, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the package is loaded.
        std::ofstream(dir / relative) << text;
    }
};

TEST_F(UiTest, PackageReadsGearTweensAndTransitionLabels) {
    TempPackage pkg;
    pkg.Write("package.json", R"({"name":"Anim"})");
    // Children "a" and "b" give the tween in its object and its plain true form. Child "bad" has
    // two faults in one tween, and transition "u" has a label before time 0.
    pkg.Write("components/Win.json", R"({
      "controllers": [{ "name": "c", "pages": ["0", "1"] }],
      "children": [
        { "type": "graph", "name": "a", "gears": { "xy": { "controller": "c",
          "pages": { "1": [100, 0] }, "tween": { "duration": 1, "ease": "linear" } } } },
        { "type": "graph", "name": "b", "gears": { "look": { "controller": "c",
          "pages": { "1": { "alpha": 0 } }, "tween": true } } },
        { "type": "graph", "name": "bad", "gears": { "xy": { "controller": "c",
          "pages": { "1": [5, 5] }, "tween": { "duration": -1, "ease": "wobbly" } } } }
      ],
      "transitions": [
        { "name": "t", "labels": { "mid": 0.5 }, "tracks": [ { "target": "a", "prop": "alpha",
          "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] } ] },
        { "name": "u", "labels": { "neg": -2 }, "tracks": [] }
      ]
    })");
    LogCapture log;
    // Faulty members are reported but don't fail the load, so a package is still returned.
    ASSERT_NE(UIPackage::AddPackage(pkg.dir.string()), nullptr);
    // Both faults of "bad" are joined in one message, which is why three faults make two errors.
    for (const char* e : {"child \"bad\": gear tween \"duration\" must be a number of seconds; "
                          "gear tween names an unknown easing \"wobbly\"",
                          "transition \"u\": label \"neg\" needs a name and a time of at least 0"})
        EXPECT_TRUE(log.Contains(e)) << e;
    EXPECT_EQ(log.Count(LogType::Error), 2) << "one error per faulty member";

    auto* win = root().Add(UIPackage::CreateObject("Anim", "Win"))->asCom();
    ASSERT_NE(win, nullptr);
    const Gear* a = win->GetChild("a")->GetGear(GearType::XY);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->tween());
    EXPECT_FLOAT_EQ(a->tweenDuration(), 1);
    EXPECT_EQ(a->tweenEase(), EaseType::Linear);
    const Gear* b = win->GetChild("b")->GetGear(GearType::Look);
    EXPECT_TRUE(b->tween());
    EXPECT_FLOAT_EQ(b->tweenDuration(), Gear::kDefaultTweenDuration);
    // Page 1 sends "a" towards x 100 over its 1 s linear tween, so half a second later it is at
    // 50.
    win->GetController("c")->selectedIndex(1);
    root().Update(0.5f);
    EXPECT_NEAR(win->GetChild("a")->x(), 50, 1e-3f);
    EXPECT_EQ(win->GetTransition("t")->LabelTime("mid"), 0.5f);
    // The bad label is dropped while its transition stays, so the lookup yields an empty result.
    EXPECT_FALSE(win->GetTransition("u")->LabelTime("neg").has_value());
}

}  // namespace
}  // namespace ui
