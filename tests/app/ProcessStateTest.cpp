#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ProcessState.h"
#include "board_screen/Yindao.h"
#include "economy/GoodMgr.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "puzzle/PoolExt.h"
#include "support/RecordingTaskCounter.h"
#include "windows/ShopWnd.h"

namespace {

// Whatever a run leaves in the process, the one reset takes it back to how a new process
// starts; the shell and the test world rely on it between runs.
TEST(ProcessState, TheOneResetForgetsWhatARunLeftBehind) {
    ResetProcessState();
    const auto freshRoots = engine::Resources::roots();
    const std::string freshLanguage = engine::Application::systemLanguage();

    MyData::_CoinNum(777);
    ShopWnd::_jiao = 4;
    GoodMgr::GoodOk = 1;
    GoodMgr::lvAdd = 9;
    GoodMgr::init = true;
    ImgMgr::_MaxLv = 40;
    ImgMgr::LvStatus[3] = 1;
    RecordingTaskCounter tasks;
    PlayerPrefsMgr::SetInt("LLKMaxNum", 12);
    engine::PlatformStore::Get().SetInt("kept", 1);
    PoolExt::GetLLLBox(1, 2, 3, 4);
    ui::GRoot::inst().AddChild(std::make_unique<ui::GComponent>());
    engine::Resources::SetRoots({"/nowhere"});
    engine::Application::systemLanguageOverride("fr");
    // A run that ended while the tutorial's finger was tapping.
    Yindao::_Touching = true;

    ResetProcessState();

    EXPECT_EQ(MyData::_CoinNum(), 0);
    // The online gift is 35 coins again, and the rating count starts afresh from the store.
    EXPECT_EQ(ShopWnd::LeiJiaoCoin(), 35);
    EXPECT_EQ(GoodMgr::lvAdd, 0);
    EXPECT_FALSE(GoodMgr::init);
    EXPECT_EQ(ImgMgr::_MaxLv, 1);
    EXPECT_EQ(ImgMgr::LvStatus[3], 0);
    EXPECT_EQ(TaskCounter::Get(), nullptr);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("LLKMaxNum", -1), -1);
    EXPECT_EQ(engine::PlatformStore::Get().GetInt("kept", -1), -1);
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::LLLBox), nullptr);
    EXPECT_FALSE(ui::GRoot::HasInstance());
    EXPECT_EQ(engine::Resources::roots(), freshRoots);
    EXPECT_EQ(engine::Application::systemLanguage(), freshLanguage);
    EXPECT_FALSE(Yindao::_Touching);
    EXPECT_EQ(Yindao::_Yindao(), nullptr);
}

}  // namespace
