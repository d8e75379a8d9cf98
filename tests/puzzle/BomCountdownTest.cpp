#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/TimeMgr.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/LLLBox.h"

namespace {

using State = BomCountdown::State;

TEST(BomCountdown, CountsTheLastArmedTileOfADrawnBoard) {
    LLLBox plain, first, last, spent;
    first._MaxTime(100000);
    last._MaxTime(5000);
    spent._maxtime = 100000;  // armed once, its time gone
    EXPECT_EQ(BomCountdown::Of({&plain, &first, &last, &spent}).Tile(), &last);
    EXPECT_FALSE(BomCountdown::Of({&plain, &spent, nullptr}).Active());
    EXPECT_FALSE(BomCountdown::Of({}).Active());

    BomCountdown none;
    const BomCountdown::Step step = none.Advance(16);
    EXPECT_EQ(step.state, State::None);
    EXPECT_EQ(step.digit, -1);
}

// A tile armed with 100 s shows 9 once fewer than ten seconds are left, then every second down
// to 0, and explodes in the frame its time drops below 0.
TEST(BomCountdown, ShowsTheLastTenSecondsAndExplodesBelowZero) {
    LLLBox tile;
    tile._MaxTime(100000);
    BomCountdown bom = BomCountdown::Of({&tile});
    std::vector<int> digits;
    int firstDigitLeft = -1;
    int frames = 0;
    BomCountdown::Step step;
    do {
        step = bom.Advance(16);
        ++frames;
        if (step.digit >= 0) {
            if (digits.empty()) {
                firstDigitLeft = tile._BomTime;
            }
            digits.push_back(step.digit);
        }
    } while (step.state == State::Counting && frames < 10000);
    EXPECT_EQ(step.state, State::Exploded);
    EXPECT_EQ(frames, 6251);  // 6250 frames of 16 ms leave exactly 0, which still counts
    EXPECT_EQ(tile._BomTime, -16);
    EXPECT_EQ(digits, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_LT(firstDigitLeft, 10000);
    EXPECT_GE(firstDigitLeft, 10000 - 16);
    EXPECT_TRUE(bom.Active());  // the revive ends it, not the explosion
    EXPECT_EQ(bom.Advance(16).state, State::Exploded);
    bom.End();
    EXPECT_EQ(bom.Advance(16).state, State::None);
}

TEST(BomCountdown, ATileThatLeftPlayEndsTheCountdownOnce) {
    LLLBox tile;
    tile._MaxTime(100000);
    BomCountdown bom = BomCountdown::Of({&tile});
    EXPECT_EQ(bom.Advance(16).state, State::Counting);
    tile.Reset();  // matched: the pool's reset clears the countdown
    EXPECT_EQ(bom.Advance(16).state, State::Ended);
    EXPECT_FALSE(bom.Active());
    EXPECT_EQ(bom.Advance(16).state, State::None);
    EXPECT_EQ(tile._BomTime, 0);  // not counted on after it left
}

// Frame times arrive as floating-point milliseconds; whole frames must not lose a millisecond,
// and a frame time that makes no sense must not add time or overflow.
TEST(BomCountdown, FrameTimesAreWholeMillisecondsAndNeverNegative) {
    struct Case {
        double frameMs;
        int left;
    };
    const Case cases[] = {
        {16.0, 9984}, {15.9999999, 9984}, {16.7, 9984},
        {0.0, 10000}, {-40.0, 10000},     {std::numeric_limits<double>::quiet_NaN(), 10000},
    };
    for (const Case& c : cases) {
        LLLBox tile;
        tile._MaxTime(10000);
        BomCountdown bom = BomCountdown::Of({&tile});
        bom.Advance(c.frameMs);
        EXPECT_EQ(tile._BomTime, c.left) << c.frameMs;
    }
    LLLBox tile;
    tile._MaxTime(10000);
    BomCountdown bom = BomCountdown::Of({&tile});
    EXPECT_EQ(bom.Advance(std::numeric_limits<double>::infinity()).state, State::Exploded);
    EXPECT_LT(tile._BomTime, 0);
}

// Every whole-millisecond frame from 1 to 100 ms counts exactly its length, however it reaches
// the countdown: from the game's frame loop, as seconds times 1000, or through float seconds.
TEST(BomCountdown, WholeMillisecondFramesFromOneToAHundredCountExactly) {
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    loop.CreateObject("main").AddComponent<Tesk::Time::TimeMgr>();
    loop.Tick();
    std::vector<int> wrong;
    for (int ms = 1; ms <= 100; ++ms) {
        clock.AdvanceMs(ms);
        loop.Tick();
        LLLBox tile;
        tile._MaxTime(100000);
        BomCountdown bom = BomCountdown::Of({&tile});
        bom.Advance(BomCountdown::FrameMs());
        const float seconds = static_cast<float>(ms) / 1000.0f;
        if (tile._BomTime != 100000 - ms ||
            BomCountdown::ElapsedMs(loop.deltaTime() * 1000) != ms ||
            BomCountdown::ElapsedMs(static_cast<double>(seconds) * 1000) != ms) {
            wrong.push_back(ms);
        }
    }
    EXPECT_EQ(wrong, std::vector<int>{});
    loop.Quit();
}

}  // namespace
