// The replay window's seek bar: where a click on it seeks to, and what it says.

#include <gtest/gtest.h>

#include "app/replay/SeekBar.h"

namespace {

using replay::SeekBar;

TEST(SeekBar, ClickSeeksAlongTheTrackAndItsEndsBeyond) {
    const float middle = (SeekBar::kTrackLeft + SeekBar::kTrackRight) / 2;
    // Clicks left or right of the track count as its ends, and a total of 0 gives 0 wherever the
    // click is.
    const struct {
        float x;
        double total;
        double at;
    } cases[] = {
        {SeekBar::kTrackLeft, 60000, 0},
        {middle, 60000, 30000},
        {SeekBar::kTrackRight, 60000, 60000},
        {0, 60000, 0},
        {640, 60000, 60000},
        {middle, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SeekBar::TimeAt(c.x, c.total), c.at) << c.x;
    }
    // The bar reaches kHeight up from 1136: half that height is inside, one unit more than all of
    // it is outside.
    EXPECT_TRUE(SeekBar::Hits(middle, 1136 - SeekBar::kHeight / 2));
    EXPECT_FALSE(SeekBar::Hits(middle, 1136 - SeekBar::kHeight - 1));
}

TEST(SeekBar, SaysTheTimesAndTheSpeedOrThatItIsPaused) {
    SeekBar::State s;
    // Part seconds are dropped, so 65999 ms is 1:05. Minutes don't carry into hours: 3605 s is
    // 60:05.
    s.positionMs = 65999;
    s.totalMs = 3600000 + 5000;
    s.speed = 0.5;
    EXPECT_EQ(SeekBar::Label(s),
              "1:05 / 60:05   \xC3\x97"
              "0.5");
    s.speed = 8;
    EXPECT_EQ(SeekBar::Label(s),
              "1:05 / 60:05   \xC3\x97"
              "8");
    s.paused = true;
    EXPECT_EQ(SeekBar::Label(s), "1:05 / 60:05   paused");
    // Paused is still set, so this shows that the end takes precedence over it.
    s.ended = true;
    EXPECT_EQ(SeekBar::Label(s), "1:05 / 60:05   end");
    EXPECT_EQ(SeekBar::Clock(-5), "0:00");
}

TEST(SeekBar, LooksTheSameUntilTheKnobMovesAPixel) {
    SeekBar::State a;
    a.totalMs = 336000;  // a design unit of the track is 1 s
    SeekBar::State b = a;
    // 400 ms is 0.4 of a unit, too little to move the knob; 1000 ms is a whole one.
    b.positionMs = 400;
    EXPECT_TRUE(SeekBar::SameLook(a, b, 1));
    b.positionMs = 1000;
    EXPECT_FALSE(SeekBar::SameLook(a, b, 1));
    b = a;
    b.paused = true;
    EXPECT_FALSE(SeekBar::SameLook(a, b, 1));
}

}  // namespace
