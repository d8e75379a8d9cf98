// The real board screen calls the rules and draws what they decided.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_screen/LLLookWnd.h"
#include "foundation/PoolsMgr.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameSession.h"

namespace {

LLLBox* BombTile(const LLLookWnd& wnd) {
    return wnd.BombData() != nullptr ? LLLookWnd::TileOf(wnd.BombData()->_BomButton) : nullptr;
}

// Frames of any whole length count down exactly that much; the old conversion through
// truncated seconds lost a millisecond on 7, 17 and 100 ms frames.
TEST(BoardRulesOnScreen, TheBombCountsEveryMillisecondOfItsFrames) {
    testsupport::GameSession game("screen-bomb");
    game.StartLevel(3);
    game.Send({{"cmd", "move"}});  // the clock runs from the first tap
    LLLookWnd* wnd = LLLookWnd::Current();
    ASSERT_NE(wnd, nullptr);
    for (const int frameMs : {7, 16, 17, 100}) {
        LLLBox* tile = BombTile(*wnd);
        ASSERT_NE(tile, nullptr) << frameMs;
        const int before = tile->_BomTime;
        game.shell().Advance(frameMs * 20, frameMs);
        EXPECT_EQ(before - tile->_BomTime, frameMs * 20) << frameMs << " ms frames";
    }
}

// The bomb tile reads as counting from its first second: the ring round its badge drains with
// the share of time left, while the digit waits for the last nine seconds.
TEST(BoardRulesOnScreen, TheBombsRingDrainsFromTheFirstSecondAndTheDigitComesLast) {
    testsupport::GameSession game("screen-bomb-ring");
    game.StartLevel(3);
    game.Send({{"cmd", "move"}});
    LLLookWnd* wnd = LLLookWnd::Current();
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->BombData(), nullptr);
    const auto* ring = wnd->BombData()->_Ring;
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->onStageVisible());
    LLLBox* tile = BombTile(*wnd);
    ASSERT_NE(tile, nullptr);
    const int total = tile->_maxtime;
    struct Case {
        int elapsedMs;
        bool digit;
    };
    for (const Case c : {Case{1000, false}, Case{total / 2, false}, Case{total - 5000, true}}) {
        game.shell().Advance(c.elapsedMs - (total - tile->_BomTime), 16);
        const float share = static_cast<float>(tile->_BomTime) / static_cast<float>(total);
        EXPECT_NEAR(ring->sweep(), share, 0.01) << c.elapsedMs;
        EXPECT_LT(ring->sweep(), 1.f) << "drained already after " << c.elapsedMs << " ms";
        EXPECT_EQ(!wnd->BombData()->_BomButton->title().empty(), c.digit) << c.elapsedMs;
    }
}

// A tap on two tiles of different pictures links nothing, and a linked pair's tiles are back in
// the pool (the rules' doing) while their buttons shrink away.
TEST(BoardRulesOnScreen, TheScreenLinksOnlyWhatTheRulesAllow) {
    testsupport::GameSession game("screen-link");
    game.StartLevel(1);
    LLLookWnd* wnd = LLLookWnd::Current();
    ASSERT_NE(wnd, nullptr);
    LLLookLogic& logic = *wnd->Logic();
    std::vector<Point*> points;
    ui::GButton* a = nullptr;
    ui::GButton* differs = nullptr;
    ui::GButton* same = nullptr;
    for (ui::GButton* x : wnd->BoxComs()) {
        for (ui::GButton* y : wnd->BoxComs()) {
            LLLBox* tx = LLLookWnd::TileOf(x);
            LLLBox* ty = LLLookWnd::TileOf(y);
            if (x == y || !logic.GetLinePoint(tx, ty, points, false)) {
                continue;
            }
            (tx->_ImgIndex == ty->_ImgIndex ? same : differs) = y;
            a = x;
            if (same != nullptr && differs != nullptr) {
                break;
            }
        }
        if (same != nullptr && differs != nullptr) {
            break;
        }
        same = differs = nullptr;
    }
    ASSERT_NE(same, nullptr);
    ASSERT_NE(differs, nullptr);
    const std::size_t count = logic._Box.size();
    wnd->Choose(a);
    wnd->Choose(differs);
    EXPECT_EQ(logic._Box.size(), count);
    EXPECT_EQ(wnd->SelectedA(), differs);

    LLLBox* first = LLLookWnd::TileOf(a);
    LLLBox* second = LLLookWnd::TileOf(same);
    wnd->Choose(a);
    wnd->Choose(same);
    EXPECT_EQ(logic._Box.size(), count - 2);
    EXPECT_TRUE(first->_Reseted());
    EXPECT_TRUE(second->_Reseted());
    EXPECT_EQ(LLLookWnd::TileOf(a), nullptr);
}

}  // namespace
