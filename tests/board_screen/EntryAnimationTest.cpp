// The draws of the board's entry animations: three styles alike, and a turned start for 18 % of
// the tiles of the second style, by -90 to 89 degrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "board_screen/LLLookWnd.h"
#include "platform/engine/Random.h"
#include "platform/ui/GButton.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameSession.h"

namespace {

TEST(EntryAnimation, EachStyleIsDrawnAThirdOfTheTimeAndEighteenPercentStartTurned) {
    constexpr int kDraws = 300000;
    engine::RandomGenerator r(20240);
    std::array<int, 4> styles{};
    int turned = 0;
    int lowest = 0;
    int highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int style = LLLookWnd::DrawShowStyle(r);
        ++styles[static_cast<std::size_t>(std::clamp(style, 0, 3))];
        if (const std::optional<int> degrees = LLLookWnd::DrawStartRotation(r)) {
            ++turned;
            lowest = std::min(lowest, *degrees);
            highest = std::max(highest, *degrees);
        }
    }
    for (int style = 0; style < 3; ++style) {
        EXPECT_NEAR(styles[static_cast<std::size_t>(style)] / double{kDraws}, 1.0 / 3, 0.005)
            << "style " << style;
    }
    EXPECT_EQ(styles[3], 0);
    EXPECT_NEAR(turned / double{kDraws}, 0.18, 0.003);
    EXPECT_EQ(lowest, -90);
    EXPECT_EQ(highest, 89);
}

// The screen plays every style, the centre one too: its tiles start on the board's centre.
TEST(EntryAnimation, TheScreenPlaysTheCentreStyle) {
    testsupport::GameSession game("entry-style");
    game.StartLevel(1);
    LLLookWnd* wnd = LLLookWnd::Current();
    ASSERT_NE(wnd, nullptr);
    for (int i = 0; i < 40 && wnd->LastShowStyle() != 2; ++i) {
        wnd->Logic()->RestartDraw();
    }
    ASSERT_EQ(wnd->LastShowStyle(), 2);
    const ui::GButton* first = wnd->BoxComs().front();
    const ui::GButton* last = wnd->BoxComs().back();
    EXPECT_FLOAT_EQ(first->x(), last->x());
    EXPECT_FLOAT_EQ(first->y(), last->y());
}

}  // namespace
