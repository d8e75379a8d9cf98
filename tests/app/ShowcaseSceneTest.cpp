/*
 * Builds the showcase scene from the source assets under the shared UI root, then works it by
 * clicks, touches and small time steps, with no window or real clock. Results are read back from
 * the scene itself: controller pages, the toast's alpha and which transitions are playing. The
 * test is one continuous story, so each step relies on the state the step before it left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ProcessState.h"
#include "app/ShowcaseScene.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"

namespace {

// The UI root is one instance for the whole process, so the state is reset before and after each
// test to keep scenes from leaking into the next.
class ShowcaseSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    // Feeds the time in frames of at most 1/60 s. For 0.51 s it makes 31 steps, the last about
    // 0.01 s long. The small tolerance keeps a rounding error from adding a frame to an exact
    // count such as 0.5 s, which is 30.
    void Advance(float seconds) {
        constexpr float kFrame = 1.0f / 60;
        const int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
        for (int i = 0; i < frames; ++i) {
            ui::GRoot::inst().Update(std::min(kFrame, seconds - static_cast<float>(i) * kFrame));
        }
    }
    // Press and release at one point with the same touch id and no update between them. The point
    // is in global coordinates, so callers convert from the row first.
    void Tap(ui::Vec2 at) {
        ui::GRoot::inst().TouchBegin(0, at);
        ui::GRoot::inst().TouchEnd(0, at);
    }
};

TEST_F(ShowcaseSceneTest, TheTaskPageListsTasksAndTickingOneShowsTheToast) {
    ui::GComponent* main = nullptr;
    {
        // Captures the log during the build only; the block ends before the clicks begin.
        engine::LogCapture log;
        main = ShowcaseScene::Build(ui::GRoot::inst(), PELMORA_SOURCE_ASSETS);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    }
    ui::GList* list = main->GetList("list");
    ui::GComponent* toast = main->GetCom("toast");
    ASSERT_TRUE(list && toast);
    EXPECT_FLOAT_EQ(toast->alpha(), 0.f);

    main->GetButton("listBtn")->FireClick();
    EXPECT_TRUE(list->internalVisible());
    ASSERT_EQ(list->numItems(), ShowcaseScene::kTaskCount);
    ASSERT_GT(list->numChildren(), 3);
    ui::GComponent* second = list->GetItemObject(1)->asCom();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), ShowcaseScene::kTasks[1]);
    EXPECT_EQ(second->GetController("done")->selectedPage(), "no");
    EXPECT_EQ(list->GetItemObject(0)->asCom()->GetController("done")->selectedPage(), "yes");

    // Ticking a task off marks it done and brings the toast up for a moment.
    Tap(second->LocalToGlobal({20, 40}));
    // The row is fetched from the list again, so the check does not depend on the earlier pointer
    // still being the row shown.
    EXPECT_EQ(list->GetItemObject(1)->asCom()->GetController("done")->selectedPage(), "yes");
    EXPECT_TRUE(main->GetTransition("toast")->isPlaying());
    Advance(0.5f);
    // Half a second in, the toast is fully visible; at 1.7 seconds in all it has faded out.
    EXPECT_FLOAT_EQ(toast->alpha(), 1.f);
    Advance(1.2f);
    EXPECT_FLOAT_EQ(toast->alpha(), 0.f);
    // Ticking it again undoes it, without a toast.
    Tap(list->GetItemObject(1)->LocalToGlobal({20, 40}));
    EXPECT_EQ(list->GetItemObject(1)->asCom()->GetController("done")->selectedPage(), "no");
    EXPECT_FALSE(main->GetTransition("toast")->isPlaying());

    // Play replays the opening animation, which ends with the toast.
    main->GetButton("homeBtn")->FireClick();
    main->GetButton("playBtn")->FireClick();
    EXPECT_TRUE(main->GetTransition("show")->isPlaying());
    Advance(0.7f);
    EXPECT_FALSE(main->GetTransition("show")->isPlaying());
    EXPECT_TRUE(main->GetTransition("toast")->isPlaying());
}

}  // namespace
