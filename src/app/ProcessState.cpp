#include "app/ProcessState.h"

#include "board_screen/Yindao.h"
#include "economy/GoodMgr.h"
#include "economy/MyData.h"
#include "economy/OnlineReward.h"
#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "flow/ImgMgr.h"
#include "foundation/LanguageManager.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Config.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/render/Effects.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "services/AnalyseUtils.h"
#include "services/LogCollect.h"
#include "services/SDKUtils.h"
#include "services/UserSDKMgr.h"
#include "windows/ShopWnd.h"
#include "windows/ThemeWnd.h"
#include "windows/TipWnd.h"
#include "windows/UIBase.h"

void ResetProcessState() {
    // From the top down: the controllers hold tiles, windows and timers of everything below.
    GameCtrl::ResetForTests();
    // The toast keeps its own instance; it goes before the root that holds its component.
    TipWnd::Reset();
    render::Effects::Clear();
    ui::GRoot::ResetInstance();
    Yindao::Reset();
    // The windows' own objects went with their components; the closed ones are collected here.
    WindowBase::CollectClosed();
    ui::UIPackage::RemoveAllPackages();
    // Tiles go after the windows that showed them.
    PoolsMgr::DestroyInstance();

    SoundManager::Reset();
    LanguageManager::ResetInstance();
    MyData::ResetForTests();
    ImgMgr::ResetDefaults();
    ThemeWnd::_CoinPos = {};
    TaskMgr::ResetForTests();
    // The online gift grows from its first amount again, and the rating count starts afresh.
    ShopWnd::_jiao = 0;
    OnlineReward::_TimeLab.clear();
    GoodMgr::ResetForTests();
    TaskCounter::Set(nullptr);
    UserSDKMgr::Reset();
    sdk::GamesService::Reset();
    SDKUtils::Reset();
    sdk::Analytics::Reset();
    sdk::AdNetwork::Reset();
    AnalyseUtils::_Sign.clear();
    LogCollect::Reset();
    // The cached values go without a flush: whoever wanted them kept flushed them on quit.
    PlayerPrefsMgr::ResetStatics();

    engine::PlatformStore::Close();
    engine::Resources::Reset();
    engine::Config::Reset();
    engine::Application::Reset();
    engine::Audio::Reset();
}
