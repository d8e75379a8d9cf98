// The accessibility options as stored: off by default, damaged values read as a pace, and the
// clock's loss at each pace exact over any run of steps.

#include <gtest/gtest.h>

#include "foundation/AccessOptions.h"
#include "foundation/PlayerPrefsMgr.h"
#include "support/TestStore.h"

TEST(AccessOptions, EachIsOffUntilSetAndStored) {
    ResetTestStore();
    EXPECT_FALSE(access_options::ReducedMotion());
    EXPECT_EQ(access_options::Clock(), access_options::ClockPace::Normal);
    access_options::ReducedMotion(true);
    access_options::Clock(access_options::ClockPace::Stopped);
    EXPECT_TRUE(access_options::ReducedMotion());
    EXPECT_EQ(PlayerPrefsMgr::GetInt("AccessMotion"), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("AccessClock"), 2);
    // A damaged store: the reads stay inside the options they know.
    PlayerPrefsMgr::SetInt("AccessClock", 7);
    EXPECT_EQ(access_options::Clock(), access_options::ClockPace::Stopped);
    PlayerPrefsMgr::SetInt("AccessMotion", 5);
    EXPECT_TRUE(access_options::ReducedMotion());
    PlayerPrefsMgr::SetInt("AccessMotion", -3);
    EXPECT_FALSE(access_options::ReducedMotion());
}

// A size between the three, only from a damaged store, reads as the nearest one below it.
TEST(AccessOptions, TextScaleReadsOneOfItsSizes) {
    ResetTestStore();
    EXPECT_EQ(access_options::TextScale(), 100);
    const struct {
        int stored, read;
    } cases[] = {{125, 125}, {150, 150}, {149, 125}, {101, 100}, {90, 100}, {400, 150}};
    for (const auto& c : cases) {
        PlayerPrefsMgr::SetInt("AccessText", c.stored);
        EXPECT_EQ(access_options::TextScale(), c.read) << c.stored;
    }
}

TEST(AccessOptions, ClockNamesReadBack) {
    for (const auto pace : {access_options::ClockPace::Normal, access_options::ClockPace::Half,
                            access_options::ClockPace::Stopped}) {
        access_options::ClockPace read = access_options::ClockPace::Normal;
        ASSERT_TRUE(access_options::ParseClock(access_options::ClockName(pace), read));
        EXPECT_EQ(read, pace);
    }
    access_options::ClockPace read = access_options::ClockPace::Half;
    for (const char* bad : {"", "Half", "slow", "1"}) {
        EXPECT_FALSE(access_options::ParseClock(bad, read)) << bad;
    }
    EXPECT_EQ(read, access_options::ClockPace::Half);
}

// Odd steps at half speed lose half their sum, not their halves rounded down.
TEST(AccessOptions, ClockLossAtEachPace) {
    const int steps[] = {16, 17, 17, 1, 33, 0, 16};
    const struct {
        access_options::ClockPace pace;
        int lost;
    } cases[] = {{access_options::ClockPace::Normal, 100},
                 {access_options::ClockPace::Half, 50},
                 {access_options::ClockPace::Stopped, 0}};
    for (const auto& c : cases) {
        int carry = 0;
        int lost = 0;
        for (const int step : steps) {
            lost += access_options::ClockLoss(c.pace, step, carry);
        }
        EXPECT_EQ(lost, c.lost) << access_options::ClockName(c.pace);
    }
}
