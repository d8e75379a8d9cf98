#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ProcessState.h"
#include "board_screen/Yindao.h"
#include "economy/GoodMgr.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "flow/ImgMgr.h"
#include "flow/UIUtils.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "puzzle/PoolExt.h"
#include "services/AppParam.h"
#include "support/RecordingTaskCounter.h"
#include "windows/MainWnd.h"
#include "windows/ShopWnd.h"
#include "windows/ThemeWnd.h"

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
    // What the start-up measured: the notch and where the coin displays are.
    AppParam::FitHeight = 88;
    AppParam::offxy = {0, 44};
    MainWnd::_CoinPos = {500, 60};
    ThemeWnd::_CoinPos = {500, 60};
    CoinFlight::Get().home = [](const ui::GObject*) { return std::optional<ui::Vec2>(); };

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
    EXPECT_EQ(AppParam::FitHeight, 0);
    EXPECT_EQ(AppParam::offxy, ui::Vec2());
    EXPECT_EQ(MainWnd::_CoinPos, ui::Vec2());
    EXPECT_EQ(ThemeWnd::_CoinPos, ui::Vec2());
    EXPECT_FALSE(CoinFlight::Get().home);
}

}  // namespace
