/*
 * Checks the timing and lifetime rules of the toolkit's tweens and timers. The tests create tweens
 * or timers, step time by hand with Update or Advance, then read back object properties, counters
 * or a log of callbacks. The root owns the tween and timer lists, so a new root also means no work
 * left over from an earlier case. Several tests change those lists or dispose objects from inside
 * a callback, which the update pass has to survive. The last test lets the engine's frame loop
 * supply the frame time instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Easing.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Timers.h"

namespace ui {
namespace {

using test::UiTest;

TEST(Easing, KnownValues) {
    struct Case {
        EaseType type;
        float t;
        float expected;
    };
    const Case cases[] = {
        {EaseType::Linear, 0.25f, 0.25f},        {EaseType::QuadIn, 0.5f, 0.25f},
        {EaseType::QuadOut, 0.5f, 0.75f},        {EaseType::QuadInOut, 0.25f, 0.125f},
        {EaseType::QuadInOut, 0.75f, 0.875f},    {EaseType::CubicIn, 0.5f, 0.125f},
        {EaseType::CubicOut, 0.5f, 0.875f},      {EaseType::CubicInOut, 0.25f, 0.0625f},
        {EaseType::BackIn, 0.5f, -0.0876975f},   {EaseType::BackOut, 0.5f, 1.0876975f},
        {EaseType::BounceOut, 0.5f, 0.765625f},  {EaseType::BounceIn, 0.5f, 0.234375f},
        {EaseType::ElasticOut, 0.5f, 1.015625f},
    };
    for (const auto& c : cases) {
        // The tolerance covers the expected values that are rounded decimals, such as 1.0876975
        // for BackOut.
        EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-4f) << EaseName(c.type) << " at " << c.t;
    }
    // Every easing starts at 0 and ends at 1 exactly, whatever it does in between.
    for (int e = 0; e <= static_cast<int>(EaseType::BounceInOut); ++e) {
        // The cast walks the enumerators by number, so it relies on them being contiguous with
        // BounceInOut last. An easing added after BounceInOut would be skipped here.
        const auto type = static_cast<EaseType>(e);
        EXPECT_FLOAT_EQ(Ease(type, 0), 0) << EaseName(type);
        EXPECT_FLOAT_EQ(Ease(type, 1), 1) << EaseName(type);
        EXPECT_EQ(ParseEase(EaseName(type)), type);
    }
    // An unknown name yields an empty optional, not a fallback easing.
    EXPECT_FALSE(ParseEase("wobbly").has_value());
}

TEST_F(UiTest, TweenDefaultsToQuadOutAndHonoursDelay) {
    GObject obj;
    obj.TweenMoveX(100, 1.0f).SetDelay(0.5f);
    root().Update(0.4f);
    EXPECT_FLOAT_EQ(obj.x(), 0) << "nothing moves during the delay";
    root().Update(0.6f);  // 0.5 s into the tween
    // The two updates add up to 1.0 s, and 0.5 s of that is delay. QuadOut at t = 0.5 gives 1 -
    // 0.5 * 0.5 = 0.75, hence 75 of 100.
    EXPECT_NEAR(obj.x(), 75, 1e-3f) << "quadratic ease-out at half time";
    EXPECT_TRUE(GTween::IsTweening(&obj));
    // Total time is now 1.5 s, exactly delay plus duration, so the tween must finish in this very
    // update and not one frame later.
    root().Update(0.5f);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    EXPECT_FALSE(GTween::IsTweening(&obj));
}

TEST_F(UiTest, RepeatAndYoyoTiming) {
    struct Case {
        // Plays after the first one: 1 means two plays in all, and -1 never ends.
        int repeat;
        // Every second play runs backwards. With repeat -1 at 7.25 s, seven plays are over and the
        // eighth runs back from 10, so the value is 7.5.
        bool yoyo;
        float at;
        float expected;
        bool running;
    };
    // Linear 0 -> 10 over 1 s.
    const Case cases[] = {
        {1, false, 1.5f, 5, true},  {1, false, 2.1f, 10, false}, {1, true, 1.25f, 7.5f, true},
        {1, true, 2.5f, 0, false},  {2, true, 3.5f, 10, false},  {-1, true, 7.25f, 7.5f, true},
        {-1, false, 9.5f, 5, true}, {0, true, 1.5f, 10, false},
    };
    for (const auto& c : cases) {
        // A new root per case drops the endless tweens of earlier cases. Their callbacks refer to
        // the locals of a loop pass that has ended and must not run again.
        GRoot::ResetInstance();
        float value = -1;
        bool done = false;
        GTween::To(0, 10, 1.0f)
            .SetEase(EaseType::Linear)
            .SetRepeat(c.repeat, c.yoyo)
            .OnUpdate([&](GTweener& t) { value = t.value().x; })
            .OnComplete([&] { done = true; });
        // One update covers the whole time, so a single step may have to cross several repeats.
        // For {2, true, 3.5f} it passes all three plays and stops at 10, the end of the last
        // forward one.
        root().Update(c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f)
            << "repeat " << c.repeat << " yoyo " << c.yoyo << " at " << c.at;
        EXPECT_EQ(done, !c.running) << "repeat " << c.repeat << " at " << c.at;
    }
}

TEST_F(UiTest, KillWithAndWithoutCompleting) {
    struct Case {
        int repeat;
        bool yoyo;
        bool complete;
        // The position right after the kill. A quarter second of a linear move to 10 gives 2.5,
        // which stays unless the kill completes the tween.
        float expected;
        int completions;
    };
    const Case cases[] = {
        {0, false, false, 2.5f, 0},  // stays where it was
        {0, false, true, 10, 1},     // jumps to the end
        {1, true, true, 0, 1},       // a finite yoyo with an odd repeat ends at the start
        {-1, true, true, 0, 1},      // an endless pulse ends at its normal value
        {-1, false, true, 10, 1},
    };
    for (const auto& c : cases) {
        GRoot::ResetInstance();
        GObject obj;
        int completions = 0;
        obj.TweenMoveX(10, 1.0f)
            .SetEase(EaseType::Linear)
            .SetRepeat(c.repeat, c.yoyo)
            .OnComplete([&] { ++completions; });
        root().Update(0.25f);
        // With complete set, the kill itself moves the object to its final value and runs
        // OnComplete once, before returning.
        GTween::Kill(&obj, c.complete);
        EXPECT_NEAR(obj.x(), c.expected, 1e-3f) << "repeat " << c.repeat;
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(GTween::IsTweening(&obj));
        root().Update(1.0f);
        EXPECT_EQ(completions, c.completions) << "a killed tween never completes again";
    }
}

TEST_F(UiTest, KillByPropertyLeavesOtherTweens) {
    GObject obj;
    obj.TweenMoveX(10, 1);
    obj.TweenFade(0, 1);
    // The third argument narrows the kill to one property, so the fade on the same object keeps
    // running.
    GTween::Kill(&obj, false, TweenPropType::X);
    EXPECT_FALSE(GTween::IsTweening(&obj, TweenPropType::X));
    EXPECT_TRUE(GTween::IsTweening(&obj, TweenPropType::Alpha));
}

TEST_F(UiTest, TweenOfDisposedTargetFinishesSilently) {
    auto* parent = root().Add(std::make_unique<GComponent>());
    auto* child = parent->Add(std::make_unique<GObject>());
    int updates = 0, completions = 0;
    child->TweenMoveX(100, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    root().Update(0.1f);
    ASSERT_EQ(updates, 1);
    parent->Dispose();  // takes the child with it
    EXPECT_FALSE(GTween::IsTweening(child));
    // Long enough to finish the one-second tween had it survived. The unchanged counters show that
    // disposal ends a tween without a last update and without OnComplete.
    root().Update(2.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(root().tweens().activeCount(), 0);
}

TEST_F(UiTest, CallbacksMayDisposeTheirOwnTargetsAndOwners) {
    auto* a = root().Add(std::make_unique<GObject>());
    auto* b = root().Add(std::make_unique<GObject>());
    int aUpdates = 0, bTicks = 0, bTweenUpdates = 0;
    a->TweenMoveX(100, 1).OnUpdate([&] {
        ++aUpdates;
        a->Dispose();  // from inside its own tween
    });
    // The timer is bound to b, so disposing b in the first tick must also cancel the remaining
    // repeats.
    root().timers().Add(*b, 0.1f, kRepeatForever, [&] {
        ++bTicks;
        b->Dispose();  // the timer's owner, which has a tween of its own
    });
    b->TweenFade(0, 1).OnUpdate([&] { ++bTweenUpdates; });
    Advance(1.0f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(bTicks, 1);
    // Six steps of 1/60 s make 0.1 s, but rounding can push the tick into the seventh. An upper
    // bound also leaves open whether timers or tweens run first within a frame.
    EXPECT_LE(bTweenUpdates, 7);
    EXPECT_EQ(root().numChildren(), 0);
    EXPECT_EQ(root().tweens().activeCount(), 0);
}

TEST_F(UiTest, CallbacksMayAddAndRemoveDuringAPass) {
    std::vector<std::string> log;
    auto& tweens = root().tweens();
    // Declared before the first call because its callback captures the id by reference. The id is
    // filled in below, before any update can run the callback.
    std::uint64_t victim = 0;
    tweens.DelayedCall(0.1f).OnComplete([&] {
        log.emplace_back("a");
        tweens.Kill(victim, false);  // removes a later one
        // Made with the 0.1 s left of this frame: due 0.05 s into the next one.
        tweens.DelayedCall(0.15f).OnComplete([&] { log.emplace_back("added"); });
    });
    victim = tweens.DelayedCall(0.1f).OnComplete([&] { log.emplace_back("victim"); }).id();
    tweens.DelayedCall(0.1f).OnComplete([&] { log.emplace_back("c"); });
    root().Update(0.2f);
    // "c" still runs in the same pass, so removing the entry before it must not make the pass skip
    // one.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    root().Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "added"}));
}

TEST_F(UiTest, TimersRepeatBindAndRemove) {
    int ticks = 0, bound = 0, once = 0;
    auto* owner = root().Add(std::make_unique<GObject>());
    Timers& timers = root().timers();
    // No owner ends this timer, so it runs until Remove is called with its id.
    const auto forever = timers.AddUnbound(0.5f, kRepeatForever, [&] { ++ticks; });
    timers.Add(*owner, 0.5f, kRepeatForever, [&] { ++bound; });
    // The count is the total number of ticks: they fall at 0.25 s and 0.5 s, and the rest of the
    // 1.1 s adds none.
    timers.AddUnbound(0.25f, 2, [&] { ++once; });
    root().Update(1.1f);  // a long frame fires every interval it covers
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(bound, 2);
    EXPECT_EQ(once, 2);
    owner->Dispose();
    timers.Remove(forever);
    EXPECT_FALSE(timers.Exists(forever));
    // Another second would bring two more ticks to each repeating timer, had disposing the owner
    // or removing the id not stopped it.
    root().Update(1.0f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(bound, 2);
    EXPECT_EQ(once, 2);
}

TEST_F(UiTest, TimerRemovingItselfStops) {
    int ticks = 0;
    std::uint64_t id = 0;
    // The callback reads id by reference, which works because it first runs in Update, after the
    // assignment has been made.
    id = root().timers().AddUnbound(0.1f, kRepeatForever, [&] {
        ++ticks;
        root().timers().Remove(id);
    });
    // The update covers three intervals. Removal inside the first tick must also cancel the two
    // still due in this same update.
    root().Update(0.35f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(UiTest, ColourTweenReachesEndColour) {
    Color seen;
    GTween::ToColor({0, 0, 0, 255}, {255, 128, 0, 255}, 0.5f).OnUpdate([&](GTweener& t) {
        seen = t.value().color();
    });
    // Twice the duration: the value stops at the end colour instead of running past it.
    root().Update(1);
    EXPECT_EQ(seen, (Color{255, 128, 0, 255}));
}

}  // namespace
}  // namespace ui

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/ui/ToolkitHook.h"

namespace ui {
namespace {

TEST_F(UiTest, ToolkitRunsInTheFrameLoopWithItsFrameTime) {
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    InstallToolkitHook(loop);
    GObject obj;
    obj.TweenMoveX(100, 1.0f).SetEase(EaseType::Linear);
    // 31 frames of 16 ms make only 496 ms. The tolerance below equals 0.1 ms of movement, so the
    // toolkit has to receive the full 500 ms, remainder included.
    loop.RunForMs(clock, 500, 16);
    EXPECT_NEAR(obj.x(), 50, 1e-2f);
    // Losing focus drops a touch in progress: no click when it ends after the return.
    auto* button = root().Add(std::make_unique<GComponent>());
    button->SetSize(100, 100);
    int clicks = 0;
    button->onClick().Add([&](EventContext&) { ++clicks; });
    root().TouchBegin(0, {10, 10});
    // The touch began inside the button, so without the focus change the TouchEnd below would
    // count as a click.
    loop.SetFocus(false);
    loop.SetFocus(true);
    root().TouchEnd(0, {10, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(root().touchCount(), 0);
}

}  // namespace
}  // namespace ui
