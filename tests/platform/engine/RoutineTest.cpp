/*
 * Tests coroutines that are resumed once per pass. Start only stores a routine; its body begins
 * with the next Resume and runs on to its first wait. The count of stored routines shows that
 * finished or stopped ones are let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Routines;
using engine::WaitUntil;

// The name is taken by value so that it lives in the coroutine's frame, while the log is a
// reference and must outlive the routine.
Routine Counter(std::vector<std::string>& log, std::string name, int frames) {
    log.push_back(name + " start");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        log.push_back(name + " " + std::to_string(i));
    }
}

TEST(RoutineTest, StartsOnTheNextPassAndResumesOncePerPass) {
    std::vector<std::string> log;
    Routines r;
    r.Start(Counter(log, "a", 2));
    EXPECT_TRUE(log.empty());
    r.Resume();
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    r.Resume();
    // The last step and the end of the routine fall in the same pass, so none is left afterwards.
    r.Resume();
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a 0", "a 1"}));
    EXPECT_EQ(r.count(), 0u);
}

TEST(RoutineTest, WaitsForItsCondition) {
    bool ready = false;
    int after = 0;
    Routines r;
    // The variables are passed as parameters because captures live in the lambda object, a
    // temporary that is gone before the body runs.
    r.Start([](bool& ready, int& after) -> Routine {
        co_await WaitUntil{[&] { return ready; }};
        ++after;
    }(ready, after));
    r.Resume();
    r.Resume();
    EXPECT_EQ(after, 0);
    ready = true;
    r.Resume();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(r.count(), 0u);
}

// What a routine holds goes when its owner stops it, also from inside a pass.
TEST(RoutineTest, StoppedRoutinesReleaseWhatTheyHold) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto holder = [](std::shared_ptr<int> held) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*held;
        }
    };
    {
        Routines r;
        // The move leaves the routine with the only strong reference, so the weak one expires
        // exactly when its frame is destroyed.
        r.Start(holder(std::move(token)));
        r.Resume();
        r.Resume();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());

    Routines r;
    auto second = std::make_shared<int>(0);
    watch = second;
    r.Start(holder(std::move(second)));
    r.Start([](Routines& owner) -> Routine {
        // Waiting one pass lets the holder start first, so that StopAll hits a suspended routine
        // as well as the running one.
        co_await NextFrame{};
        owner.StopAll();
    }(r));
    r.Resume();
    r.Resume();
    EXPECT_EQ(r.count(), 0u);
    EXPECT_TRUE(watch.expired());
}

TEST(RoutineTest, RoutinesStartedDuringAPassRunInTheNext) {
    std::vector<std::string> log;
    Routines r;
    r.Start([](Routines& owner, std::vector<std::string>& log) -> Routine {
        owner.Start(Counter(log, "child", 0));
        log.emplace_back("parent");
        co_return;
    }(r, log));
    r.Resume();
    EXPECT_EQ(log, (std::vector<std::string>{"parent"}));
    r.Resume();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child start"}));
}

}  // namespace
