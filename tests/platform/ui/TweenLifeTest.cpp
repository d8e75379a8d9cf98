#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Transition.h"

namespace ui {
namespace {

using test::UiTest;

// A full-screen window with a child "panel" and a closing animation "close": the panel fades
// 1 -> 0 over 0.5 s (linear).
GComponent* AddWindow(GRoot& root) {
    auto window = std::make_unique<GComponent>();
    window->name("window");
    window->SetSize(640, 1136);
    auto* panel = window->Add(std::make_unique<GComponent>());
    panel->name("panel");
    panel->SetSize(640, 1136);
    auto close = std::make_unique<Transition>(window.get(), "close");
    Transition::Track fade{"panel", TransitionProp::Alpha, "", {}};
    fade.keys = {{0, TweenValue(1.0f), true, EaseType::Linear}, {0.5f, TweenValue(0.0f), true}};
    close->AddTrack(fade);
    window->AddTransition(std::move(close));
    return root.Add(std::move(window));
}

TEST_F(UiTest, KillingATargetsTweensLeavesItsAnimationAndTimers) {
    GComponent* window = AddWindow(root());
    Transition* close = window->GetTransition("close");
    GObject* panel = window->GetChild("panel");

    close->Play();
    EXPECT_FALSE(GTween::IsTweening(window)) << "an animation alone is no tween";
    EXPECT_EQ(GTween::GetTween(window), nullptr);

    int moved = 0, called = 0, ticks = 0, closed = 0;
    window->TweenMoveX(100, 1).SetEase(EaseType::Linear).OnComplete([&] { ++moved; });
    GTween::DelayedCall(5).SetTarget(window).OnComplete([&] { ++called; });
    window->AddTimer(0.1f, kRepeatForever, [&] { ++ticks; });
    close->Play([&] { ++closed; });
    root().Update(0.25f);
    ASSERT_TRUE(GTween::IsTweening(window));

    GTween::Kill(window, true);
    EXPECT_FLOAT_EQ(window->x(), 100) << "a tween killed with completion jumps to its end";
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(called, 1) << "a delayed call killed with completion runs";
    EXPECT_FALSE(GTween::IsTweening(window));
    EXPECT_TRUE(close->isPlaying()) << "the animation runs on";
    EXPECT_NEAR(panel->alpha(), 0.5f, 1e-3f) << "and is not moved to its end";

    const int ticksAtKill = ticks;
    root().Update(0.3f);
    EXPECT_FALSE(close->isPlaying());
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_EQ(ticks, ticksAtKill + 3) << "the timer runs on";
}

TEST_F(UiTest, AWindowCancellingItsCallsWhileItClosesLeavesTheRootTouchable) {
    // A button behind the window, reachable once the window has gone.
    auto* button = root().AddChildAt(std::make_unique<GComponent>(), 0);
    button->SetSize(100, 100);
    int clicks = 0;
    button->onClick().Add([&](EventContext&) { ++clicks; });

    GComponent* window = AddWindow(root());
    GTween::DelayedCall(3).SetTarget(window).OnComplete([] {});  // a pending call of its own
    // Closing: taps are blocked until the closing animation has run.
    root().touchable(false);
    window->GetTransition("close")->Play([&] {
        window->Dispose();
        root().touchable(true);
    });
    Advance(0.2f);
    GTween::Kill(window);  // the window drops its pending calls as it goes
    Advance(0.5f);

    EXPECT_TRUE(root().touchable());
    EXPECT_EQ(root().numChildren(), 1);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AKeptHandleOfAnEndedTweenTouchesNothingElse) {
    auto* a = root().Add(std::make_unique<GObject>());
    auto* b = root().Add(std::make_unique<GObject>());
    TweenHandle f = a->TweenFade(0, .1f);
    EXPECT_TRUE(f.running());
    root().Update(.2f);
    EXPECT_FALSE(f.running());
    int bDone = 0;
    b->TweenMoveX(100, 1).SetEase(EaseType::Linear).OnComplete([&] { ++bDone; });
    // b's tween reuses the tweener a's tween had; the old handle must not reach it.
    f.Kill();
    f.Kill(true);
    f.SetPaused(true).SetDuration(10).OnComplete([&] { bDone += 100; });
    EXPECT_EQ(f.get(), nullptr);
    EXPECT_TRUE(GTween::IsTweening(b));
    root().Update(0.5f);
    EXPECT_FLOAT_EQ(b->x(), 50);
    root().Update(0.5f);
    EXPECT_EQ(bDone, 1);

    // A handle may outlive the manager itself.
    TweenHandle late = b->TweenMoveX(0, 1);
    GRoot::ResetInstance();
    EXPECT_FALSE(late.running());
    late.Kill(true);
}

TEST_F(UiTest, ChainedTweensCarryLeftoverTimeIntoTheSameFrame) {
    // A chain of two 0.5 s linear moves driven by 0.3 s frames is where an exact clock would put
    // it after every frame, including the one in which the second move starts.
    GObject obj;
    obj.TweenMoveX(50, 0.5f).SetEase(EaseType::Linear).OnComplete([&] {
        obj.TweenMoveX(100, 0.5f).SetEase(EaseType::Linear);
    });
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        root().Update(0.3f);
        xs.push_back(obj.x());
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 30, 1e-3f);
    EXPECT_NEAR(xs[1], 60, 1e-3f);
    EXPECT_NEAR(xs[2], 90, 1e-3f);

