/*
 * Drives the timer manager and the frame rate controller through a hand-moved clock, so frames
 * have exact lengths and expected times can be written as plain numbers. A test adds events, moves
 * the clock, ticks the loop and then compares what the callbacks recorded with the chains
 * reachable from Heads(). Interval timers hang behind a sentinel in one chain, while the Index,
 * Float and Share kinds have chains of their own. Time passes only when a test advances the clock,
 * so the order of advance first, tick second matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/FrameCtrl.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Repeat.h"

namespace {

using Tesk::Time::TimeEvent;
using Tesk::Time::TimeMgr;
using Tesk::Time::TimeState;

// The clock member must stay declared before the loop, since members are built in that order and
// the loop is constructed from the clock.
class TimeMgrTest : public ::testing::Test {
  protected:
    TimeMgrTest() : loop(clock) { mgr = loop.CreateObject("main").AddComponent<TimeMgr>(); }

    // One frame, ms after the previous one.
    void Frame(int ms) {
        clock.AdvanceMs(ms);
        loop.Tick();
    }
    // Takes an absolute game time, not a duration, and runs only steps that end at or before it.
    // From 1000, a target of 2600 with step 20 gives 80 frames; a target already passed gives
    // none.
    void FramesUntil(double timeMs, int step) {
        while (loop.timeMs() + step <= timeMs) {
            Frame(step);
        }
    }
    // Counts the head itself, so the interval chain reads 1 when only the sentinel is left. A kind
    // that has no head yet gives 0.
    int ChainLength(TimeState kind) const {
        for (const auto& head : mgr->Heads()) {
            if (head->Type == kind) {
                int n = 0;
                for (const TimeEvent* e = head.get(); e; e = e->Next.get()) {
                    ++n;
                }
                return n;
            }
        }
        return 0;
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    TimeMgr* mgr = nullptr;
};

TEST_F(TimeMgrTest, WakingPublishesTheManagerSetsSixtyFpsAndPlantsTheSentinel) {
    EXPECT_EQ(TimeMgr::Instance(), mgr);
    EXPECT_EQ(loop.targetFrameRate(), 60);
    ASSERT_EQ(mgr->Heads().size(), 1u);
    const TimeEvent& sentinel = *mgr->Heads()[0];
    EXPECT_EQ(sentinel.Type, TimeState::InterTimer);
    EXPECT_FALSE(sentinel.Back);
    EXPECT_EQ(sentinel.Interval, 2147483647);
    EXPECT_EQ(sentinel.loop, 1);
}

TEST_F(TimeMgrTest, IntervalTimerFiresOnDueFramesAndCatchesUpOnePerFrameAfterAGap) {
    // Starting at 1000 shows that the first due moment is counted from when the timer is added:
    // 1000 + 500 = 1500.
    FramesUntil(1000, 20);
    std::vector<float> fired;
    auto ev = TimeMgr::AddInterEvent(
        [&](int t1, float t2) {
            EXPECT_EQ(t1, 0);
            fired.push_back(t2);
        },
        500, -1);
    FramesUntil(2600, 20);
    EXPECT_EQ(fired, (std::vector<float>{1500, 2000, 2500}));

    fired.clear();
    Frame(2000);  // 4600: 1500 ms behind
    // The gap skipped the due moments 3000, 3500, 4000 and 4500. The long frame pays for one and
    // the next three frames for the others, so 4680 and 4700 stay silent.
    for (int i = 0; i < 5; ++i) {
        Frame(20);
    }
    EXPECT_EQ(fired, (std::vector<float>{4600, 4620, 4640, 4660}));
    FramesUntil(5000, 20);
    // Catching up has not shifted the schedule: the next call still falls on a multiple of 500.
    EXPECT_EQ(fired.back(), 5000);
}

TEST_F(TimeMgrTest, LimitedStoppedAndZeroLoopTimersAreUnlinkedAtTheirNextDueMoment) {
    int three = 0, zero = 0, stopped = 0;
    auto ev3 = TimeMgr::AddInterEvent([&](int, float) { ++three; }, 100, 3);
    auto ev0 = TimeMgr::AddInterEvent([&](int, float) { ++zero; }, 100, 0);
    auto evStop = TimeMgr::AddInterEvent([&](int, float) { ++stopped; }, 1000, -1);
    // Destroy only marks the event. It stays linked until its due moment at 1000, so the chain
    // still holds the sentinel and three timers.
    evStop->Destroy();
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 4);

    FramesUntil(100, 50);  // ev0 due: unlinked without a call
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 3);
    FramesUntil(300, 50);
    EXPECT_EQ(three, 3);
    // The third call does not unlink ev3; the chain is still sentinel, ev3 and evStop. Its removal
    // waits for the next due moment, at 400.
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 3);
    FramesUntil(400, 50);  // fourth due moment of ev3
    EXPECT_EQ(three, 3);
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 2);
    FramesUntil(1000, 50);  // the stopped one leaves silently at its due moment
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 1);
    EXPECT_EQ(zero + stopped, 0);
    // Handles outlive the chain's hold on them.
    ev3->Destroy();
    EXPECT_EQ(ev3->loop, 0);
}

TEST_F(TimeMgrTest, CallbacksMayStopTimersAndAddNewOnesDuringTheWalk) {
    std::vector<char> order;
    // Declared ahead of the callbacks because these capture the handles by reference and use them
    // only when they run, after all of them have been assigned.
    std::shared_ptr<TimeEvent> a, b, c, added;
    a = TimeMgr::AddInterEvent(
        [&](int, float) {
            order.push_back('a');
            a->Destroy();  // itself
            b->Destroy();  // one behind it, due in this very frame
            added = TimeMgr::AddInterEvent([&](int, float) { order.push_back('n'); }, 100, -1);
        },
        100, -1);
    b = TimeMgr::AddInterEvent([&](int, float) { order.push_back('b'); }, 100, -1);
    c = TimeMgr::AddInterEvent([&](int, float) { order.push_back('c'); }, 100, -1);
    Frame(100);
    // b was due but stopped: unlinked without a call; the new timer is reached but not due.
    EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 4);  // sentinel, a, c, new
    // At 200 the stopped a is due and leaves without a call, c fires again, and the timer added at
    // 100 fires for the first time. Sentinel, c and the new timer remain.
    Frame(100);
    EXPECT_EQ(order, (std::vector<char>{'a', 'c', 'c', 'n'}));
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 3);
}

// The test holds the only shared_ptr to the owner that it can reset, so the events must not keep
// the owner alive themselves. Otherwise the reset would end nothing.
TEST_F(TimeMgrTest, EventsWithAnOwnerEndWithIt) {
    auto owner = std::make_shared<int>(0);
    int ticks = 0, frames = 0, unbound = 0;
    auto ev =
        TimeMgr::AddInterEvent([&](int, float) { ++ticks; }, 100, engine::kRepeatForever, owner);
    mgr->AddEvent(
        TimeState::Float, [&](int, float) { ++frames; }, owner);
    TimeMgr::AddInterEvent([&](int, float) { ++unbound; }, 100, engine::kRepeatForever);
    // Four 50 ms frames: the timers are due at 100 and 200, while the Float event runs on all
    // four.
    FramesUntil(200, 50);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 3);

    owner.reset();
    FramesUntil(600, 50);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(unbound, 6) << "an event without an owner runs on";
    EXPECT_EQ(ChainLength(TimeState::InterTimer), 2) << "the owned timer left the chain";
    // The handle still works after the owner is gone, and its loop count of 0 tells the holder
    // that the timer has ended.
    EXPECT_EQ(ev->loop, 0);
}

TEST_F(TimeMgrTest, IndexEventsGetWholeSixteenMsStepsAndCarryTheRemainder) {
    std::vector<int> got, second;
    auto head = mgr->AddEvent(TimeState::Index, [&](int t1, float t2) {
        EXPECT_EQ(t2, 0.0f);
        got.push_back(t1);
    });
    mgr->AddEvent(TimeState::Index, [&](int t1, float) { second.push_back(t1); });
    for (int i = 0; i < 4; ++i) {
        Frame(40);
    }
    Frame(10);
    // 40 gives 32 and leaves 8; 8 + 40 gives 48 and leaves 0; the same pair repeats. The last 10
    // ms hold no whole step, yet the callback still runs, with 0.
    EXPECT_EQ(got, (std::vector<int>{32, 48, 32, 48, 0}));
    // Two events in one chain see the same steps, so the first must not use up the time of the
    // second.
    EXPECT_EQ(second, got);
    EXPECT_EQ(head->SumIndex, 10);
    EXPECT_EQ(ChainLength(TimeState::Index), 2);
}

TEST_F(TimeMgrTest, SixteenMsFramesDeliverSixteenEveryFrameForHours) {
    int frames = 0, wrong = 0;
    mgr->AddEvent(TimeState::Index, [&](int t1, float) {
        ++frames;
        // Adds 1 on a mismatch. Counting keeps a failure to one message instead of up to
        // 1,350,000.
        wrong += t1 != 16;
    });
    // Six hours of 16 ms frames, far past the range where float ms would lose whole steps.
    for (int i = 0; i < 6 * 3600 * 1000 / 16; ++i) {
        Frame(16);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(frames, 6 * 3600 * 1000 / 16);
}

// Unlike the Index kind, nothing is rounded to steps or carried: a 7 ms frame delivers 7 at once.
TEST_F(TimeMgrTest, FloatEventsGetTheExactElapsedTime) {
    std::vector<float> got;
    mgr->AddEvent(TimeState::Float, [&](int t1, float t2) {
        EXPECT_EQ(t1, 0);
        got.push_back(t2);
    });
    Frame(7);
    Frame(33);
    Frame(1);
    EXPECT_EQ(got, (std::vector<float>{7, 33, 1}));
}

TEST_F(TimeMgrTest, ShareCatchesUpModerateBacklogsInEightyMsSlices) {
    struct Case {
        std::vector<int> frames;
        std::vector<float> delivered;
    };
    // The first case in numbers: 200 delivers 80 and leaves 120; 136 delivers 80 and leaves 56; 72
    // is below 96 and goes out whole; the last frame is simply 16. The 6 s case is 375 steps,
    // beyond the 300 that are still sliced.
    const std::vector<Case> cases = {
        // 200 ms behind: 80 per frame while at least 96 ms behind, then the rest.
        {{200, 16, 16, 16}, {80, 80, 72, 16}},
        // 6 s behind: all at once, no backlog kept.
        {{6000, 16}, {6000, 16}},
        // 4800 ms is 300 steps: still caught up in slices.
        {{4800}, {80}},
        // 95 ms (5 steps) is delivered whole.
        {{95}, {95}},
    };
    // A clock, loop and manager per case keep one case's backlog out of the next. Events go in
    // through m itself, because the fixture's manager exists at the same time.
    for (const Case& c : cases) {
        engine::ManualClock clk;
        engine::FrameLoop lp(clk);
        auto* m = lp.CreateObject("t").AddComponent<TimeMgr>();
        std::vector<float> got;
        m->AddEvent(TimeState::Share, [&](int, float t2) { got.push_back(t2); });
        for (int ms : c.frames) {
            clk.AdvanceMs(ms);
            lp.Tick();
        }
        EXPECT_EQ(got, c.delivered) << "first frame " << c.frames[0];
    }
}

TEST_F(TimeMgrTest, OneHeadPerKindAndHeadsAddedDuringThePassWaitForTheNextFrame) {
    int index = 0;
    bool added = false;
    mgr->AddEvent(TimeState::Float, [&](int, float) {
        // Without this flag the callback would add another Index event on the second frame too.
        if (!added) {
            added = true;
            mgr->AddEvent(TimeState::Index, [&](int, float) { ++index; });
        }
    });
    mgr->AddEvent(TimeState::Float, [](int, float) {});
    Frame(16);
    EXPECT_EQ(index, 0);
    Frame(16);
    EXPECT_EQ(index, 1);
    // Four events but three heads: the sentinel, Float and Index. The second Float event joined
    // the existing chain, and new heads go to the end.
    ASSERT_EQ(mgr->Heads().size(), 3u);
    EXPECT_EQ(mgr->Heads()[1]->Type, TimeState::Float);
    EXPECT_EQ(mgr->Heads()[2]->Type, TimeState::Index);
    EXPECT_EQ(ChainLength(TimeState::Float), 2);
}

TEST_F(TimeMgrTest, TimestampsFollowGameTimeFromTheBase) {
    mgr->SetTimesTamp(1'700'000'000'500.5);  // half to even: ...500
    EXPECT_EQ(TimeMgr::msTimestamp(), 1'700'000'000'500.0);
    EXPECT_EQ(TimeMgr::sTimestamp(), 1'700'000'000);
    for (int i = 0; i < 32; ++i) {
        Frame(16);
    }
    // 32 frames of 16 ms are 512 ms, and 500 + 512 crosses into the next second. The seconds value
    // drops the remaining 12 ms.
    EXPECT_EQ(TimeMgr::msTimestamp(), 1'700'000'001'012.0);
    EXPECT_EQ(TimeMgr::sTimestamp(), 1'700'000'001);
    EXPECT_EQ(TimeMgr::MsTime(), 512);
    // Set 512 ms into the run: the new base counts from this moment, so the time already played is
    // not added to it.
    mgr->SetTimesTamp(1'700'000'000'001.5);  // half to even: ...002
    EXPECT_EQ(TimeMgr::msTimestamp(), 1'700'000'000'002.0);

    // The real base is the wall clock; on this manual clock, the whole second it lies in, so a
    // headless run's seconds turn at the same game times in every run.
    mgr->SetTimesTamp();
    const auto wall = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // The tolerance covers the fraction cut from the base and a second that turns between the two
    // clock readings.
    EXPECT_NEAR(TimeMgr::sTimestamp(), static_cast<double>(wall), 2.0);
    EXPECT_EQ(std::fmod(TimeMgr::msTimestamp(), 1000.0), 0.0);
    Frame(999);
    EXPECT_EQ(std::fmod(TimeMgr::msTimestamp(), 1000.0), 999.0);
}

// Runs without the fixture, so no manager is created here. It also needs the managers of earlier
// tests to have withdrawn themselves from Instance() when their loops were destroyed.
TEST(TimeMgrWithoutManager, IntervalTimerIsRefusedWithAnError) {
    ASSERT_EQ(TimeMgr::Instance(), nullptr);
    engine::LogCapture log;
    int calls = 0;
    auto ev = TimeMgr::AddInterEvent([&](int, float) { ++calls; }, 10, -1);
    // A refused timer still yields an event object, so callers can use the handle without a null
    // check.
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(calls, 0);
}

class FrameCtrlTest : public ::testing::Test {
  protected:
    FrameCtrlTest() : loop(clock) { ctrl = loop.CreateObject("main").AddComponent<FrameCtrl>(); }
    // Runs 16 ms frames until the given second, with a touch held during [touchAt, +0.1 s).
    void RunUntil(double seconds, double touchAt = -1) {
        // The small allowance keeps rounding in the summed seconds from dropping a frame that ends
        // exactly on the limit.
        while (loop.time() + 0.016 <= seconds + 1e-9) {
            const bool touching =
                touchAt >= 0 && loop.time() >= touchAt && loop.time() < touchAt + 0.1;
            // Set before the tick, and judged by the time at which the previous frame ended, so
            // the frame about to run sees the touch.
            loop.touchCount(touching ? 1 : 0);
            clock.AdvanceMs(16);
            loop.Tick();
        }
    }
    engine::ManualClock clock;
    engine::FrameLoop loop;
    FrameCtrl* ctrl;
};

// The checks sit 0.1 s either side of the minute, because 16 ms frames do not land exactly on 60
// s.
TEST_F(FrameCtrlTest, DropsToThirtySixtySecondsAfterStartWithoutTouches) {
    RunUntil(59.9);
    EXPECT_EQ(loop.targetFrameRate(), 60);
    RunUntil(60.1);
    EXPECT_EQ(loop.targetFrameRate(), 30);
    EXPECT_EQ(ctrl->_TargetFrameRate, 30);
}

// The touch ends at about 10.1 s, so the drop is due near 30.1 s, well before the minute an
// untouched start is given. A single frame with a new touch is enough to return to 60.
TEST_F(FrameCtrlTest, ATouchKeepsSixtyForTwentySecondsAndRestoresItAtOnce) {
    RunUntil(29.9, 10.0);  // touched from 10.0 to 10.1 s
    EXPECT_EQ(loop.targetFrameRate(), 60);
    RunUntil(30.2);
    EXPECT_EQ(loop.targetFrameRate(), 30);
    loop.TouchDown();
    clock.AdvanceMs(16);
    loop.Tick();
    EXPECT_EQ(loop.targetFrameRate(), 60);
}

}  // namespace
