#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GList.h"

namespace ui {
namespace {

// A 300 x 400 list of 50 items 100 high: it scrolls from 0 to 4600.
class ScrollTest : public test::UiTest {
  protected:
    static constexpr float kLimit = 4600;

    void SetUp() override {
        UiTest::SetUp();
        list = root().Add(std::make_unique<GList>());
        list->SetXY(100, 100);
        list->SetSize(300, 400);
        for (int i = 0; i < 50; ++i) {
            auto item = std::make_unique<GGraph>();
            item->SetSize(300, 100);
            item->DrawRect(0, Color::Black(), Color::White());
            list->AddChild(std::move(item));
        }
    }
    float pos() const { return list->scrollPos().y; }
    // A finger on the list moving by step (design units, + moves the content down) in each of
    // frames frames of length dt, lifted right after its last move.
    void Drag(float step, int frames, float dt = 1.0f / 60, int stillFrames = 0) {
        Vec2 at{250, 300};
        root().TouchBegin(0, at);
        for (int i = 0; i < frames; ++i) {
            at.y += step;
            root().TouchMove(0, at);
            if (i + 1 < frames)
                root().Update(dt);
        }
        for (int i = 0; i < stillFrames; ++i)
            root().Update(dt);
        root().TouchEnd(0, at);
    }
    // Runs frames until the list rests (at most ten seconds); the position after each frame.
    std::vector<float> Settle(float dt = 1.0f / 60) {
        std::vector<float> path;
        for (float t = 0; t < 10 && list->isScrollMoving(); t += dt) {
            root().Update(dt);
            path.push_back(pos());
        }
        return path;
    }

    GList* list = nullptr;
};

TEST_F(ScrollTest, AFlickGlidesOnSlowingDownAndRestsWhereverTheFramesFall) {
    list->scrollPos({0, 1000});
    Drag(-30, 10);  // 1800 units a second upwards: the content moves on towards its end
    const float released = pos();
    EXPECT_NEAR(released, 1000 + 300, 1e-3f);
    EXPECT_TRUE(list->isScrollMoving());
    const std::vector<float> path = Settle();
    ASSERT_GT(path.size(), 60u) << "it glides for more than a second";
    float last = released;
    float lastStep = 1e9f;
    for (float p : path) {
        const float step = p - last;
        EXPECT_GE(step, 0) << "it keeps its direction";
        EXPECT_LE(step, lastStep + 1e-3f) << "and slows down";
        last = p;
        lastStep = step;
    }
    EXPECT_FALSE(list->isScrollMoving());
    // About speed / deceleration rate further on, short of the end.
    EXPECT_GT(pos() - released, 600);
    EXPECT_LT(pos() - released, 950);
    EXPECT_NEAR(list->GetChildAt(20)->y(), 20 * 100 - pos(), 1e-3f) << "the items follow";

    // The same flick in frames twice as long rests at the same place.
    const float rest60 = pos();
    list->scrollPos({0, 1000});
    Drag(-60, 5, 1.0f / 30);
    Settle(1.0f / 30);
    EXPECT_NEAR(pos(), rest60, 1.0f);
}

TEST_F(ScrollTest, AReleaseWithoutSpeedOrCaughtByATouchStopsWithoutAClick) {
    list->scrollPos({0, 1000});
    Drag(-30, 10, 1.0f / 60, 6);  // the finger rests a tenth of a second before it leaves
    EXPECT_FALSE(list->isScrollMoving());
    const float still = pos();
    root().Update(0.5f);
    EXPECT_EQ(pos(), still);

    int clicks = 0;
    list->GetChildAt(15)->onClick().Add([&](EventContext&) { ++clicks; });
    list->GetChildAt(16)->onClick().Add([&](EventContext&) { ++clicks; });
    Drag(-30, 10);
    for (int i = 0; i < 10; ++i)
        root().Update(1.0f / 60);
    ASSERT_TRUE(list->isScrollMoving());
    const float caught = pos();
    root().TouchBegin(0, {250, 300});
    EXPECT_FALSE(list->isScrollMoving());
    root().Update(1.0f / 60);
    root().TouchEnd(0, {250, 300});
    EXPECT_EQ(clicks, 0) << "the touch that stops a glide is no tap";
    EXPECT_EQ(pos(), caught);
    root().Update(0.5f);
    EXPECT_EQ(pos(), caught);
}

TEST_F(ScrollTest, DraggingPastAnEndStretchesWithResistanceAndSpringsBack) {
    // At the start the finger pulls the content down 150, then (once it is back) 300, and rests
    // before it leaves.
    Drag(30, 5, 1.0f / 60, 3);
    const float half = pos();
    Settle();
    Drag(30, 10, 1.0f / 60, 3);
    const float full = pos();
    EXPECT_LT(half, -40) << "it follows past the start";
    EXPECT_GT(half, -150) << "with resistance";
    EXPECT_LT(full, half);
    EXPECT_GT(full - half, half) << "and more resistance the further it goes";
    EXPECT_GT(full, -400) << "never more than the view's size";
    EXPECT_NEAR(list->GetChildAt(0)->y(), -full, 1e-3f) << "the first item moves off the top";
    const std::vector<float> back = Settle();
    ASSERT_FALSE(back.empty());
    float last = full;
    for (float p : back) {
        EXPECT_GE(p, last) << "it springs back without swinging";
        EXPECT_LE(p, 0);
        last = p;
    }
    EXPECT_EQ(pos(), 0);
    EXPECT_LT(back.size(), 60u) << "within a second";

    // A fling towards the end carries past it, turns and comes back to rest on it.
    list->scrollPos({0, kLimit - 200});
    Drag(-40, 10);
    float furthest = 0;
    for (float p : Settle())
        furthest = std::max(furthest, p);
    EXPECT_GT(furthest, kLimit + 10);
    EXPECT_LT(furthest, kLimit + 400);
    EXPECT_EQ(pos(), kLimit);
    EXPECT_FALSE(list->isScrollMoving());
}

}  // namespace
}  // namespace ui
