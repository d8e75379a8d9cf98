#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Transition.h"

namespace ui {
namespace {

using test::UiTest;

std::unique_ptr<GComponent> Panel(const char* name, float w, float h) {
    auto c = std::make_unique<GComponent>();
    c->name(name);
    c->SetSize(w, h);
    return c;
}

std::unique_ptr<GGraph> Box(const char* name, float x, float y) {
    auto g = std::make_unique<GGraph>();
    g->name(name);
    g->SetXY(x, y);
    g->SetSize(50, 50);
    g->DrawRect(0, Color::Black(), Color::White());
    return g;
}

// Scenarios that hang or break at exit when they go wrong run in a child process with a deadline,
// so a hang fails the test instead of stalling the suite. The child exits (running the program's
// exit) with 0 when every check held, and its error output must match message.
template <class F>
void ExpectReturnsCleanly(F body, const char* message) {
    // The child starts afresh rather than from a fork of a process that may run other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(5);
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), message);
}

TEST_F(UiTest, RemovingChildrenDisposedEarlierInTheSameTapReturns) {
    ExpectReturnsCleanly(
        [&] {
            auto* window = root().Add(Panel("window", 200, 200));
            auto* panel = window->Add(Panel("panel", 200, 200));
            auto* close = panel->Add(Box("close", 0, 0));
            panel->Add(Box("other", 60, 0));
            // The close handler disposes the window; a later handler of the same tap clears the
            // panel inside it.
            close->onClick().Add([&](EventContext&) { window->Dispose(); });
            root().onClick().Add([&](EventContext&) { panel->RemoveChildren(); });
            root().TouchBegin(0, {10, 10});
            root().TouchEnd(0, {10, 10});
            EXPECT_EQ(panel->numChildren(), 0);
            EXPECT_EQ(root().numChildren(), 0);
            root().Update(0.016f);
            // Children not yet disposed go the ordinary way.
            auto* other = root().Add(Panel("other", 100, 100));
            other->Add(Box("a", 0, 0));
            other->Add(Box("b", 0, 0));
            other->RemoveChildren();
            EXPECT_EQ(other->numChildren(), 0);
            root().Update(0.016f);
        },
        "");
}

// A window whose own code runs when it is destroyed, as a window's C++ object would.
class Probe : public GComponent {
  public:
    ~Probe() override {
        if (onDestroyed)
            onDestroyed();
    }
    std::function<void()> onDestroyed;
};

TEST_F(UiTest, ExitingWithASceneOnStageTearsTheRootDownSoundly) {
    ExpectReturnsCleanly(
        [&] {
            auto* window = root().Add(std::make_unique<Probe>());
            window->SetSize(200, 200);
            window->Add(Box("face", 0, 0));
            auto* pulse = window->AddTransition(std::make_unique<Transition>(window, "pulse"));
            Transition::Track track;
            track.prop = TransitionProp::Alpha;
            track.keys = {{0, TweenValue(1.0f)}, {1, TweenValue(0.5f)}};
            pulse->AddTrack(track);
            pulse->Play(-1, 0);
            window->TweenMoveX(100, 5);
            root().timers().Add(*window, 0.5f, kRepeatForever, [] {});
            root().Update(0.1f);
            window->onDestroyed = [window] {
                std::fprintf(stderr, "window destroyed: %s\n",
                             GRoot::HasInstance() ? "root still the instance" : "root torn down");
                GTween::Kill(window);  // reaches the root being torn down, still whole
            };
            // No reset: the program ends with the scene on stage and the animation playing.
        },
        "window destroyed: root torn down");
}

TEST_F(UiTest, TearingTheRootDownLeavesNoRootBehind) {
    auto* window = root().Add(std::make_unique<Probe>());
    window->TweenFade(0, 1);
    bool rootSeen = true;
    window->onDestroyed = [&rootSeen, window] {
        rootSeen = GRoot::HasInstance();
        GTween::Kill(window);
    };
    GRoot::ResetInstance();
    EXPECT_FALSE(rootSeen);
    EXPECT_FALSE(GRoot::HasInstance()) << "nothing torn down made a new root";
}

}  // namespace
}  // namespace ui