    // A chain of zero-length calls each handing on its leftover does not hang a frame.
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        GTween::DelayedCall(0).OnComplete(again);
    };
    GTween::DelayedCall(0).OnComplete(again);
    root().Update(0.1f);
    EXPECT_GT(calls, 1);
    EXPECT_LT(calls, 5000);
    root().tweens().Clear();
}

TEST_F(UiTest, ForeverIsOneConstantAndZeroIsNeverForever) {
    GComponent* window = AddWindow(root());
    int tweenDone = 0, onceDone = 0, endless = 0, zero = 0;
    GTween::To(0, 1, 0.5f).SetRepeat(kRepeatForever).OnComplete([&] { ++tweenDone; });
    GTween::To(0, 1, 0.5f).SetRepeat(0).OnComplete([&] { ++onceDone; });
    window->GetTransition("close")->Play(kRepeatForever, 0);
    root().timers().AddUnbound(1, kRepeatForever, [&] { ++endless; });
    std::uint64_t zeroTimer = 1;
    {
        engine::LogCapture log;
        zeroTimer = root().timers().AddUnbound(1, 0, [&] { ++zero; });
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    }
    Advance(30, 0.25f);
    EXPECT_EQ(tweenDone, 0);
    EXPECT_EQ(onceDone, 1);
    EXPECT_TRUE(window->GetTransition("close")->isPlaying());
    EXPECT_EQ(endless, 30);
    EXPECT_EQ(zero, 0) << "repeat 0 fires never, as a timer-manager loop of 0 does";
    EXPECT_FALSE(root().timers().Exists(zeroTimer));
}

TEST_F(UiTest, AnObjectsDelayedCallsAndTimersEndWithIt) {
    GComponent* window = AddWindow(root());
    GObject* panel = window->GetChild("panel");
    std::vector<std::string> log;
    window->DelayedCall(0.5f, [&] { log.emplace_back("window call"); });
    window->AddTimer(0.2f, kRepeatForever, [&] { log.emplace_back("window tick"); });
    panel->DelayedCall(0.5f, [&] { log.emplace_back("panel call"); });
    root().timers().CallLaterUnbound(0.5f, [&] { log.emplace_back("unbound"); });
    GTween::Kill(window);  // timers are not tweens
    root().Update(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"window tick"}));

    window->Dispose();  // takes the panel with it
    EXPECT_EQ(window->DelayedCall(0.1f, [&] { log.emplace_back("late"); }), 0u)
        << "a disposed object starts no timer";
    root().Update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"window tick", "unbound"}));

    // An object can also drop its timers and stay.
    auto* other = root().Add(std::make_unique<GObject>());
    int fired = 0;
    other->DelayedCall(0.1f, [&] { ++fired; });
    other->AddTimer(0.1f, 3, [&] { ++fired; });
    EXPECT_EQ(other->CancelTimers(), 2);
    root().Update(1.0f);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace ui
