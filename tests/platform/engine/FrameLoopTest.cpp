/*
 * Checks how a frame loop sequences the callbacks of its components, by comparing a journal of
 * calls with the exact list expected. Components and hooks append to one vector, so their order
 * relative to each other shows in a single comparison. Each test builds a manual clock and then a
 * loop on it, and moves time by hand, which keeps the timing figures exact. Setup calls are
 * cleared from the journal where only the later ones matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"

namespace {

using engine::FrameLoop;
using engine::ManualClock;

// Writes every call it receives into a shared journal as "name:Call".
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The update is noted before the hook runs, so whatever the hook causes, such as the
        // destruction of another component, comes after it in the journal. Calling an empty
        // std::function would throw, hence the test for components without a hook.
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus1" : "Focus0"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause1" : "Pause0"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("Destroy"); }

    // Lets a test change the scene from inside Update, while the loop is walking its components.
    std::function<void()> onUpdate;

  private:
    void Note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

using Journal = std::vector<std::string>;

TEST(FrameLoop, FramePhasesRunInOrderAndComponentsInStartUpOrder) {
    Journal j;  // outlives the loop, which reports OnDestroy into it
    ManualClock clock;
    FrameLoop loop(clock);
    loop.SetInputHook([&] { j.push_back("input"); });
    loop.SetToolkitHook([&] { j.push_back("toolkit"); });
    loop.SetDrawHook([&] { j.push_back("draw"); });
    auto& main = loop.CreateObject("main");
    auto& other = loop.CreateObject("other");
    main.AddComponent<Recorder>(j, "a");
    other.AddComponent<Recorder>(j, "b");
    main.AddComponent<Recorder>(j, "c");
    EXPECT_EQ(j, (Journal{"a:Awake", "b:Awake", "c:Awake"}));
    j.clear();

    // 32 ms in steps of 16 give two frames. Start shows up in the first one only, and c comes
    // after b although it shares an object with a: what counts is the order of adding, not the
    // owner.
    loop.RunForMs(clock, 32, 16);
    EXPECT_EQ(j, (Journal{"input", "a:Start", "b:Start", "c:Start", "a:Update", "b:Update",
                          "c:Update", "toolkit", "draw", "input", "a:Update", "b:Update",
                          "c:Update", "toolkit", "draw"}));
    EXPECT_EQ(loop.Find("other"), &other);
    EXPECT_EQ(loop.Find("missing"), nullptr);
    // The capture begins after the plain lookup, so the single error counted belongs to
    // FindRequired.
    engine::LogCapture log;
    EXPECT_EQ(loop.FindRequired("missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("\"missing\""));
}

TEST(FrameLoop, ComponentsMayBeAddedAndDestroyedWhileTheFrameRuns) {
    Journal j;  // outlives the loop, which reports OnDestroy into it
    ManualClock clock;
    FrameLoop loop(clock);
    auto& obj = loop.CreateObject("obj");
    auto* a = obj.AddComponent<Recorder>(j, "a");
    auto* b = obj.AddComponent<Recorder>(j, "b");
    auto* c = obj.AddComponent<Recorder>(j, "c");
    // Gets the Start calls out of the way, so that the journal below holds one ordinary frame.
    loop.Tick();
    j.clear();

    // a adds d and destroys c (later in the order) and itself; b destroys itself.
    a->onUpdate = [&] {
        obj.AddComponent<Recorder>(j, "d");
        loop.Destroy(*c);
        loop.Destroy(*a);
    };
    b->onUpdate = [&] { loop.Destroy(*b); };
    loop.Tick();
    // d awakes inside AddComponent but neither starts nor updates before the next frame. c is
    // destroyed ahead of its turn and therefore has no Update entry.
    EXPECT_EQ(j,
              (Journal{"a:Update", "d:Awake", "c:Destroy", "a:Destroy", "b:Update", "b:Destroy"}));
    EXPECT_EQ(obj.Components().size(), 1u);
    j.clear();
    loop.Tick();
    EXPECT_EQ(j, (Journal{"d:Start", "d:Update"}));
    EXPECT_NE(obj.GetComponent<Recorder>(), nullptr);
}

TEST(FrameLoop, DestroyingAnObjectDestroysItsComponentsAndHidesIt) {
    Journal j;  // outlives the loop, which reports OnDestroy into it
    ManualClock clock;
    FrameLoop loop(clock);
    auto& doomed = loop.CreateObject("doomed");
    // The killer's object is created second, but its component is added first, so k updates before
    // x. x has started by then, as the Start calls precede the updates, yet it never gets an
    // Update.
    auto* killer = loop.CreateObject("killer").AddComponent<Recorder>(j, "k");
    doomed.AddComponent<Recorder>(j, "x");
    killer->onUpdate = [&] { loop.Destroy(doomed); };
    loop.Tick();
    EXPECT_EQ(j, (Journal{"k:Awake", "x:Awake", "k:Start", "x:Start", "k:Update", "x:Destroy"}));
    EXPECT_EQ(loop.Find("doomed"), nullptr);
}

TEST(FrameLoop, GameTimeFrameTimeAndRealTime) {
    // The clock begins at a reading other than zero, which shows that the loop counts from its own
    // start.
    ManualClock clock(5'000'000);
    FrameLoop loop(clock);
    for (int i = 1; i <= 100; ++i) {
        clock.AdvanceMs(16);
        loop.Tick();
        // Exact comparison works here because whole numbers of this size have an exact double
        // form.
        ASSERT_EQ(loop.timeMs(), 16.0 * i);
        ASSERT_EQ(loop.deltaTimeMs(), 16.0);
    }
    EXPECT_EQ(loop.frameCount(), 100);

    // The time spent in the background is real time but not game time.
    loop.SetPaused(true);
    clock.AdvanceMs(60'000);
    loop.Tick();
    EXPECT_EQ(loop.frameCount(), 100);
    loop.SetPaused(false);
    clock.AdvanceMs(20);
    loop.Tick();
    // 100 frames of 16 ms and one of 20 ms make 1620. Real time adds the 60,000 ms of the pause:
    // 61,620 ms, or 61.62 s.
    EXPECT_EQ(loop.timeMs(), 1620.0);
    EXPECT_EQ(loop.deltaTimeMs(), 20.0);
    EXPECT_DOUBLE_EQ(loop.realtimeSinceStartup(), 61.62);
}

TEST(FrameLoop, FocusPauseAndQuitReachEveryComponentOnce) {
    Journal j;  // outlives the loop, which reports OnDestroy into it
    ManualClock clock;
    FrameLoop loop(clock);
    auto& obj = loop.CreateObject("obj");
    obj.AddComponent<Recorder>(j, "a");
    obj.AddComponent<Recorder>(j, "b");
    loop.Tick();
    j.clear();
    loop.SetFocus(true);  // already focused: nothing to tell
    loop.SetFocus(false);
    loop.SetPaused(true);
    loop.SetPaused(false);
    loop.SetFocus(true);
    loop.Quit();
    loop.Quit();
    EXPECT_EQ(j, (Journal{"a:Focus0", "b:Focus0", "a:Pause1", "b:Pause1", "a:Pause0", "b:Pause0",
                          "a:Focus1", "b:Focus1", "a:Quit", "b:Quit"}));
    j.clear();
    clock.AdvanceMs(16);
    loop.Tick();
    EXPECT_TRUE(j.empty());
}

TEST(FrameLoop, DisabledComponentsAreNotUpdatedAndTouchCountNeverGoesNegative) {
    Journal j;  // outlives the loop, which reports OnDestroy into it
    ManualClock clock;
    FrameLoop loop(clock);
    auto* a = loop.CreateObject("o").AddComponent<Recorder>(j, "a");
    // Awake has already run at this point. Start is held back along with Update and is made up for
    // in the first enabled frame.
    a->enabled(false);
    loop.Tick();
    EXPECT_EQ(j, (Journal{"a:Awake"}));
    a->enabled(true);
    loop.Tick();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:Start", "a:Update"}));

    loop.TouchDown();
    loop.TouchDown();
    loop.TouchUp();
    EXPECT_EQ(loop.touchCount(), 1);
    // Two touches down and one up left 1; the next release gives 0 and the surplus one changes
    // nothing.
    loop.TouchUp();
    loop.TouchUp();
    EXPECT_EQ(loop.touchCount(), 0);
}

}  // namespace
