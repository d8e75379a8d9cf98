// A screen left alone changes only when what it shows of the time does, and asks the loop for
// that frame: a loop that sleeps while nothing moves then wakes for it, not in every frame or
// every second.

#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.h"
#include "platform/ui/GRoot.h"
#include "support/GameSession.h"

namespace {

// Over ms of 16 ms frames: the frames that changed the screen, those after which the loop would
// run the next frame at once (a change, or a wait asked for of no more than a frame), and the
// longest wait asked for after a frame that changed nothing (ms; none asked counts as ten
// minutes).
struct Idle {
    int changed = 0;
    int awake = 0;
    std::int64_t longestWaitMs = 0;
};
Idle Watch(testsupport::GameSession& game, int ms) {
    Idle idle;
    for (int t = 0; t < ms; t += 16) {
        const std::uint64_t before = game.shell().root().revision();
        game.Advance(16);
        if (game.shell().root().revision() != before || game.shell().root().animating()) {
            ++idle.changed;
            ++idle.awake;
            continue;
        }
        const std::int64_t us = game.shell().loop().requestedFrameInUs();
        if (us <= 16000) {  // kNoRequest is far above a frame
            ++idle.awake;
        }
        idle.longestWaitMs =
            std::max(idle.longestWaitMs, us == engine::FrameLoop::kNoRequest ? 600000 : us / 1000);
    }
    return idle;
}

TEST(IdleFrames, TheHomeScreenChangesEachSecondAndTheBoardEachPixelOfItsClock) {
    testsupport::GameSession game("idle-frames");
    game.Send({{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 5}}}});
    game.Advance(6000);
    // The gift's countdown shows seconds: one change a second, and between two of them the
    // loop may sleep until the next.
    const Idle home = Watch(game, 3000);
    EXPECT_LE(home.changed, 4);
    EXPECT_GT(home.longestWaitMs, 500);
    EXPECT_LE(home.longestWaitMs, 1000);

    game.Tap("MainWnd/LoginBtn");
    game.Advance(3000);
    game.Send({{"cmd", "move"}});  // the clock runs from the first pair
    game.Advance(3000);
    // The clock's bar moves a pixel every few hundred ms; each move costs one frame, the one
    // that steps the clock to the reading it shows, not one to reach it and one to show it.
    const Idle board = Watch(game, 3000);
    EXPECT_LE(board.changed, 3000 / 250);
    EXPECT_LE(board.awake, 3000 / 250);
    EXPECT_GT(board.longestWaitMs, 100);
}

}  // namespace
