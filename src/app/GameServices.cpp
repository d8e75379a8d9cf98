/*
 * Connects the game to the games service for a run and disconnects it again. PlugGameServices
 * resets and configures the service, defines its achievements from the task table, creates the
 * UserSDK, and then fills the hooks in MyData and HomeServices through which the wallet and the
 * home screen reach it. The hooks look up their targets when called instead of keeping them.
 * UnplugGameServices takes these parts down in the opposite order.
 */
#include "app/GameServices.h"

#include <map>

#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/ImgMgr.h"
#include "foundation/Language.h"
#include "foundation/LanguageManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/sdk/GamesScreens.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/GRoot.h"
#include "services/AppParam.h"
#include "services/UserSDK.h"
#include "services/UserSDKMgr.h"
#include "windows/ScreenSpace.h"
#include "windows/WindowOpeners.h"

namespace {

// Asks for the SDK at each report, so it holds no reference that UserSDKMgr::Reset could leave
// dangling.
class ServiceLeaderboard : public ILeaderboard {
  public:
    void ReportScore(long long num, const std::string& title) override {
        UserSDKMgr::SDK().ReportScore(num, title);
    }
};

// Static, because MyData is handed the address and may use it until SetLeaderboard(nullptr).
ServiceLeaderboard& Leaderboard() {
    static ServiceLeaderboard board;
    return board;
}

sdk::GamesService::Settings SettingsFromConfig() {
    sdk::GamesService::Settings s;
    const std::string mode = engine::Config::String("games.sign_in");
    if (mode == "fail") {
        s.signIn = sdk::GamesService::SignIn::Fail;
    } else if (mode == "wait") {
        s.signIn = sdk::GamesService::SignIn::Wait;
    } else if (mode != "succeed") {
        // "succeed" and an unknown mode both leave `signIn` at its default; only the unknown one
        // is logged.
        engine::Log::Error("GameServices: games.sign_in is \"" + mode +
                           "\", not succeed, fail or wait; sign-in succeeds");
    }
    // Milliseconds become seconds, and a negative setting counts as no delay: 1500 gives 1.5, -20
    // gives 0.
    s.delaySeconds = static_cast<double>(
                         std::max<std::int64_t>(0, engine::Config::Integer("games.sign_in_ms"))) /
                     1000.0;
    s.playerName = engine::Config::String("games.player_name");
    return s;
}

// The achievements as the service's console lists them, one per chain of the task table; the two
// level milestones unlock at once, the others count the steps their toasts report (1 for the
// first step, 2 for the second, …).
void DefineAchievements() {
    std::vector<sdk::GamesService::AchievementDef> defs;
    std::map<std::string, std::map<std::string, std::string>> titles;
    // Maps an achievement id to its place in `defs`. Places stay valid while the vector grows,
    // where pointers to its elements would not.
    std::map<std::string, std::size_t> index;
    for (const TaskData& d : TaskMgr::_Data()) {
        if (d.achievement.empty()) {
            continue;
        }
        const std::string key = std::string("games.achievement.") + TaskTypeName(d.bType);
        if (!engine::Config::Has(key)) {
            continue;
        }
        const std::string id = engine::Config::String(key);
        const bool unlockOnly =
            d.bType == TaskType::COMPLETE_LV_I || d.bType == TaskType::COMPLETE_LV_SUPER;
        auto it = index.find(id);
        if (it == index.end()) {
            // Rows with the same id form one achievement: the first gives the definition and the
            // titles, later ones only add steps. The size is read before push_back, so it is the
            // new entry's place.
            index[id] = defs.size();
            defs.push_back({id, d.achievement, 0});
            if (const Language* row = LanguageManager::GetSingleDataForChina(d.achievement)) {
                for (const std::string& lang : Language::Names()) {
                    titles[id][lang] = row->Item(lang);
                }
            }
            it = index.find(id);
        }
        if (!unlockOnly) {
            // A chain with rows at lv 1, 2 and 3 needs 1 + 2 + 3 = 6 steps, the sum of what its
            // toasts report. The total stays 0 for the milestones that unlock at once.
            defs[it->second].totalSteps += std::max(0, d.lv);
        }
    }
    sdk::GamesService::DefineAchievements(std::move(defs));
    sdk::GamesScreens::SetAchievementTitles(std::move(titles));
}

}  // namespace

void PlugGameServices(engine::FrameLoop& loop, const std::string& dataDir) {
    sdk::GamesService::Reset();
    sdk::GamesService::Configure(SettingsFromConfig());
    sdk::GamesService::Open(dataDir);
    sdk::GamesScreens::Reset();
    sdk::GamesScreens::SetLanguageSource([] { return AppParam::Lge(); });
    // Placed as the game's dialogs are, clear of the bottom banner under a notch.
    sdk::GamesScreens::SetPlacement([](ui::GObject& screen) {
        screen::PlaceAtOffset(screen, ui::GRoot::inst());
        screen::KeepAboveBanner(screen, ui::GRoot::inst());
    });
    DefineAchievements();
    UserSDKMgr::Create(loop);

    MyData::PHB_LV_KEY = engine::Config::String("games.leaderboard");
    MyData::SetLeaderboard(&Leaderboard());

    HomeServices& home = HomeServices::Get();
    home.taskRedDot = [] { return TaskMgr::_IsRed(); };
    home.silentSignIn = [](HomeServices::SignInCallback cb) {
        UserSDKMgr::SDK().Login_JinMo(std::move(cb));
    };
    home.interactiveSignIn = [](HomeServices::SignInCallback cb) {
        UserSDKMgr::SDK().Login_Zhudong(std::move(cb));
    };
    // The home screen posts the level first, as the pause window does, so the player's own row
    // is current even before a result window has posted it.
    home.showLeaderboard = [] {
        MyData::PbhSync(ImgMgr::_MaxLv);
        UserSDKMgr::SDK().ShowingLeaderboard();
    };
}

void UnplugGameServices() {
    // The hooks go first, because their lambdas call into UserSDKMgr, which is reset further down.
    HomeServices& home = HomeServices::Get();
    home.taskRedDot = nullptr;
    home.silentSignIn = nullptr;
    home.interactiveSignIn = nullptr;
    home.showLeaderboard = nullptr;
    MyData::SetLeaderboard(nullptr);
    UserSDKMgr::Reset();
    sdk::GamesScreens::Reset();
    sdk::GamesService::Reset();
}
