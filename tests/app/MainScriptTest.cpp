#include <gtest/gtest.h>

#include <string>

#include "app/AppShell.h"
#include "app/MainScript.h"
#include "economy/TaskMgr.h"
#include "foundation/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/ui/GRoot.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/TempDir.h"
#include "windows/MainWnd.h"

namespace {

class MainScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        SoundManager::Reset();
        engine::Audio::Reset();
        options.headless = true;
        options.dataDir = dir.File("data");
    }
    void TearDown() override {
        SoundManager::Reset();
        engine::Audio::Reset();
    }
    testsupport::TempDir dir{"mainscript"};
    AppOptions options;
};

}  // namespace

// The music starts first, so that the wallet's stored switch, applied as it loads, governs it.
TEST_F(MainScriptTest, TheStoredMusicSwitchAppliesToTheMusicAlreadyPlaying) {
    for (const int music : {0, 1}) {
        SCOPED_TRACE(music);
        AppShell shell(options, nullptr);
        shell.OpenStore();
        engine::PlatformStore::SetInt("MyDataMusic", music);
        shell.Start();
        shell.Advance(200, 16);
        ASSERT_NE(MainScript::inst(), nullptr);
        ASSERT_NE(MainScript::inst()->_Source, nullptr);
        EXPECT_EQ(MainScript::inst()->_Source, SoundManager::MusicSource());
        EXPECT_EQ(MainScript::inst()->_Source->IsPlaying(), music == 1);
    }
}

TEST_F(MainScriptTest, AnswersAfterTheScreenWasBuiltChangeNothing) {
    AppShell shell(options, nullptr);
    shell.Start();
    shell.Advance(2500, 16);
    ASSERT_TRUE(MainWnd::Exist());
    const ui::Vec2 offset = AppParam::offxy;
    const int children = shell.root().numChildren();
    SDKUtils::inst().GetFitHeight("1|2|88");
    shell.Advance(100, 16);
    EXPECT_EQ(AppParam::FitHeight, 0);
    EXPECT_EQ(AppParam::offxy, offset);
    EXPECT_EQ(shell.root().numChildren(), children);
}

// The entry component drives the home screen every frame, also while a level hides it.
TEST_F(MainScriptTest, TheHomeScreenCountsOnlineMinutesFromTheFrames) {
    AppShell shell(options, nullptr);
    shell.Start();
    // The start scene's task manager takes the minutes.
    ASSERT_EQ(TaskCounter::Get(), TaskMgr::inst());
    int online = 0;
    for (const TaskData& d : TaskMgr::_Data()) {
        if (d.bType == TaskType::ONLINE_TIME) {
            online = d._ID;
            break;
        }
    }
    ASSERT_NE(online, 0);
    shell.Advance(2500, 16);
    ASSERT_TRUE(MainWnd::Exist());
    MainWnd::Instance().Hide();
    // The game clock runs from the start of the application, not from the home screen.
    shell.Advance(56'000, 20);
    EXPECT_EQ(TaskMgr::GetStatus(online).Params(), 0);
    shell.Advance(2'000, 20);
    EXPECT_EQ(TaskMgr::GetStatus(online).Params(), 1);
}
